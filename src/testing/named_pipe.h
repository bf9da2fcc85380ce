// A named pipe in a test's tree: an entry that is neither a file nor a
// directory, and that blocks whoever reads it while nobody writes.
#pragma once

#include <string>

namespace ferrow {

// Makes a named pipe at the host path; fails the test when it cannot.
void MakeNamedPipe(const std::string& hostPath);

}  // namespace ferrow
