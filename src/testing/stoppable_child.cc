/*
 * Forks a child that runs the given work and sends its report back through a pipe. Stop sends
 * SIGTERM, whose handler sets the flag that keepGoing reads; it then reads the pipe to its end and
 * reaps the child.
 */
#include "testing/stoppable_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace ferrow {

namespace {

// A child that is never stopped gives up after this long.
constexpr auto kLongest = std::chrono::seconds(60);

volatile sig_atomic_t stopAsked = 0;

void AskStop(int) { stopAsked = 1; }

[[noreturn]] void WorkAndReport(const StoppableChild::Work& work,
                                int report) {
  // The kernel kills the child when the thread that forked it ends.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto deadline = std::chrono::steady_clock::now() + kLongest;
  const std::string said = work([deadline] {
    return !stopAsked && std::chrono::steady_clock::now() < deadline;
  });
  const ssize_t size = static_cast<ssize_t>(said.size());
  // _exit skips the exit handlers and stdio buffers copied from the test process. A short write
  // gives status 4, which Stop turns into nullopt.
  _exit(write(report, said.data(), said.size()) == size ? 0 : 4);
}

}  // namespace

StoppableChild::StoppableChild(Work work) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  // Held back until the child's handler is in place, so that a stop asked
  // for at once is not its death.
  sigset_t term, before;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, &before);
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeEnds[0]);
    struct sigaction action {};
    action.sa_handler = AskStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    WorkAndReport(work, pipeEnds[1]);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // The parent must drop its own write end, or the read in Stop would never see end of file.
  close(pipeEnds[1]);
  report_ = pipeEnds[0];
  if (pid_ < 0) {
    ADD_FAILURE() << "cannot fork";
    close(report_);
  }
}

StoppableChild::~StoppableChild() {
  if (pid_ > 0) Stop();
}

std::optional<std::string> StoppableChild::Stop() {
  if (pid_ <= 0) return std::nullopt;
  kill(pid_, SIGTERM);
  std::string said;
  char bytes[256];
  for (;;) {
    // Reading comes before waitpid: a report larger than the pipe holds would otherwise leave the
    // child blocked in write.
    const ssize_t got = read(report_, bytes, sizeof bytes);
    if (got > 0) {
      said.append(bytes, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(report_);
  int raw = 0;
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  // Marks the child as reaped, so that a second Stop or the destructor leaves the pid alone.
  pid_ = -1;
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return std::nullopt;
  return said;
}

}  // namespace ferrow
