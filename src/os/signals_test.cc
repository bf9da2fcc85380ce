#include "os/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "text/run_error.h"

namespace ferrow {
namespace {

// Keeps the test process's own signal dispositions around the test.
class StopSignalsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 5; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  static constexpr int kStopSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  static constexpr int kSignals[5] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGIO};
  struct sigaction saved_[5];
};

// The number CheckInterrupt raises, or 0.
int Checked() {
  try {
    CheckInterrupt();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST_F(StopSignalsTest, EachStopSignalIsRaisedOnceAtTheNextCheck) {
  InstallStopSignals();
  EXPECT_EQ(Checked(), 0);
  for (int signal : kStopSignals) {
    SCOPED_TRACE(signal);
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(Checked(), 255);
    EXPECT_EQ(Checked(), 0);
  }
}

// A lease break arrives as SIGIO: it neither ends the run nor asks it to
// stop.
TEST_F(StopSignalsTest, ALeaseBreakNeitherEndsNorStopsTheRun) {
  InstallStopSignals();
  ASSERT_EQ(raise(SIGIO), 0);
  EXPECT_EQ(Checked(), 0);
  struct sigaction now {};
  sigaction(SIGIO, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_DFL);
  EXPECT_NE(now.sa_handler, SIG_IGN) << "a command would inherit it ignored";
}

TEST_F(StopSignalsTest, TakingTheRequestAnswersOnceAndRaisesNothing) {
  InstallStopSignals();
  EXPECT_FALSE(TakeStopRequest());
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_TRUE(TakeStopRequest());
  EXPECT_FALSE(TakeStopRequest());
  EXPECT_EQ(Checked(), 0) << "the request was taken";
}

// Past the file-size limit a write fails with EFBIG; without the signal
// ignored the process would be killed instead. Tried in a child process, so
// that the limit and the dispositions stay there.
TEST_F(StopSignalsTest, AWritePastTheFileSizeLimitFailsInsteadOfKilling) {
  std::string path = testing::TempDir() + "ferrow-fsize-XXXXXX";
  const int file = mkstemp(path.data());
  ASSERT_GE(file, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallStopSignals();
    const rlimit limit{16, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    char bytes[32] = {};
    if (write(file, bytes, sizeof bytes) != 16) _exit(11);
    if (write(file, bytes, 1) != -1 || errno != EFBIG) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(file);
  unlink(path.c_str());
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace ferrow
