#include "testing/entry_swapper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace ferrow {

namespace {

constexpr auto kLongest = std::chrono::seconds(60);

volatile sig_atomic_t stopAsked = 0;

void AskStop(int) { stopAsked = 1; }

[[noreturn]] void SwapUntilStopped(const std::string& one,
                                   const std::string& other, int report) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  long swaps = 0;
  const auto deadline = std::chrono::steady_clock::now() + kLongest;
  while (!stopAsked && std::chrono::steady_clock::now() < deadline) {
    // One of them may be away for a moment: moved by the run, or put back.
    if (renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(),
                  RENAME_EXCHANGE) == 0) {
      ++swaps;
    }
  }
  if (write(report, &swaps, sizeof swaps) != sizeof swaps) _exit(4);
  _exit(0);
}

}  // namespace

EntrySwapper::EntrySwapper(const std::string& one, const std::string& other) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  struct sigaction action {};
  action.sa_handler = AskStop;
  sigemptyset(&action.sa_mask);
  pid_ = fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "cannot fork";
    return;
  }
  if (pid_ == 0) {
    close(pipeEnds[0]);
    sigaction(SIGTERM, &action, nullptr);
    SwapUntilStopped(one, other, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  report_ = pipeEnds[0];
}

EntrySwapper::~EntrySwapper() {
  if (pid_ > 0) Stop();
}

long EntrySwapper::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  long swaps = -1;
  ssize_t got;
  do {
    got = read(report_, &swaps, sizeof swaps);
  } while (got < 0 && errno == EINTR);
  close(report_);
  int raw = 0;
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return got == sizeof swaps ? swaps : -1;
}

}  // namespace ferrow
