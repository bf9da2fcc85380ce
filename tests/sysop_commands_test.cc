// End-to-end runs of the sysop's commands over a tree a week of runs could
// leave: --dry-run changes nothing and tells each ticket's outcome, --status
// tells what waits and why, --retry puts set-aside tickets back.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// When the waiting ticket came, and how --status writes that in local time.
constexpr std::chrono::seconds kLateTicketTime{1772000000};
std::string LocalDate(std::chrono::seconds since) {
  const std::time_t seconds = since.count();
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d-%Y %H:%M", &local);
  return text;
}

// A placed, a replaced, a waiting and a set-aside ticket, after a first run
// that set one ticket aside for a bad CRC. The waiting ticket is older than
// the run's clock by days, so WAITDAYS is blank: it waits for ever.
void WriteWeekTree(const TempTree& tree) {
  WriteStandardSetup(tree, "WAITDAYS=\r\n", "Replace 2=Y\r\n");
  WriteTicket(tree, "BADCRC.TIC", "UTILS", "BROKEN.ZIP", "Broken");
  tree.Write("IN/BADCRC.TIC", tree.Read("IN/BADCRC.TIC") + "Crc 12345678\r\n");
  tree.Write("IN/BROKEN.ZIP", "not what the ticket says");
  ASSERT_EQ(RunFerrow(tree).status, 0);
  ASSERT_TRUE(tree.Exists("IN/BADCRC.bad"));

  WriteTicket(tree, "PLACE.TIC", "UTILS", "NEW.ZIP", "A new file");
  tree.Write("IN/NEW.ZIP", "new bytes");
  WriteTicket(tree, "SWAP.TIC", "GAMES", "GAME.ZIP", "A new game");
  tree.Write("IN/GAME.ZIP", "game two");
  tree.Write("FILES/GAMES/GAME.ZIP", "game one");
  WriteTicket(tree, "LATE.TIC", "UTILS", "LATE.ZIP", "Not here yet");
  fs::last_write_time(tree.Path("IN/LATE.TIC"),
                      std::chrono::file_clock::from_sys(
                          std::chrono::sys_seconds{kLateTicketTime}));
  WriteTicket(tree, "NOAREA.TIC", "NOSUCH", "ODD.ZIP", "Nowhere");
  tree.Write("IN/ODD.ZIP", "odd");
}

// Every name below the tree with its bytes and modification time.
std::map<std::string, std::string> Snapshot(const TempTree& tree) {
  std::map<std::string, std::string> snapshot = TreeSnapshot(tree);
  for (auto& [path, bytes] : snapshot) {
    const auto time = fs::last_write_time(tree.Path(path));
    bytes += "@" + std::to_string(time.time_since_epoch().count());
  }
  return snapshot;
}

bool Says(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

TEST(DryRun, ChangesNoByteNorNameAndTellsEachTicketsOutcome) {
  TempTree tree;
  WriteWeekTree(tree);
  const auto before = Snapshot(tree);
  const FerrowResult result = RunFerrowWith(tree, {"--dry-run"});
  // No packer ran, so no reply packet was made.
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_EQ(Snapshot(tree), before) << "a dry run changed the tree";

  const std::string in = tree.Path("IN/");
  for (const std::string& line : {
           std::string("PLACE.TIC: placed C:\\FILES\\UTIL\\NEW.ZIP"),
           std::string("SWAP.TIC: replaced C:\\FILES\\GAMES\\GAME.ZIP"),
           std::string("LATE.TIC: waits: Not found in C:\\IN"),
           std::string("NOAREA.TIC: set aside C:\\IN\\NOAREA.TIC as "
                       "NOAREA.bad: unknown area NOSUCH"),
           "move " + in + "NEW.ZIP to " + tree.Path("FILES/UTIL/NEW.ZIP"),
           "move " + in + "GAME.ZIP to " + tree.Path("FILES/GAMES/GAME.ZIP") +
               ", replacing it",
           "remove " + in + "PLACE.TIC",
           "move " + in + "NOAREA.TIC to " + in + "NOAREA.bad",
           "rewrite " + tree.Path("FERROW/TICKS.LOG"),
           "write " + tree.Path("FERROW/fermsg.bat"),
           "sh -c 'cp \"$1\" \"$0\"' '" + tree.Path("QWK/MYBBS.rep") + "'",
           std::string("Nothing on the disk was changed."),
       }) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Says(result.out, line)) << result.out;
  }
  EXPECT_FALSE(Says(result.out, "LATE.TIC: placed")) << result.out;
  // The old game goes; the new one takes its name, and nothing else is
  // removed from the inbound directory but the concluded tickets.
  EXPECT_FALSE(Says(result.out, "remove " + in + "GAME.ZIP")) << result.out;
  EXPECT_FALSE(Says(result.out, "ferrow.err")) << "not written";

  // The same tree, really run, does what the dry run said.
  EXPECT_EQ(RunFerrow(tree).status, 0);
  EXPECT_EQ(tree.Read("FILES/UTIL/NEW.ZIP"), "new bytes");
  EXPECT_EQ(tree.Read("FILES/GAMES/GAME.ZIP"), "game two");
  EXPECT_TRUE(tree.Exists("IN/NOAREA.bad"));
  EXPECT_TRUE(tree.Exists("IN/LATE.TIC"));
}

TEST(Status, TellsWhatWaitsAndWhyAndChangesNothing) {
  TempTree tree;
  WriteWeekTree(tree);
  ASSERT_EQ(RunFerrow(tree).status, 0);  // sets NOAREA.TIC aside too
  const auto before = Snapshot(tree);
  const FerrowResult result = RunFerrowWith(tree, {"--status"});
  EXPECT_EQ(result.status, 1) << "set-aside tickets need the sysop";
  EXPECT_EQ(Snapshot(tree), before) << "--status changed the tree";
  for (const std::string& line : {
           std::string("Tickets waiting for their files: 1"),
           "LATE.TIC  LATE.ZIP  area UTILS  since " +
               LocalDate(kLateTicketTime) + ": its file has not come",
           std::string("Set-aside tickets: 2"),
           std::string("BADCRC.bad (ticket BADCRC.TIC, set aside 03-07-2026 "
                       "14:05:09): bad CRC (ticket 12345678, file "),
           std::string("NOAREA.bad (ticket NOAREA.TIC, set aside 03-07-2026 "
                       "14:05:09): unknown area NOSUCH"),
           std::string("Kept reply packets the BBS has not taken: none"),
           std::string("Last stop (ferrow.err): none"),
           std::string("Something above needs the sysop."),
       }) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Says(result.out, line)) << result.out;
  }
}

// A ticket whose file is there but whose area's directory cannot take it
// waits for its area, which needs the sysop.
TEST(Status, NamesTicketsWhoseAreaCannotTakeTheirFiles) {
  TempTree tree;
  WriteStandardSetup(tree, "", "Area 3=LOST\r\nPath 3=C:\\NOWHERE\\\r\n");
  WriteTicket(tree, "LOST.TIC", "LOST", "LOST.ZIP", "No directory");
  tree.Write("IN/LOST.ZIP", "lost");
  WriteTicket(tree, "FINE.TIC", "UTILS", "FINE.ZIP", "Fine");
  tree.Write("IN/FINE.ZIP", "fine");
  const FerrowResult result = RunFerrowWith(tree, {"--status"});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  for (const std::string& line : {
           std::string("Tickets waiting for their area: 1"),
           std::string("LOST.TIC  LOST.ZIP  area LOST  since "),
           ": its area's directory C:\\NOWHERE\\ (" + tree.Path("NOWHERE") +
               ") does not exist",
           std::string("Tickets whose files are there, for the next run: 1"),
       }) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Says(result.out, line)) << result.out;
  }
}

// A ticket waiting past WAITDAYS (3 when not given) is one the next run sets
// aside, which needs the sysop; a newer one only waits.
TEST(Status, TellsWhichWaitingTicketsArePastTheirDays) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "LATE.TIC", "UTILS", "LATE.ZIP", "Days late");
  fs::last_write_time(tree.Path("IN/LATE.TIC"),
                      std::chrono::file_clock::from_sys(
                          std::chrono::sys_seconds{kLateTicketTime}));
  WriteTicket(tree, "SOON.TIC", "UTILS", "SOON.ZIP", "Coming");
  const FerrowResult result = RunFerrowWith(tree, {"--status"});
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  EXPECT_TRUE(Says(result.out, "LATE.TIC  LATE.ZIP  area UTILS  since " +
                                   LocalDate(kLateTicketTime) +
                                   ": its file has not come; past WAITDAYS=3, "
                                   "the next run sets it aside"))
      << result.out;
  const std::size_t soon = result.out.find("SOON.TIC  SOON.ZIP  area UTILS");
  ASSERT_NE(soon, std::string::npos) << result.out;
  const std::string line =
      result.out.substr(soon, result.out.find('\n', soon) - soon);
  EXPECT_TRUE(line.ends_with(": its file has not come")) << line;
}

TEST(Status, SaysNothingNeedsTheSysopOnAHealthyTree) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "LATE.TIC", "UTILS", "LATE.ZIP", "Not here yet");
  const FerrowResult result = RunFerrowWith(tree, {"--status"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(Says(result.out, "Set-aside tickets: none")) << result.out;
  EXPECT_TRUE(Says(result.out, "Nothing needs the sysop.")) << result.out;
}

TEST(Status, NamesKeptPacketsTheJournalAndAStopNoRunFollowed) {
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("QWK/MYBBS.r01", "old packet");
  tree.Write("QWK/MYBBS.rep", "the packet the BBS takes next");
  tree.Write("FERROW/ferrow.jnl",
             "Ferrow run journal 1\r\nA.TIC\t1\tC:\\FILES\\UTIL\\FOO.ZIP\t0\t"
             "Utilities\t12\tC:\\FILES\\UTIL\\\tC:\\FILES\\UTIL\\UTILS.bbs\t"
             "FOO.ZIP\tA file\r\n");
  const std::string rule(80, '*');
  tree.Write("FERROW/ferrow.err",
             "Ferrow v1.00 Error Log\r\n\r\nDate      Time         "
             "Description\r\n" +
                 rule +
                 "\r\n\r\n03-07-26  14:00:00     An unexpected FATAL error "
                 "has occurred.\r\n\r\n" +
                 rule + "\r\n");
  tree.Write("FERROW/TICKS.LOG", "03-07-26  13:59:59\r\n");
  const FerrowResult result = RunFerrowWith(tree, {"--status"});
  EXPECT_EQ(result.status, 1);
  for (const std::string& line : {
           "Kept reply packets the BBS has not taken: 1\n  " +
               tree.Path("QWK/MYBBS.r01") + "\n",
           std::string("not yet announced (C:\\FERROW\\ferrow.jnl): 1\n"
                       "  C:\\FILES\\UTIL\\FOO.ZIP (ticket A.TIC)"),
           std::string("Last stop (ferrow.err), the last run:\n  03-07-26  "
                       "14:00:00     An unexpected FATAL error has occurred."),
       }) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Says(result.out, line)) << result.out;
  }
}

TEST(Retry, PutsSetAsideTicketsBackWhereTheNameIsFree) {
  TempTree tree;
  WriteWeekTree(tree);
  ASSERT_EQ(RunFerrow(tree).status, 0);
  // A ticket of the same name came again meanwhile: its name stays taken.
  WriteTicket(tree, "BADCRC.TIC", "UTILS", "BROKEN.ZIP", "Broken again");
  const FerrowResult result = RunFerrowWith(tree, {"--retry"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Says(result.out, "put back C:\\IN\\NOAREA.bad as NOAREA.TIC"))
      << result.out;
  EXPECT_TRUE(Says(result.out, "left C:\\IN\\BADCRC.bad: BADCRC.TIC is taken"))
      << result.out;
  EXPECT_TRUE(Says(result.out, "1 set-aside ticket(s) put back")) << result.out;
  EXPECT_TRUE(tree.Exists("IN/NOAREA.TIC"));
  EXPECT_FALSE(tree.Exists("IN/NOAREA.bad"));
  EXPECT_TRUE(tree.Exists("IN/BADCRC.bad"));

  // Mended, the next run places it.
  tree.Write("FERROW/ferrow.bbs",
             tree.Read("FERROW/ferrow.bbs") +
                 "Area 3=NOSUCH\r\nComment 3=Odd\r\nPath 3=C:\\FILES\\UTIL\\"
                 "\r\nFile Area 3=15\r\n");
  EXPECT_EQ(RunFerrow(tree).status, 0);
  EXPECT_EQ(tree.Read("FILES/UTIL/ODD.ZIP"), "odd");
  EXPECT_FALSE(tree.Exists("IN/NOAREA.TIC"));
}

}  // namespace
}  // namespace ferrow
