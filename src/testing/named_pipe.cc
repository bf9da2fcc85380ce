/*
 * Makes a FIFO with mkfifo, which refuses a path that already exists.
 */
#include "testing/named_pipe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ferrow {

void MakeNamedPipe(const std::string& hostPath) {
  ASSERT_EQ(mkfifo(hostPath.c_str(), 0600), 0) << hostPath;
}

}  // namespace ferrow
