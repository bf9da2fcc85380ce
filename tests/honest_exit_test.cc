// End-to-end runs whose writes fail or that are asked to stop late: the exit
// status and the standard streams say what happened, never a success that
// did not happen and never a silent death.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "testing/child_run.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// The largest file the runs below may write.
constexpr std::uint64_t kFileSizeLimit = 64 * 1024;

// CR LF lines of the fill byte making exactly size bytes.
std::string LinesOf(std::size_t size, char fill = 'x') {
  std::string bytes;
  while (bytes.size() + 80 <= size) bytes += std::string(78, fill) + "\r\n";
  bytes += std::string(size - bytes.size(), fill);
  return bytes;
}

// text with ROOT standing for the tree's root.
std::string Rooted(std::string text, const TempTree& tree) {
  for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) {
    text.replace(at, 4, tree.root());
  }
  return text;
}

const std::string kUnexpectedStop =
    "ferrow: An unexpected FATAL error has occurred.\nferrow: Cannot "
    "continue.\n";
const std::string kEmergencyDiskFull =
    "\nDisk full in line 0 of module FERROW   at address ";

void WriteOneTicket(const TempTree& tree) {
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
  tree.Write("IN/FOO.ZIP", "foo");
}

TEST(HonestExitRun, FailedWritesNeverEndInSuccess) {
  struct Case {
    const char* name;
    std::string settings;
    std::function<void(const TempTree&)> prepare;
    std::uint64_t fileSizeLimit;  // 0: none
    // The file past the limit, which keeps the bytes it had.
    const char* untouched;
    int status;
    std::string out;  // what the standard output starts with
    std::string err;  // the whole standard error; ROOT for the tree
  };
  const Case cases[] = {
      // Past the file-size limit a write fails as on a full disk instead of
      // the signal killing the run; a listing that cannot grow stops only
      // its area, whose ticket waits.
      {"a listing at the file-size limit", "",
       [](const TempTree& tree) {
         WriteOneTicket(tree);
         tree.Write("FILES/UTIL/UTILS.bbs", LinesOf(kFileSizeLimit));
       },
       kFileSizeLimit, "FILES/UTIL/UTILS.bbs", 0, "",
       "ferrow: area UTILS is not usable: cannot write "
       "C:\\FILES\\UTIL\\UTILS.bbs (ROOT/FILES/UTIL/UTILS.bbs): File too "
       "large; its tickets wait for a later run\n"},
      {"nothing to do, the activity log at the file-size limit", "",
       [](const TempTree& tree) {
         tree.Write("FERROW/TICKS.LOG", LinesOf(kFileSizeLimit));
       },
       kFileSizeLimit, "FERROW/TICKS.LOG", 255, kEmergencyDiskFull,
       "ferrow: cannot write TICKS.LOG (ROOT/FERROW/TICKS.LOG): File too "
       "large\n"},
      // An error log of asterisk lines only has no content: the header
      // written to it is the write that fails.
      {"nothing to do, the error log's header past the file-size limit", "",
       [](const TempTree& tree) {
         tree.Write("FERROW/ferrow.err", LinesOf(kFileSizeLimit, '*'));
       },
       kFileSizeLimit, "FERROW/ferrow.err", 255, kEmergencyDiskFull,
       "ferrow: cannot write ferrow.err (ROOT/FERROW/ferrow.err): File too "
       "large\n"},
      {"the error log at the file-size limit", "INBOUND=C:\\NOWHERE\r\n",
       [](const TempTree& tree) {
         tree.Write("FERROW/ferrow.err", LinesOf(kFileSizeLimit));
       },
       kFileSizeLimit, "FERROW/ferrow.err", 1, "",
       kUnexpectedStop +
           "ferrow: the error log has no entry for this stop: cannot write "
           "ferrow.err (ROOT/FERROW/ferrow.err): File too large\n"
           "ferrow: cannot change directory to C:\\NOWHERE (ROOT/NOWHERE): No "
           "such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    c.prepare(tree);
    const std::string before = tree.Read(c.untouched);
    const ChildRun run = RunFerrowInChild(tree, {.fileSize = c.fileSizeLimit});
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_TRUE(run.result.out.starts_with(c.out)) << run.result.out;
    EXPECT_EQ(run.result.err, Rooted(c.err, tree));
    EXPECT_TRUE(tree.Read(c.untouched) == before) << c.untouched;
  }
}

// Whatever the limit on open descriptors, a run either does its work or
// stops saying so: never "Nothing to do!..." with the tickets left, and never
// a missing file for a file that is there.
TEST(HonestExitRun, TooFewDescriptorsStopTheRunWithThatReason) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime needs descriptors of its own to check a call
  // (a pipe to test memory), which a run at its limit does not have.
  GTEST_SKIP() << "the sanitizers need descriptors a run at its limit lacks";
#endif
  // The descriptors a run inherits from the test take their share of the
  // limit (the listing of them counts its own once).
  const int inherited =
      static_cast<int>(
          std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                        std::filesystem::directory_iterator())) -
      1;
  int stopped = 0;
  int finished = 0;
  for (int limit = inherited + 1; limit <= inherited + 21; ++limit) {
    SCOPED_TRACE("at most " + std::to_string(limit) + " open descriptors");
    TempTree tree;
    WriteStandardSetup(tree);
    WriteOneTicket(tree);
    FerrowOptions options;
    options.timeLimit = 60;
    options.openFiles = limit;
    // The clock's stand-in keeps descriptors of its own open.
    options.fakeTime = "";
    const FerrowResult r = RunFerrow(tree, options);
    EXPECT_EQ(r.err.find("No such file"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("File not found"), std::string::npos) << r.err;
    if (r.status == 0) {
      ++finished;
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      continue;
    }
    ++stopped;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Too many open files"), std::string::npos) << r.err;
    // The ticket was done whole or not at all: a stop after it (listing the
    // inbound directory again) leaves it placed.
    if (tree.Exists("IN/A.TIC")) {
      EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo");
      EXPECT_FALSE(tree.Exists("FILES/UTIL/FOO.ZIP"));
    } else {
      EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
    }
  }
  // The limits span runs that cannot start and runs that finish.
  EXPECT_GT(stopped, 5);
  EXPECT_GT(finished, 0);
}

// A stop signal while the outputs are completed: the finish stage completes
// them, and the run ends with the stage's own status (0 with the reply packet
// made, 3 without), saying on the standard error that the signal came after
// the last ticket. The packer sends the signal to the run that started it.
TEST(HonestExitRun, AStopSignalDuringTheFinishStageLetsTheStageEndIt) {
  const std::string after =
      "ferrow: a stop signal came after the last ticket; the run completed "
      "its outputs first.\n";
  struct Case {
    const char* signal;
    const char* afterSignal;  // what the packer does then
    int status;
    bool packed;
  };
  const Case cases[] = {
      {"TERM", "cp \"$2\" \"$1\"", 0, true},
      {"INT", "cp \"$2\" \"$1\"", 0, true},
      {"HUP", "cp \"$2\" \"$1\"", 0, true},
      {"TERM", "exit 1", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + ", then " + c.afterSignal);
    TempTree tree;
    WriteStandardSetup(tree, "PACKER=f(){ kill -" + std::string(c.signal) +
                                 " $PPID;" + c.afterSignal + ";};f\r\n");
    WriteOneTicket(tree);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    if (c.packed) {
      EXPECT_EQ(r.err, after);
      EXPECT_TRUE(tree.Exists("QWK/MYBBS.rep"));
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg")) << "packed, then deleted";
    } else {
      EXPECT_EQ(r.err, "ferrow: the packer exited with status 1; the message " +
                           tree.Path("QWK/MYBBS.msg") + " is kept.\n" + after);
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.rep"));
      EXPECT_TRUE(tree.Exists("QWK/MYBBS.msg"));
    }
    const std::string batch = tree.Read("FERROW/fermsg.bat");
    EXPECT_TRUE(
        batch.ends_with("CLS\r\nC:\r\nCD C:\\FERROW               \r\n"))
        << batch;
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
    // The stop came after the last ticket: the error log has no entry.
    EXPECT_EQ(tree.Read("FERROW/ferrow.err").find("interrupted"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ferrow
