// End-to-end runs killed with SIGKILL at random moments and then run to the
// end: every ticket and its received file are either placed exactly once
// (the file in its area, one listing line, the ticket gone) or waiting
// untouched in the inbound directory, no partial copy is left behind, and
// every placed file is announced once and has its activity-log line once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/background_run.h"
#include "testing/ferrow_run.h"
#include "testing/kept_packets.h"
#include "testing/other_mount.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

struct Area {
  const char* tag;
  const char* directory;  // below the tree's root
};
// The standard setup's two areas and a third; ticket i goes to area i % 3.
const Area kAreas[] = {
    {"UTILS", "FILES/UTIL"}, {"GAMES", "FILES/GAMES"}, {"NEWS", "FILES/NEWS"}};
const char kThirdArea[] =
    "Area 3=NEWS\r\nComment 3=News\r\nPath 3=C:\\FILES\\NEWS\\\r\n"
    "File Area 3=7\r\n";

std::string Stem(int i) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "F%05d", i);
  return stem;
}
std::string TicketBytes(int i) {
  return "Area " + std::string(kAreas[i % 3].tag) + "\r\nFile " + Stem(i) +
         ".ZIP\r\nDesc file " + Stem(i) + "\r\n";
}
std::string FileBytes(int i) { return "received file " + Stem(i) + "\n"; }
std::string ListingLine(int i) {
  return Pad(Stem(i) + ".ZIP", 12) + " " + Pad("file " + Stem(i), 60) + "\r\n";
}

// What became of each ticket/file pair, and everything that is neither
// placed once nor waiting untouched. Between two runs a pair may also stand
// in one of the states that a kill leaves inside the placing of a ticket;
// a run to the end must finish them.
struct Census {
  int placed = 0;
  int waiting = 0;
  // Listed, but the file still waits with its ticket: killed between the
  // listing line and the move.
  int listedAheadOfMove = 0;
  // The file placed and listed, the ticket still there: killed between the
  // move and the deletion of the ticket.
  int placedTicketLeft = 0;
  // Lost, listed twice, in two places, stray lines and entries.
  std::vector<std::string> problems;
};

Census TakeCensus(const TempTree& tree, int tickets) {
  Census census;
  // The listing lines by file, and any line that is not one of ours.
  std::map<std::string, int> listed;
  std::map<std::string, int> lineOwner;
  for (int i = 0; i < tickets; ++i) lineOwner[ListingLine(i)] = i;
  for (const Area& area : kAreas) {
    const std::string listing =
        std::string(area.directory) + "/" + area.tag + ".bbs";
    if (!tree.Exists(listing)) continue;
    const std::string bytes = tree.Read(listing);
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t end = bytes.find("\r\n", at);
      end = end == std::string::npos ? bytes.size() : end + 2;
      const std::string line = bytes.substr(at, end - at);
      const auto owner = lineOwner.find(line);
      if (owner == lineOwner.end() || owner->second % 3 != &area - kAreas) {
        census.problems.push_back(listing + ": stray line " + line);
      } else {
        ++listed[Stem(owner->second)];
      }
      at = end;
    }
  }
  // Only the pairs, the areas' files and the listings may stand there: a
  // hidden copy or a set-aside ticket is a problem.
  std::set<std::string> allowed;
  for (int i = 0; i < tickets; ++i) {
    allowed.insert("IN/" + Stem(i) + ".TIC");
    allowed.insert("IN/" + Stem(i) + ".ZIP");
    allowed.insert(std::string(kAreas[i % 3].directory) + "/" + Stem(i) +
                   ".ZIP");
  }
  std::vector<std::string> directories = {"IN"};
  for (const Area& area : kAreas) {
    directories.push_back(area.directory);
    allowed.insert(std::string(area.directory) + "/" + area.tag + ".bbs");
  }
  for (const std::string& directory : directories) {
    for (const auto& entry : fs::directory_iterator(tree.Path(directory))) {
      const std::string name =
          directory + "/" + entry.path().filename().string();
      if (!allowed.contains(name)) {
        census.problems.push_back("stray entry " + name);
      }
    }
  }
  for (int i = 0; i < tickets; ++i) {
    const std::string stem = Stem(i);
    const std::string ticket = "IN/" + stem + ".TIC";
    const std::string received = "IN/" + stem + ".ZIP";
    const std::string placedFile =
        std::string(kAreas[i % 3].directory) + "/" + stem + ".ZIP";
    const bool ticketThere = tree.Exists(ticket);
    const bool fileThere = tree.Exists(received);
    const bool fileMoved = tree.Exists(placedFile);
    const int lines = listed[stem];
    const bool ticketWhole = ticketThere && tree.Read(ticket) == TicketBytes(i);
    const bool fileWhole =
        fileThere != fileMoved &&
        tree.Read(fileThere ? received : placedFile) == FileBytes(i);
    if (fileWhole && !ticketThere && fileMoved && lines == 1) {
      ++census.placed;
    } else if (fileWhole && ticketWhole && fileThere && lines == 0) {
      ++census.waiting;
    } else if (fileWhole && ticketWhole && fileThere && lines == 1) {
      ++census.listedAheadOfMove;
    } else if (fileWhole && ticketWhole && fileMoved && lines == 1) {
      ++census.placedTicketLeft;
    } else {
      census.problems.push_back(
          stem + ": ticket " + (ticketThere ? "there" : "gone") + ", file " +
          (fileThere ? "in the inbound directory" : "not inbound") + ", " +
          (fileMoved ? "in its area" : "not in its area") + ", listed " +
          std::to_string(lines) + " times");
    }
  }
  return census;
}

std::string Described(const Census& census) {
  std::string text = std::to_string(census.placed) + " placed, " +
                     std::to_string(census.waiting) + " waiting, " +
                     std::to_string(census.listedAheadOfMove) +
                     " listed ahead of their move, " +
                     std::to_string(census.placedTicketLeft) +
                     " placed with their ticket left, " +
                     std::to_string(census.problems.size()) + " problems\n";
  for (std::size_t i = 0; i < census.problems.size() && i < 10; ++i) {
    text += census.problems[i] + "\n";
  }
  return text;
}

// True while a process runs whose command line names the tree's reply
// packet: a packer that a killed run started.
bool PackerRunning(const TempTree& tree) {
  const std::string packet = tree.Path("QWK/MYBBS.rep");
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string line;
    // A process that ends while it is read gives a read error: it runs no
    // more.
    try {
      line.assign(std::istreambuf_iterator<char>(in),
                  std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;
    }
    if (line.find(packet) != std::string::npos) return true;
  }
  return false;
}

// Waits until every packer a run started has finished, since a kill does
// not reach it; fails the test after ten seconds.
void WaitForPackers(const TempTree& tree) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    bool running = PackerRunning(tree);
    for (const KeptPacket& packet : KeptPackets(tree)) {
      running = running || !packet.done;
    }
    if (!running) return;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "a packer did not finish";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// What the runs announced: each placed file in the reply message of exactly
// one run, with its area's WCFILE line in that run's batch; in more only
// when each run but the last of them was killed after its packer had
// started, before the journal was removed. Gives how many announcements
// were made again so.
int CheckAnnouncements(const TempTree& tree, int tickets,
                       const std::vector<bool>& packetOfKilledRun) {
  const std::vector<KeptPacket> packets = KeptPackets(tree);
  EXPECT_EQ(packets.size(), packetOfKilledRun.size());
  std::map<std::string, std::vector<std::size_t>> packetsOf;
  for (std::size_t p = 0; p < packets.size(); ++p) {
    for (const std::string& file : AnnouncedFiles(packets[p].message)) {
      packetsOf[file].push_back(p);
    }
  }
  int again = 0;
  for (int i = 0; i < tickets; ++i) {
    const std::string file = Stem(i) + ".ZIP";
    const std::vector<std::size_t>& in = packetsOf[file];
    SCOPED_TRACE(file);
    EXPECT_FALSE(in.empty()) << "never announced";
    for (std::size_t k = 0; k + 1 < in.size(); ++k) {
      ++again;
      EXPECT_NE(in[k], in[k + 1]) << "twice in one message";
      EXPECT_TRUE(in[k] < packetOfKilledRun.size() && packetOfKilledRun[in[k]])
          << "announced again after a run that was not killed";
    }
    const Area& area = kAreas[i % 3];
    std::string listing =
        std::string("C:\\") + area.directory + "\\" + area.tag + ".BBS";
    std::replace(listing.begin(), listing.end(), '/', '\\');
    for (const std::size_t p : in) {
      EXPECT_NE(packets[p].batch.find("WCFILE /A:ADD /D:" + listing + " "),
                std::string::npos)
          << "no WCFILE line for its area in the batch of its message";
    }
  }
  EXPECT_EQ(packetsOf.size(), static_cast<std::size_t>(tickets))
      << "a file announced that no ticket sent";
  return again;
}

// Each ticket's line in the activity log exactly once: a kill between a
// ticket's delete and the log's write-out once lost it.
void CheckLoggedOnce(const TempTree& tree, int tickets) {
  std::map<std::string, int> logged;
  const std::string log = tree.Read("FERROW/TICKS.LOG");
  for (std::size_t at = 0; at < log.size();) {
    std::size_t end = log.find("\r\n", at);
    end = end == std::string::npos ? log.size() : end + 2;
    ++logged[log.substr(at, end - at)];
    at = end;
  }
  int lost = 0;
  int twice = 0;
  for (int i = 0; i < tickets; ++i) {
    const std::string line = Pad(kAreas[i % 3].tag, 8) + "  " +
                             Pad(Stem(i) + ".ZIP", 12) + ": " +
                             Pad("file " + Stem(i), 55) + "\r\n";
    const int count = logged[line];
    if (count == 0) ++lost;
    if (count > 1) ++twice;
  }
  EXPECT_EQ(lost, 0) << "tickets without their activity-log line";
  EXPECT_EQ(twice, 0) << "tickets logged more than once";
}

void WriteTickets(const TempTree& tree, int from, int to) {
  for (int i = from; i < to; ++i) {
    tree.Write("IN/" + Stem(i) + ".TIC", TicketBytes(i));
    tree.Write("IN/" + Stem(i) + ".ZIP", FileBytes(i));
  }
}

// Runs killed at random moments, some of them in the finish stage while a
// slow packer runs, with new tickets before each run; then a run to the
// end. Nothing is lost or placed twice, and every file is announced and
// logged once.
TEST(KilledRun, KillsAtRandomMomentsLoseNothingAndAnnounceEachFileOnce) {
  constexpr int kTickets = 3000;
  constexpr int kMoreEachRun = 200;
  constexpr int kKills = 8;
  TempTree tree;
  WriteStandardSetup(tree, WriteKeepingPacker(tree, "0.03"), kThirdArea);
  tree.MakeDirectory("FILES/NEWS");
  int tickets = kTickets;
  WriteTickets(tree, 0, tickets);
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // A whole run takes a hundred milliseconds or more; most kills land in the
  // middle of one, a few early ones during its start, and all of them
  // together come before the last ticket on a fast machine too. Every third
  // kill waits for the packer to start and lands in the finish stage.
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  std::uniform_int_distribution<int> packerMicroseconds(0, 80000);
  std::vector<bool> packetOfKilledRun;
  int landed = 0;
  int inFinishStage = 0;
  int before = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    const std::size_t packets = KeptPackets(tree).size();
    bool killed = false;
    {
      BackgroundRun run(tree);
      if (kill % 3 == 2) {
        while (KeptPackets(tree).size() == packets && !run.Ended()) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(packerMicroseconds(random)));
      } else {
        std::this_thread::sleep_for(
            std::chrono::microseconds(delayMicroseconds(random)));
      }
      run.Kill();
      killed = run.WaitKilled();
      if (killed) ++landed;
    }
    WaitForPackers(tree);
    const std::size_t made = KeptPackets(tree).size() - packets;
    EXPECT_LE(made, 1u);
    if (made == 1 && killed) ++inFinishStage;
    packetOfKilledRun.resize(packets + made, killed);
    const Census census = TakeCensus(tree, tickets);
    EXPECT_TRUE(census.problems.empty()) << Described(census);
    EXPECT_GE(census.placed, before) << "a placed file went back";
    before = census.placed;
    WriteTickets(tree, tickets, tickets + kMoreEachRun);
    tickets += kMoreEachRun;
  }
  EXPECT_GE(landed, kKills / 2) << "too few kills came before the run ended";
  EXPECT_LT(before, tickets) << "the kills came too late to test anything";

  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  packetOfKilledRun.push_back(false);
  const Census census = TakeCensus(tree, tickets);
  EXPECT_EQ(census.placed, tickets) << Described(census);
  EXPECT_FALSE(tree.Exists("FERROW/ferrow.jnl"));
  const int again = CheckAnnouncements(tree, tickets, packetOfKilledRun);
  CheckLoggedOnce(tree, tickets);
  std::cout << "kills " << landed << " (" << inFinishStage
            << " after the packer started), announcements made again " << again
            << "\n";
}

// A file moved onto another mount is copied; a kill during the copy leaves
// the partial copy under its hidden name, and the next run replaces it and
// places the file once.
// Whether the file holds count copies of block and nothing else; read a
// block at a time.
bool HoldsBlocks(const std::string& path, const std::string& block,
                 std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string got(block.size(), '\0');
  for (std::size_t i = 0; i < count; ++i) {
    if (!in.read(got.data(), static_cast<std::streamsize>(got.size())) ||
        got != block) {
      return false;
    }
  }
  return in.peek() == std::char_traits<char>::eof();
}

TEST(KilledRun, ACopyAcrossMountsKilledMidwayIsReplacedByTheNextRun) {
  TempTree tree;
  const OtherMount mount(tree);
  if (mount.path().empty()) {
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  const std::string& other = mount.path();
  WriteStandardSetup(tree, "",
                     "Area 3=SHM\r\nPath 3=C:\\FILES\\SHM\\\r\n"
                     "File Area 3=9\r\n");
  fs::create_directory_symlink(other, tree.Path("FILES/SHM"));
  WriteTicket(tree, "A.TIC", "SHM", "BIG.BIN", "A big file");
  // Large enough that the copy takes tens of milliseconds.
  constexpr std::size_t kBlocks = 64;
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<char>('a' + i % 26);
  }
  {
    tree.Write("IN/BIG.BIN", "");
    std::ofstream out(tree.Path("IN/BIG.BIN"), std::ios::binary);
    for (std::size_t i = 0; i < kBlocks; ++i) out << block;
  }
  const std::string copy = other + "/.ferrow-move-BIG.BIN";
  bool killedMidCopy = false;
  for (int attempt = 0; attempt < 5 && !killedMidCopy; ++attempt) {
    BackgroundRun run(tree);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(copy) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    run.Kill();
    const bool killed = run.WaitKilled();
    std::error_code ignored;
    killedMidCopy = killed && fs::exists(copy) &&
                    fs::file_size(copy, ignored) < kBlocks * block.size();
  }
  ASSERT_TRUE(killedMidCopy) << "no kill landed during the copy";
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  EXPECT_TRUE(tree.Exists("IN/BIG.BIN"));

  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_FALSE(tree.Exists("IN/BIG.BIN"));
  EXPECT_TRUE(HoldsBlocks(tree.Path("FILES/SHM/BIG.BIN"), block, kBlocks));
  EXPECT_EQ(tree.Read("FILES/SHM/SHM.bbs"),
            Pad("BIG.BIN", 12) + " " + Pad("A big file", 60) + "\r\n");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(other)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"BIG.BIN", "SHM.bbs"}))
      << "a hidden copy was left behind";
}

}  // namespace
}  // namespace ferrow
