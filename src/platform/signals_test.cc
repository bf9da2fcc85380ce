/*
 * Sends the test process each stop signal and checks that CheckInterrupt raises for it exactly
 * once. The fixture restores the dispositions, which InstallStopSignals changes for the whole
 * process.
 */
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "text/run_error.h"

namespace ferrow {
namespace {

// Keeps the test process's own signal dispositions around the test.
class StopSignalsTest : public testing::Test {
 protected:
  // A null new action makes sigaction only read the current one.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction saved_[3];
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
  for (int signal : kSignals) {
    SCOPED_TRACE(signal);
    // raise returns only after the handler has run, so the stop is already noted at the next
    // check.
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(Checked(), 255);
    EXPECT_EQ(Checked(), 0);
  }
}

}  // namespace
}  // namespace ferrow
