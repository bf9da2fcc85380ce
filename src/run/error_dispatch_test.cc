#include "run/error_dispatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>

#include "run/run_sequence.h"
#include "testing/faulty_file_system.h"
#include "testing/ferrow_run.h"
#include "testing/fixed_clock.h"
#include "testing/recording_command_runner.h"
#include "testing/temp_tree.h"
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
    ErrorNumber number;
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

using Call = FaultyFileSystem::Call;

// A pack command that cannot get the memory it needs.
class StarvedCommandRunner : public CommandRunner {
 public:
  int Run(const std::string&) override { throw std::bad_alloc(); }
};

// text with ROOT standing for the tree's root.
std::string Rooted(std::string text, const TempTree& tree) {
  for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) {
    text.replace(at, 4, tree.root());
  }
  return text;
}

// A whole run in the test process on a file system that fails what a test
// asks it to, with A.TIC (FOO.ZIP to UTILS) and B.TIC (BAR.ZIP to GAMES)
// waiting. Its standard streams are captured, so that the run writes them
// as it does without a terminal.
struct CapturedRun {
  explicit CapturedRun(const std::string& settings = "") {
    WriteStandardSetup(tree, settings);
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "First file");
    WriteTicket(tree, "B.TIC", "GAMES", "BAR.ZIP", "Second file");
    tree.Write("IN/FOO.ZIP", "foo bytes");
    tree.Write("IN/BAR.ZIP", "bar bytes");
    // Each received file gets its sync before it is placed, however fast
    // the machine: the steps come in one order.
    faulty.StopCoarseClock({});
  }

  // Runs with the commands given, or ones that are recorded and not run.
  int RunIt(CommandRunner* commands = nullptr) {
    tree.Enter("FERROW");
    ferrow::Run run(clock, commands != nullptr ? *commands : recording, faulty);
    run.files.MapDrives();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunUnderDispatch(run);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }

  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  FixedClock clock{{2026, 3, 7, 14, 5, 9, 0}};
  RecordingCommandRunner recording;
  std::string out, err;
};

const char kUnexpected[] = "An unexpected FATAL error has occurred.";

// Makes the next call of the kind on the name fail to get its memory.
void Starve(FaultyFileSystem& faulty, Call call, const char* name) {
  faulty.Before(call, name, [] { throw std::bad_alloc(); });
}

// A failed allocation is dispatched as error 7 wherever it happens: a fatal
// stop in the run's steps, passed over inside the fatal stop, the emergency
// stop inside a reaction; never an abort.
TEST(DispatchedRun, AFailedAllocationIsDispatchedAsOutOfMemory) {
  const std::string fatal =
      "ferrow: " + std::string(kUnexpected) +
      "\nferrow: Cannot continue.\nferrow: out of memory\n";
  struct Case {
    const char* name;
    std::function<void(FaultyFileSystem&)> fail;
    bool starvedPacker;
    int status;
    std::string err;
    int placed;  // files placed, in the order of their tickets
  };
  const Case cases[] = {
      {"while the settings are read",
       [](FaultyFileSystem& f) { Starve(f, Call::kOpenAt, "ferrow.cfg"); },
       false, kExitFatal, fatal, 0},
      {"while a ticket is read",
       [](FaultyFileSystem& f) { Starve(f, Call::kOpenAt, "B.TIC"); }, false,
       kExitFatal, fatal, 1},
      {"while the error-log entry is written",
       [](FaultyFileSystem& f) {
         Starve(f, Call::kOpenAt, "B.TIC");
         Starve(f, Call::kAppend, "ferrow.err");
       },
       false, kExitFatal,
       "ferrow: " + std::string(kUnexpected) +
           "\nferrow: Cannot continue.\n"
           "ferrow: the error log has no entry for this stop: out of memory\n"
           "ferrow: out of memory\n",
       1},
      {"while the outputs are completed", [](FaultyFileSystem&) {}, true,
       kExitEmergency, "ferrow: out of memory\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedRun run;
    c.fail(run.faulty);
    StarvedCommandRunner starved;
    EXPECT_EQ(run.RunIt(c.starvedPacker ? &starved : nullptr), c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == kExitEmergency) {
      EXPECT_TRUE(run.out.starts_with(
          "\nOut of memory in line 0 of module FERROW   at address "))
          << run.out;
    } else {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.tree.Exists("FILES/UTIL/FOO.ZIP"), c.placed >= 1);
    EXPECT_EQ(run.tree.Exists("FILES/GAMES/BAR.ZIP"), c.placed >= 2);
    EXPECT_EQ(run.tree.Exists("IN/BAR.ZIP"), c.placed < 2);
  }
}

// When the error log was ready but the stop's entry cannot be written out,
// the standard error says so; a stop before the log is opened writes no
// entry by design and says nothing of it.
TEST(DispatchedRun, AnErrorLogEntryThatCannotBeWrittenIsReported) {
  const std::string stop =
      "ferrow: " + std::string(kUnexpected) + "\nferrow: Cannot continue.\n";
  const std::string missingInbound =
      "ferrow: cannot change directory to C:\\NOWHERE (ROOT/NOWHERE): No "
      "such file or directory\n";
  struct Case {
    const char* name;
    std::string settings;
    int error;  // the errno of the error log's writes, or 0
    std::string err;
  };
  const Case cases[] = {
      {"a full disk", "INBOUND=C:\\NOWHERE\r\n", ENOSPC,
       stop +
           "ferrow: the error log has no entry for this stop: cannot write "
           "ferrow.err (ROOT/FERROW/ferrow.err): No space left on device\n" +
           missingInbound},
      {"the file-size limit", "INBOUND=C:\\NOWHERE\r\n", EFBIG,
       stop +
           "ferrow: the error log has no entry for this stop: cannot write "
           "ferrow.err (ROOT/FERROW/ferrow.err): File too large\n" +
           missingInbound},
      {"an entry written", "INBOUND=C:\\NOWHERE\r\n", 0, stop + missingInbound},
      {"a stop before the log is opened", "BBSID=\r\n", ENOSPC,
       "ferrow: BBSID is not set in ferrow.cfg.\nferrow: Cannot continue.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedRun run(c.settings);
    if (c.error != 0) run.faulty.FailOn(Call::kAppend, "ferrow.err", c.error);
    EXPECT_EQ(run.RunIt(), kExitFatal);
    EXPECT_EQ(run.err, Rooted(c.err, run.tree));
    if (c.error == 0) {
      EXPECT_NE(run.tree.Read("FERROW/ferrow.err").find(kUnexpected),
                std::string::npos);
    }
  }
}

// A host call that fails stops the run with its own reason: a directory
// that cannot be listed is no empty one ("Nothing to do!..."), and a name
// that cannot be looked up or opened for too many open files is no missing
// one. The tickets wait where they are.
TEST(DispatchedRun, EveryHostErrorStopsWithItsOwnReason) {
  struct Case {
    const char* name;
    Call call;
    const char* on;
    int error;
    std::string notice;  // after "ferrow: "; ROOT for the tree
    const char* message = kUnexpected;
  };
  const Case cases[] = {
      {"the inbound directory cannot be listed", Call::kList, "IN", EACCES,
       "cannot list the directory of *.tic (ROOT/IN): Permission denied"},
      {"the listing runs out of descriptors", Call::kList, "IN", EMFILE,
       "cannot list the directory of *.tic (ROOT/IN): Too many open files"},
      {"the listing fails on the disk", Call::kList, "IN", EIO,
       "cannot list the directory of *.tic (ROOT/IN): Input/output error",
       "You should probably format the diskette."},
      {"ferrow.cfg is found but cannot be opened", Call::kOpenAt, "ferrow.cfg",
       EMFILE,
       "cannot open ferrow.cfg (ROOT/FERROW/ferrow.cfg): Too many open files"},
      {"the inbound directory cannot be held open", Call::kOpenAt, "IN", EMFILE,
       "cannot look up ROOT/IN: Too many open files"},
      {"a received file's name cannot be looked up", Call::kStatAt, "FOO.ZIP",
       EACCES, "cannot look up ROOT/IN/FOO.ZIP: Permission denied"},
      {"a ticket cannot be opened", Call::kOpenAt, "A.TIC", EMFILE,
       "cannot open A.TIC (ROOT/IN/A.TIC): Too many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedRun run;
    run.faulty.FailOn(c.call, c.on, c.error);
    EXPECT_EQ(run.RunIt(), kExitFatal);
    EXPECT_EQ(run.err, Rooted("ferrow: " + std::string(c.message) +
                                  "\nferrow: Cannot continue.\nferrow: " +
                                  c.notice + "\n",
                              run.tree));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.tree.Exists("IN/A.TIC"));
    EXPECT_TRUE(run.tree.Exists("IN/FOO.ZIP"));
    EXPECT_FALSE(run.tree.Exists("FILES/UTIL/FOO.ZIP"));
  }
}

}  // namespace
}  // namespace ferrow
