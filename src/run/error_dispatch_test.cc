#include "run/error_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_run.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// What NotifyDetail writes to the standard error at once, or keeps for later
// when the standard output is a terminal.
std::string NoticeOf(const RunError& error) {
  TestRun test;
  testing::internal::CaptureStderr();
  NotifyDetail(test.run, error);
  std::string written = testing::internal::GetCapturedStderr();
  for (const std::string& kept : test.run.notices) written += kept;
  return written;
}

// Only a failing operation adds its line: the run's own stops say what is
// wrong in their message, whatever detail they carry.
TEST(NotifyDetail, WritesTheDetailOfAFailingOperationOnly) {
  struct Case {
    const char* name;
    int number;
    const char* detail;
    std::string expected;
  };
  const Case cases[] = {
      {"a failing open", kPathNotFound, "cannot open A (/a): No such file",
       "ferrow: cannot open A (/a): No such file\n"},
      {"an unmapped drive", kDeviceUnavailable,
       "drive Q: is not mapped; set FERROW_DRIVE_Q",
       "ferrow: drive Q: is not mapped; set FERROW_DRIVE_Q\n"},
      {"no detail", kDeviceIoError, "", ""},
      {"the first of the run's own stops", kSettingsFileMissing, "x", ""},
      {"a refused setting", kBbsidNotSet, "BBSID is not set.", ""},
      {"the interruption", kRunInterrupted, "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NoticeOf(RunError(c.number).With(c.detail)), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
