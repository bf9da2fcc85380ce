// RunLock: one run at a time in a directory. The lock is the host's advisory
// lock on the directory itself, so nothing is left behind when a run ends in
// any way, a crash included. One RunLock may hold several directories.
#pragma once

#include <string>
#include <vector>

namespace ferrow {

enum class LockOutcome {
  kTaken,          // this run holds the directory now
  kHeldElsewhere,  // another process holds it
  kFailed,         // the lock could not be tried; reason() says why
};

class RunLock {
 public:
  RunLock() = default;
  // Lets the directory go.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Takes an exclusive lock on the directory at hostPath ("." for the working
  // directory) without waiting, and holds it while this object lives; a
  // directory it holds already is taken. The descriptor is not handed to
  // the commands the run starts.
  LockOutcome Take(const std::string& hostPath);
  // Lets every directory go.
  void Release();
  // The system's reason when Take failed.
  const std::string& reason() const { return reason_; }

 private:
  std::vector<int> descriptors_;
  std::string reason_;
};

}  // namespace ferrow
