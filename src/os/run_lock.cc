/*
 * Locks directories with flock: Take keeps the descriptor of each one it locks and closes what it
 * opened on any other outcome, and Release, which the destructor runs too, closes those kept.
 */
#include "os/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/host_error.h"

namespace ferrow {

RunLock::~RunLock() { Release(); }

// Closing a descriptor drops its lock, and clearing the list keeps a later call from closing the
// same number again.
void RunLock::Release() {
  for (int descriptor : descriptors_) close(descriptor);
  descriptors_.clear();
}

LockOutcome RunLock::Take(const std::string& hostPath) {
  const int descriptor =
      open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    reason_ = HostReason(errno);
    return LockOutcome::kFailed;
  }
  // A second lock of a directory held already would be refused by the
  // process's own first one.
  struct stat taking;
  if (fstat(descriptor, &taking) != 0) {
    reason_ = HostReason(errno);
    close(descriptor);
    return LockOutcome::kFailed;
  }
  // Device and inode are compared, so "." and a full path to one directory match.
  for (int held : descriptors_) {
    struct stat info;
    if (fstat(held, &info) == 0 && info.st_dev == taking.st_dev &&
        info.st_ino == taking.st_ino) {
      close(descriptor);
      return LockOutcome::kTaken;
    }
  }
  int result;
  do {
    result = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    close(descriptor);
    if (error == EWOULDBLOCK) return LockOutcome::kHeldElsewhere;
    reason_ = HostReason(error);
    return LockOutcome::kFailed;
  }
  descriptors_.push_back(descriptor);
  return LockOutcome::kTaken;
}

}  // namespace ferrow
