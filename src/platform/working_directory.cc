#include "platform/working_directory.h"

#include <errno.h>
#include <unistd.h>

#include "os/host_error.h"

namespace ferrow {

std::string EnterWorkingDirectory(const std::string& path) {
  // An empty name is no directory; chdir would say so only on some systems.
  if (path.empty()) return HostReason(ENOENT);
  if (chdir(path.c_str()) != 0) return HostReason(errno);
  return "";
}

}  // namespace ferrow
