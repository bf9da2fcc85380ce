#include "os/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "os/host_error.h"

namespace ferrow {

RunLock::~RunLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

LockOutcome RunLock::Take(const std::string& hostPath) {
  if (descriptor_ >= 0) return LockOutcome::kTaken;
  const int descriptor =
      open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    reason_ = HostReason(errno);
    return LockOutcome::kFailed;
  }
  int result;
  do {
    result = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    close(descriptor);
    if (error == EWOULDBLOCK) return LockOutcome::kHeldElsewhere;
    reason_ = HostReason(error);
    return LockOutcome::kFailed;
  }
  descriptor_ = descriptor;
  return LockOutcome::kTaken;
}

}  // namespace ferrow
