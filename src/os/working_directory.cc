#include "os/working_directory.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "os/host_error.h"

namespace ferrow {

std::string EnterWorkingDirectory(const std::string& path) {
  // An empty name is no directory; chdir would say so only on some systems.
  if (path.empty()) return HostReason(ENOENT);
  if (chdir(path.c_str()) != 0) return HostReason(errno);
  return "";
}

std::optional<std::string> WorkingDirectory() {
  char path[PATH_MAX];
  if (getcwd(path, sizeof path) == nullptr) return std::nullopt;
  return std::string(path);
}

std::optional<std::string> RealPath(const std::string& path) {
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

}  // namespace ferrow
