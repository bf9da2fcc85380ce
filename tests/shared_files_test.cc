// End-to-end runs beside other programs: one appending to the activity log
// and to a listing while the run writes them, one still writing a received
// file, one exchanging the received file for a link or a pipe while the run
// checks and moves it. Every line of both writers stays whole, no byte of a
// file still being written is lost, and nothing but the regular file that
// was checked is ever placed. Each run has a time limit.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/background_run.h"
#include "testing/entry_swapper.h"
#include "testing/expected_lines.h"
#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/foreign_writer.h"
#include "testing/named_pipe.h"
#include "testing/other_mount.h"
#include "testing/stoppable_child.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// No run below takes more than a few seconds; one that hangs is killed.
constexpr int kTimeLimit = 60;

FerrowOptions Limited() {
  FerrowOptions options;
  options.timeLimit = kTimeLimit;
  return options;
}

std::string Stem(int i) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "F%05d", i);
  return stem;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The other program's nth line in its fileth file.
std::string ForeignLine(std::size_t file, long n) {
  return "FOREIGN " + std::to_string(file) + " " + std::to_string(n) +
         " written elsewhere";
}

// Checks that a file holds exactly the run's lines, each once and in order,
// and the other program's count lines, each once and in order, whole; gives
// whether some of the other program's lines stand between the run's first
// and last.
bool HoldsBothWhole(const std::string& bytes,
                    const std::vector<std::string>& ours, std::size_t file,
                    long theirs) {
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  std::size_t nextOurs = 0;
  long nextTheirs = 0;
  bool between = false;
  for (const std::string& line : LinesOf(bytes)) {
    if (nextTheirs < theirs && line == ForeignLine(file, nextTheirs)) {
      between = between || (nextOurs > 0 && nextOurs < ours.size());
      ++nextTheirs;
    } else if (nextOurs < ours.size() && line == ours[nextOurs]) {
      ++nextOurs;
    } else {
      ADD_FAILURE() << "a line neither wrote whole: " << line;
      return false;
    }
  }
  EXPECT_EQ(nextOurs, ours.size()) << "lines of the run lost";
  EXPECT_EQ(nextTheirs, theirs) << "lines of the other program lost";
  return between;
}

TEST(SharedFiles, AnotherProgramsLinesInTheLogAndAListingStayWhole) {
  constexpr int kTickets = 3000;
  TempTree tree;
  WriteStandardSetup(tree);
  std::vector<std::string> logLines = {LinesOf(kLogStart)[0]};
  std::vector<std::string> listingLines;
  for (int i = 0; i < kTickets; ++i) {
    WriteTicket(tree, Stem(i) + ".TIC", "UTILS", Stem(i) + ".ZIP",
                "file " + Stem(i));
    tree.Write("IN/" + Stem(i) + ".ZIP", Stem(i));
    logLines.push_back(
        LinesOf(LogLine("UTILS", Stem(i) + ".ZIP", "file " + Stem(i)))[0]);
    listingLines.push_back(
        LinesOf(ListingLine(Stem(i) + ".ZIP", "file " + Stem(i)))[0]);
  }
  logLines.push_back(LinesOf(kLogRule)[0]);
  const std::string log = tree.Path("FERROW/TICKS.LOG");
  const std::string listing = tree.Path("FILES/UTIL/UTILS.bbs");
  ForeignWriter writer(
      {log, listing},
      [](std::size_t file, long n) { return ForeignLine(file, n) + "\r\n"; },
      100);
  const FerrowResult r = RunFerrow(tree, Limited());
  const std::vector<long> written = writer.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(written.size(), 2u) << "the other program did not report";
  EXPECT_TRUE(
      HoldsBothWhole(tree.Read("FERROW/TICKS.LOG"), logLines, 0, written[0]))
      << "the other program wrote nothing during the run";
  EXPECT_TRUE(HoldsBothWhole(tree.Read("FILES/UTIL/UTILS.bbs"), listingLines, 1,
                             written[1]))
      << "the other program wrote nothing during the run";
  EXPECT_EQ(tree.Entries("IN"), std::vector<std::string>());
}

// The bytes of a file by its host path; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the process is stopped (its state in /proc is T).
bool IsStopped(int pid) {
  const std::string stat =
      ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() &&
         stat[close + 2] == 'T';
}

// Another program replaces the area's listing again and again while the run
// writes it: it writes a copy of the listing under a new name and renames
// the copy over it, with the run held still meanwhile, so that every line
// the run had written is in the copy, and again once the run has written
// into the copy. A line the run then writes into the
// old file, the name already the copy's, goes into the copy: the listing
// ends with every line of the run, once, in order.
TEST(SharedFiles, AListingReplacedByRenameKeepsEveryLineOnce) {
  constexpr int kTickets = 3000;
  TempTree tree;
  WriteStandardSetup(tree);
  std::vector<std::string> listingLines;
  for (int i = 0; i < kTickets; ++i) {
    WriteTicket(tree, Stem(i) + ".TIC", "UTILS", Stem(i) + ".ZIP",
                "file " + Stem(i));
    tree.Write("IN/" + Stem(i) + ".ZIP", Stem(i));
    listingLines.push_back(
        LinesOf(ListingLine(Stem(i) + ".ZIP", "file " + Stem(i)))[0]);
  }
  const std::string listing = tree.Path("FILES/UTIL/UTILS.bbs");
  const std::string copy = tree.Path("FILES/UTIL/COPY.TMP");
  BackgroundRun run(tree);
  int replacements = 0;
  for (int round = 0; !run.Ended() && round < 200000; ++round) {
    ASSERT_EQ(kill(run.pid(), SIGSTOP), 0);
    while (!IsStopped(run.pid()) && !run.Ended()) std::this_thread::yield();
    if (fs::exists(listing)) {
      const std::string bytes = ReadFileBytes(listing);
      std::FILE* out = std::fopen(copy.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
      ASSERT_EQ(std::rename(copy.c_str(), listing.c_str()), 0);
      ++replacements;
    }
    kill(run.pid(), SIGCONT);
    // The next replacement only once the run has written into this one, as
    // a program that rewrites the listing after each change of it would:
    // a run slowed down (the sanitizers, a busy machine) meets as many
    // replacements as a fast one, never one after each of its looks.
    const std::uintmax_t replaced =
        fs::exists(listing) ? fs::file_size(listing) : 0;
    do {
      std::this_thread::sleep_for(std::chrono::microseconds(200 + round % 700));
    } while (!run.Ended() && fs::exists(listing) &&
             fs::file_size(listing) <= replaced);
  }
  EXPECT_FALSE(run.WaitKilled());
  EXPECT_EQ(run.status(), 0);
  EXPECT_GT(replacements, 10) << "the listing was hardly replaced";
  EXPECT_EQ(LinesOf(tree.Read("FILES/UTIL/UTILS.bbs")), listingLines);
  EXPECT_EQ(tree.Entries("IN"), std::vector<std::string>());
}

// A received file that a mailer is still writing, holding it open: its
// ticket waits, on one mount as across mounts (where a copy would take only
// what is there), and nothing of it reaches the area. Once the writer is
// done, the next run places every byte.
TEST(SharedFiles, AReceivedFileStillBeingWrittenWaitsUntilItIsWhole) {
  const std::string chunk(64 * 1024, 'm');
  constexpr std::size_t kStart = 32 * 1024 * 1024;
  for (const bool acrossMounts : {true, false}) {
    SCOPED_TRACE(acrossMounts ? "across mounts" : "on one mount");
    TempTree tree;
    const OtherMount mount(tree);
    if (acrossMounts && mount.path().empty()) {
      GTEST_SKIP() << "/dev/shm is not another file system here";
    }
    WriteStandardSetup(tree, "",
                       "Area 3=SHM\r\nPath 3=C:\\FILES\\SHM\\\r\n"
                       "File Area 3=9\r\n");
    const std::string area = acrossMounts ? "FILES/SHM" : "FILES/UTIL";
    if (acrossMounts) {
      fs::create_directory_symlink(mount.path(), tree.Path("FILES/SHM"));
    }
    WriteTicket(tree, "A.TIC", acrossMounts ? "SHM" : "UTILS", "BIG.BIN",
                "still arriving");
    tree.Write("IN/BIG.BIN", std::string(kStart, 's'));
    {
      ForeignWriter mailer(
          {tree.Path("IN/BIG.BIN")},
          [&chunk](std::size_t, long) { return chunk; }, 500);
      for (int run = 0; run < 3 && !tree.Exists(area + "/BIG.BIN"); ++run) {
        // A file still coming is told only by a verbose run.
        const FerrowResult r = RunFerrowWith(tree, {"-v"}, Limited());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("still being written; its ticket waits"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(tree.Exists("IN/A.TIC"));
        EXPECT_NE(tree.Read("FERROW/TICKS.LOG")
                      .find(NoteLine("BIG.BIN", ": Still being written")),
                  std::string::npos);
        // The ticket waits before its listing is touched: the area is as
        // it was, no copy, no line.
        EXPECT_EQ(tree.Entries(area), std::vector<std::string>())
            << "a copy or a listing line was left or placed";
      }
      const std::vector<long> written = mailer.Stop();
      ASSERT_EQ(written.size(), 1u);
      const std::uint64_t whole = kStart + written[0] * chunk.size();
      const FerrowResult r = RunFerrow(tree, Limited());
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(tree.Exists("IN/A.TIC"));
      ASSERT_TRUE(tree.Exists(area + "/BIG.BIN"));
      const std::string placed = tree.Read(area + "/BIG.BIN");
      EXPECT_EQ(placed.size(), whole) << "bytes of the file were lost";
      EXPECT_TRUE(placed.starts_with(std::string(kStart, 's')));
      EXPECT_EQ(placed.find_first_not_of('m', kStart), std::string::npos);
    }
  }
}

// A mailer adding 4 KiB every 50 ms to a received file whose ticket gives
// its whole size, the area on another file system, holding the file open or
// opening it for each piece: every run while it writes leaves the file and
// its ticket in the inbound directory (the file is never placed short), or
// places the whole file; the run after the mailer is done places it whole.
TEST(SharedFiles, AFileGrowingWithPausesIsNeverPlacedShort) {
  constexpr int kPieces = 16;
  const std::string piece(4096, 'p');
  const std::uint64_t whole = kPieces * piece.size();
  struct Case {
    const char* name;
    bool heldOpen;
    const char* note;  // the note of a run that finds it growing
  };
  const Case cases[] = {
      {"held open", true, ": Still being written"},
      {"opened for each piece", false, ": Still arriving"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const OtherMount mount(tree);
    if (mount.path().empty()) {
      GTEST_SKIP() << "/dev/shm is not another file system here";
    }
    WriteStandardSetup(tree, "",
                       "Area 3=SHM\r\nPath 3=C:\\FILES\\SHM\\\r\n"
                       "File Area 3=9\r\n");
    fs::create_directory_symlink(mount.path(), tree.Path("FILES/SHM"));
    tree.Write("IN/A.TIC",
               "Area SHM\r\nFile GROW.BIN\r\nDesc growing\r\n"
               "Size " +
                   std::to_string(whole) + "\r\n");
    const std::string path = tree.Path("IN/GROW.BIN");
    tree.Write("IN/GROW.BIN", piece);
    StoppableChild mailer([&](const std::function<bool()>& keepGoing) {
      std::ofstream held;
      if (c.heldOpen) held.open(path, std::ios::binary | std::ios::app);
      for (int n = 1; n < kPieces && keepGoing(); ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (c.heldOpen) {
          held << piece << std::flush;
        } else {
          std::ofstream(path, std::ios::binary | std::ios::app) << piece;
        }
      }
      return std::string("done");
    });
    int waited = 0;
    while (fs::file_size(path) < whole) {
      const FerrowResult r = RunFerrow(tree, Limited());
      EXPECT_EQ(r.status, 0) << r.err;
      if (tree.Exists("FILES/SHM/GROW.BIN")) {
        EXPECT_EQ(tree.Read("FILES/SHM/GROW.BIN").size(), whole)
            << "placed short";
        break;
      }
      ++waited;
      EXPECT_TRUE(tree.Exists("IN/A.TIC"));
      EXPECT_NE(
          tree.Read("FERROW/TICKS.LOG").find(NoteLine("GROW.BIN", c.note)),
          std::string::npos);
    }
    EXPECT_GT(waited, 0) << "no run met the file growing";
    EXPECT_EQ(mailer.Stop(), std::optional<std::string>("done"));
    const FerrowResult r = RunFerrow(tree, Limited());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("IN/A.TIC"));
    ASSERT_TRUE(tree.Exists("FILES/SHM/GROW.BIN"));
    EXPECT_EQ(tree.Read("FILES/SHM/GROW.BIN"), std::string(whole, 'p'));
  }
}

// The received file exchanged, over and over, for a symbolic link to a
// secret file or for a named pipe while the runs check and move it: what an
// area ever holds is the regular file with its own bytes, nothing that was
// checked is placed as something else, and no run hangs.
TEST(SharedFiles, AnEntryExchangedDuringTheChecksIsNeverPlaced) {
  constexpr int kTrials = 10;
  const std::string real = "the received file's own bytes";
  const std::string secret = "root only: the secret";
  struct Case {
    const char* name;
    bool acrossMounts;
    std::function<void(const TempTree&)> make;  // makes IN/.swap
  };
  const Case cases[] = {
      {"a link, on one mount", false,
       [](const TempTree& tree) {
         fs::create_symlink(tree.Path("SECRET/shadow"), tree.Path("IN/.swap"));
       }},
      {"a link, across mounts", true,
       [](const TempTree& tree) {
         fs::create_symlink(tree.Path("SECRET/shadow"), tree.Path("IN/.swap"));
       }},
      {"a pipe, on one mount", false,
       [](const TempTree& tree) { MakeNamedPipe(tree.Path("IN/.swap")); }},
      {"a pipe, across mounts", true,
       [](const TempTree& tree) { MakeNamedPipe(tree.Path("IN/.swap")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> outcomes;
    for (int trial = 0; trial < kTrials; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      TempTree tree;
      const OtherMount mount(tree);
      if (c.acrossMounts && mount.path().empty()) {
        GTEST_SKIP() << "/dev/shm is not another file system here";
      }
      WriteStandardSetup(tree, "",
                         "Area 3=SHM\r\nPath 3=C:\\FILES\\SHM\\\r\n"
                         "File Area 3=9\r\n");
      const std::string area = c.acrossMounts ? "FILES/SHM" : "FILES/UTIL";
      if (c.acrossMounts) {
        fs::create_directory_symlink(mount.path(), tree.Path("FILES/SHM"));
      }
      tree.Write("SECRET/shadow", secret);
      WriteTicket(tree, "A.TIC", c.acrossMounts ? "SHM" : "UTILS", "FOO.ZIP",
                  "a file");
      tree.Write("IN/FOO.ZIP", real);
      c.make(tree);
      FerrowResult r;
      long swaps = 0;
      {
        EntrySwapper swapper(tree.Path("IN/FOO.ZIP"), tree.Path("IN/.swap"));
        r = RunFerrow(tree, Limited());
        swaps = swapper.Stop();
      }
      EXPECT_EQ(r.status, 0) << "a hang or a stop: " << r.err;
      EXPECT_GT(swaps, 0);
      EXPECT_EQ(tree.Read("SECRET/shadow"), secret);
      for (const auto& entry : fs::directory_iterator(tree.Path(area))) {
        const std::string name = entry.path().filename().string();
        const fs::file_type type = fs::symlink_status(entry.path()).type();
        EXPECT_EQ(type, fs::file_type::regular) << name;
        if (name == "FOO.ZIP" && type == fs::file_type::regular) {
          EXPECT_EQ(tree.Read(area + "/FOO.ZIP"), real);
        } else {
          EXPECT_TRUE(name.ends_with(".bbs")) << "left in the area: " << name;
        }
      }
      const bool placed = tree.Exists(area + "/FOO.ZIP");
      EXPECT_EQ(tree.Exists("IN/A.TIC"), false);
      EXPECT_EQ(tree.Exists("IN/A.bad"), !placed);
      ++outcomes[placed ? "placed" : "set aside"];
    }
    std::string seen;
    for (const auto& [outcome, count] : outcomes) {
      seen += outcome + " " + std::to_string(count) + "; ";
    }
    SCOPED_TRACE(seen);
    EXPECT_EQ(outcomes["placed"] + outcomes["set aside"], kTrials);
  }
}

}  // namespace
}  // namespace ferrow
