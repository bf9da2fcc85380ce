/*
 * Runs the ferrow binary in a forked child and tracks how it ends. Kill only sends the signal;
 * WaitKilled and Ended collect the child through Reap, which records the outcome once, and later
 * calls answer from that record.
 */
#include "testing/background_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ferrow {

BackgroundRun::BackgroundRun(const TempTree& tree,
                             const std::string& startDirectory) {
  const std::string directory = tree.Path(startDirectory);
  const std::string drive = tree.root();
  pid_ = fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "cannot fork";
    return;
  }
  if (pid_ != 0) return;
  // The child: only calls that are safe after fork, then the program.
  const int quiet = open("/dev/null", O_RDWR);
  if (quiet < 0 || dup2(quiet, 0) < 0 || dup2(quiet, 1) < 0 ||
      dup2(quiet, 2) < 0 || chdir(directory.c_str()) != 0 ||
      setenv("FERROW_DRIVE_C", drive.c_str(), 1) != 0) {
    // The parent sees a failed start only as an exit status: 126 when the set-up failed, 127 when
    // execl returned.
    _exit(126);
  }
  execl(FERROW_BINARY, FERROW_BINARY, static_cast<char*>(nullptr));
  _exit(127);
}

BackgroundRun::~BackgroundRun() {
  if (pid_ > 0 && !reaped_) {
    Kill();
    WaitKilled();
  }
}

void BackgroundRun::Kill() {
  // Once reaped, the process number may belong to another process.
  if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
}

bool BackgroundRun::WaitKilled() {
  if (pid_ > 0) Reap(0);
  return killed_;
}

bool BackgroundRun::Ended() {
  if (pid_ > 0) Reap(WNOHANG);
  return reaped_;
}

void BackgroundRun::Reap(int options) {
  if (reaped_) return;
  int raw = 0;
  pid_t waited;
  do {
    waited = waitpid(pid_, &raw, options);
  } while (waited < 0 && errno == EINTR);
  // With WNOHANG, zero means the child is still running, so nothing is recorded.
  if (waited == 0) return;
  reaped_ = true;
  killed_ = waited == pid_ && WIFSIGNALED(raw);
  status_ = waited == pid_ && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace ferrow
