#include "testing/foreign_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace ferrow {

namespace {

// A writer that is never stopped gives up after this long.
constexpr auto kLongest = std::chrono::seconds(60);

volatile sig_atomic_t stopAsked = 0;

void AskStop(int) { stopAsked = 1; }

[[noreturn]] void WriteUntilStopped(const std::vector<std::string>& paths,
                                    const ForeignWriter::Piece& piece,
                                    int pauseMicroseconds, int report) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::vector<int> descriptors;
  for (const std::string& path : paths) {
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) _exit(2);
    descriptors.push_back(descriptor);
  }
  std::vector<long> written(paths.size(), 0);
  const auto deadline = std::chrono::steady_clock::now() + kLongest;
  const timespec pause{0, static_cast<long>(pauseMicroseconds) * 1000};
  for (long n = 0; !stopAsked && std::chrono::steady_clock::now() < deadline;
       ++n) {
    for (std::size_t file = 0; file < paths.size(); ++file) {
      const std::string bytes = piece(file, n);
      if (write(descriptors[file], bytes.data(), bytes.size()) !=
          static_cast<ssize_t>(bytes.size())) {
        _exit(3);
      }
      ++written[file];
    }
    nanosleep(&pause, nullptr);
  }
  const ssize_t size = static_cast<ssize_t>(written.size() * sizeof(long));
  if (write(report, written.data(), static_cast<std::size_t>(size)) != size) {
    _exit(4);
  }
  _exit(0);
}

}  // namespace

ForeignWriter::ForeignWriter(std::vector<std::string> paths, Piece piece,
                             int pauseMicroseconds)
    : files_(paths.size()) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  // Set before the fork, so that a stop sent at once is not lost.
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
    WriteUntilStopped(paths, piece, pauseMicroseconds, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  report_ = pipeEnds[0];
}

ForeignWriter::~ForeignWriter() {
  if (pid_ > 0) Stop();
}

std::vector<long> ForeignWriter::Stop() {
  std::vector<long> written;
  if (pid_ <= 0) return written;
  kill(pid_, SIGTERM);
  std::vector<long> counts(files_, 0);
  const ssize_t size = static_cast<ssize_t>(files_ * sizeof(long));
  ssize_t got;
  do {
    got = read(report_, counts.data(), static_cast<std::size_t>(size));
  } while (got < 0 && errno == EINTR);
  close(report_);
  int raw = 0;
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (got == size && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) written = counts;
  return written;
}

}  // namespace ferrow
