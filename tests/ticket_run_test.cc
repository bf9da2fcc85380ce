// End-to-end runs over an inbound directory: routing, placement, the listing
// files, the activity log, the scan list and the batch's file commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

// Builds the one WCFILE line a batch should hold for an area, closed with CR LF. Only /D and /F
// vary: the 12 and 14 inside /P are fixed text, so area "12" shows up as /F:12 and has no effect
// on /P. The listing is passed in the spelling the batch uses, with .BBS in upper case, although
// the tests read the same listing from disk as .bbs.
std::string FileCommand(const std::string& listing, const std::string& area) {
  return "WCFILE /A:ADD /D:" + listing + " /P:1,12,14,78 /F:" + area +
         " /N:Sysop /G /K /T /E\r\n";
}

// Follows a single ticket through each output of a run, so a failure here points at the basic path
// before the special cases below. The file must leave the inbound directory and its ticket must be
// deleted, or the next run would meet them again.
TEST(TicketRun, OneTicketIsRoutedListedLoggedAndMoved) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
  tree.Write("IN/FOO.ZIP", "foo");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "A file"));
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "FOO.ZIP", "A file") + kLogRule);
  // The scan list pads the file name, not the whole path, to 12 columns, the width of a full 8.3
  // name: FOO.ZIP has 7 characters, so 5 blanks follow it.
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\FOO.ZIP     \r\n");
  // The batch is compared whole, so its order is fixed too: opening, mail line, file commands,
  // closing.
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            kBatchOpening + kMailLine +
                FileCommand("C:\\FILES\\UTIL\\UTILS.BBS", "12") +
                kBatchClosing);
  EXPECT_EQ(r.out, "");
}

// Interleaves two areas (UTILS, GAMES, UTILS, UTILS) to separate outputs grouped by area from
// those that follow the tickets. Listings and file commands are per area, while the scan list
// keeps the order in which the tickets were handled.
TEST(TicketRun, ListingsAndFileCommandsFollowTheAreasInOrder) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "U1.ZIP", "first util");
  WriteTicket(tree, "B.TIC", "GAMES", "G1.ZIP", "a game");
  WriteTicket(tree, "C.TIC", "UTILS", "U2.ZIP", "second util");
  WriteTicket(tree, "D.TIC", "UTILS", "U3.ZIP", "third util");
  for (const char* f : {"U1.ZIP", "G1.ZIP", "U2.ZIP", "U3.ZIP"}) {
    // Each file holds its own name as content, which gives the files distinct bytes without a
    // second table.
    tree.Write(std::string("IN/") + f, f);
  }
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("U1.ZIP", "first util") +
                ListingLine("U2.ZIP", "second util") +
                ListingLine("U3.ZIP", "third util"));
  EXPECT_EQ(tree.Read("FILES/GAMES/GAMES.bbs"),
            ListingLine("G1.ZIP", "a game"));
  // UTILS received three files but gets one command, since the command names the area's listing
  // and not a single file.
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            kBatchOpening + kMailLine +
                FileCommand("C:\\FILES\\UTIL\\UTILS.BBS", "12") +
                FileCommand("C:\\FILES\\GAMES\\GAMES.BBS", "14") +
                kBatchClosing);
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\U1.ZIP      \r\n"
            "C:\\FILES\\GAMES\\G1.ZIP      \r\n"
            "C:\\FILES\\UTIL\\U2.ZIP      \r\n"
            "C:\\FILES\\UTIL\\U3.ZIP      \r\n");
  for (const char* f :
       {"UTIL/U1.ZIP", "GAMES/G1.ZIP", "UTIL/U2.ZIP", "UTIL/U3.ZIP"}) {
    EXPECT_TRUE(tree.Exists(std::string("FILES/") + f)) << f;
  }
}

TEST(TicketRun, ListingLinesAppendToEarlierRunsAndOverAnEndOfTextMark) {
  TempTree tree;
  WriteStandardSetup(tree);
  // The \x1A byte is the DOS end-of-text mark. A line appended behind it would be invisible to
  // readers that stop there, so the new line has to take its place; the comparison below also
  // shows that no mark is written back at the end.
  tree.Write("FILES/UTIL/UTILS.bbs", ListingLine("OLD.ZIP", "old") + "\x1A");
  WriteTicket(tree, "A.TIC", "UTILS", "NEW.ZIP", "new");
  tree.Write("IN/NEW.ZIP", "n");
  EXPECT_EQ(RunFerrow(tree).status, 0);
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("OLD.ZIP", "old") + ListingLine("NEW.ZIP", "new"));
}

TEST(TicketRun, TagsMatchTheFirstSlotWithoutRegardToCase) {
  TempTree tree;
  // Slot 4 carries the same tag as slot 1 and never receives a file.
  WriteStandardSetup(tree, "",
                     "Area 4=utils\r\nPath 4=C:\\FILES\\GAMES\\\r\n"
                     "File Area 4=99\r\n");
  WriteTicket(tree, "A.TIC", "utils", "FOO.ZIP", "lower-case tag");
  WriteTicket(tree, "B.TIC", "Utils", "BAR.ZIP", "mixed-case tag");
  tree.Write("IN/FOO.ZIP", "f");
  tree.Write("IN/BAR.ZIP", "b");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  // Slot 4 points at the GAMES directory with file area 99, so a search that let the last match
  // win would put both files there and give the batch /F:99.
  EXPECT_TRUE(tree.Exists("FILES/UTIL/FOO.ZIP"));
  EXPECT_TRUE(tree.Exists("FILES/UTIL/BAR.ZIP"));
  // The listing is named by the slot's own tag, whatever case the ticket has.
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "lower-case tag") +
                ListingLine("BAR.ZIP", "mixed-case tag"));
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            kBatchOpening + kMailLine +
                FileCommand("C:\\FILES\\UTIL\\UTILS.BBS", "12") +
                kBatchClosing);
  // The activity log keeps the ticket's own spelling of the tag.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("utils", "FOO.ZIP", "lower-case tag") +
                LogLine("Utils", "BAR.ZIP", "mixed-case tag") + kLogRule);
}

// Slots 6 to 99 route as slots 1 to 5 do, each with its WCFILE line once,
// in the order the slots first received a file; slot 100 is no slot.
TEST(TicketRun, SlotsPastTheFifthAreRoutedAndGetTheirFileCommands) {
  // The tickets are handled by name, A to E, so the slots first receive a file in the order 99,
  // 12, 6. That is the reverse of their numbers, which tells order of first receipt apart from
  // slot order in the batch. Ticket D then returns to slot 12 and must add a listing line but no
  // second command.
  TempTree tree;
  WriteStandardSetup(tree, "",
                     "Area 6=SIX\r\nPath 6=C:\\FILES\\SIX\\\r\n"
                     "File Area 6=60\r\n"
                     "Area 12=TWELVE\r\nPath 12=C:\\FILES\\TWELVE\\\r\n"
                     "File Area 12=120\r\n"
                     "Area 99=LAST\r\nPath 99=C:\\FILES\\LAST\\\r\n"
                     "File Area 99=990\r\n"
                     "Area 100=HUNDRED\r\nPath 100=C:\\FILES\\LAST\\\r\n");
  // These areas are added by this test alone, so it creates their directories itself before the
  // run.
  for (const char* area : {"SIX", "TWELVE", "LAST"}) {
    tree.MakeDirectory(std::string("FILES/") + area);
  }
  WriteTicket(tree, "A.TIC", "LAST", "L1.ZIP", "last slot");
  WriteTicket(tree, "B.TIC", "TWELVE", "T1.ZIP", "twelfth slot");
  WriteTicket(tree, "C.TIC", "SIX", "S1.ZIP", "sixth slot");
  WriteTicket(tree, "D.TIC", "TWELVE", "T2.ZIP", "twelfth again");
  WriteTicket(tree, "E.TIC", "HUNDRED", "H1.ZIP", "no slot");
  for (const char* f : {"L1.ZIP", "T1.ZIP", "S1.ZIP", "T2.ZIP", "H1.ZIP"}) {
    tree.Write(std::string("IN/") + f, f);
  }
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/LAST/LAST.bbs"),
            ListingLine("L1.ZIP", "last slot"));
  EXPECT_EQ(tree.Read("FILES/TWELVE/TWELVE.bbs"),
            ListingLine("T1.ZIP", "twelfth slot") +
                ListingLine("T2.ZIP", "twelfth again"));
  EXPECT_EQ(tree.Read("FILES/SIX/SIX.bbs"),
            ListingLine("S1.ZIP", "sixth slot"));
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            kBatchOpening + kMailLine +
                FileCommand("C:\\FILES\\LAST\\LAST.BBS", "990") +
                FileCommand("C:\\FILES\\TWELVE\\TWELVE.BBS", "120") +
                FileCommand("C:\\FILES\\SIX\\SIX.BBS", "60") + kBatchClosing);
  // The ticket of slot 100's tag is of no area.
  EXPECT_EQ(tree.Read("IN/H1.ZIP"), "H1.ZIP");
  EXPECT_TRUE(tree.Exists("IN/E.bad"));
  // Slot 100's Path is deliberately the directory of slot 99: had the slot been accepted, H1.ZIP
  // would have landed here.
  EXPECT_FALSE(tree.Exists("FILES/LAST/H1.ZIP"));
}

// A Path without its final backslash would put the files beside the
// directory, under names that begin with its own: the run refuses it.
TEST(TicketRun, PathWithoutFinalBackslashIsRefused) {
  // Joining the path C:\FILES\UTIL to FOO.ZIP as plain text gives C:\FILES\UTILFOO.ZIP, and the
  // listing would likewise become UTILNEW.bbs. Both names are checked for absence below, and the
  // inbound file must still be in place, so the refusal has to come before any move.
  TempTree tree;
  WriteStandardSetup(tree, "", "Area 3=NEW\r\nPath 3=C:\\FILES\\UTIL\r\n");
  WriteTicket(tree, "A.TIC", "NEW", "FOO.ZIP", "beside");
  tree.Write("IN/FOO.ZIP", "f");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ferrow: Path 3 in ferrow.bbs does not end in \\.\nferrow: Cannot "
            "continue.\nferrow: ferrow.bbs line 10: Path 3 \"C:\\FILES\\UTIL\" "
            "does not end in \\, and a run stops on it: the file names are "
            "joined to it. End it with \\.\n");
  EXPECT_FALSE(tree.Exists("FILES/UTILFOO.ZIP"));
  EXPECT_FALSE(tree.Exists("FILES/UTILNEW.bbs"));
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
}

// The ticket says foo.zip while the directory holds FOO.ZIP. The lookup ignores case as DOS does,
// but the ticket's spelling is what names the moved file and the scan list entry. The ticket
// itself is found under a lower-case extension as well.
TEST(TicketRun, ReceivedFileFoundInAnyCaseAndMovedUnderTheTicketsSpelling) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "a.tic", "UTILS", "foo.zip", "lower case");
  tree.Write("IN/FOO.ZIP", "f");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/UTIL/foo.zip"), "f");
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_FALSE(tree.Exists("IN/a.tic"));
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\foo.zip     \r\n");
}

TEST(TicketRun, UnroutableTicketsAreKeptAsBadAndTheirFilesStay) {
  struct Case {
    const char* name;
    std::string area;
    std::string file;
    std::string note;  // the activity log's extra line after column 22
  };
  // Each row is one reason to set a ticket aside, with the note it must leave in the log. The last
  // row is wrong in both area and file name and expects the area note, which fixes the order of
  // the two checks.
  const Case cases[] = {
      {"unknown area", "NOSUCH", "FOO.ZIP", ": Unknown area NOSUCH"},
      {"blank area", "", "FOO.ZIP", ": Unknown area "},
      {"directory part", "UTILS", "..\\FOO.ZIP", ": Bad file name"},
      {"slash", "UTILS", "../FOO.ZIP", ": Bad file name"},
      {"drive", "UTILS", "C:FOO.ZIP", ": Bad file name"},
      {"wildcard", "UTILS", "*.ZIP", ": Bad file name"},
      {"refused byte", "UTILS", "A+B.ZIP", ": Bad file name"},
      {"dot dot", "UTILS", "..", ": Bad file name"},
      {"blank file", "UTILS", "", ": Bad file name"},
      {"unknown area checked first", "NOSUCH", "..", ": Unknown area NOSUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    WriteTicket(tree, "A.TIC", c.area, c.file, "desc");
    // FOO.ZIP is really present, so a row such as ..\FOO.ZIP would find something to move if the
    // directory part were merely stripped. The file has to stay where it is in each case.
    tree.Write("IN/FOO.ZIP", "f");
    // Occupies the first choice of name, A.bad, so that the run has to fall back to A.b01 instead
    // of overwriting it.
    tree.Write("IN/A.bad", "an older bad ticket");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("IN/A.TIC"));
    // The older set-aside ticket keeps its name; this one takes the next.
    EXPECT_EQ(tree.Read("IN/A.bad"), "an older bad ticket");
    // The set-aside ticket keeps its exact text, so the sysop can still read what was asked for.
    EXPECT_EQ(tree.Read("IN/A.b01"),
              "Area " + c.area + "\r\nFile " + c.file + "\r\nDesc desc\r\n");
    EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
    EXPECT_FALSE(tree.Exists("FOO.ZIP"));
    EXPECT_FALSE(tree.Exists("FILES/FOO.ZIP"));
    // A rejected ticket is still logged with its usual line first, and the note follows it.
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine(c.area, c.file, "desc") +
                  NoteLine(c.file, c.note) + kLogRule);
    // With no file placed there is neither a mail line nor a file command, only the fixed opening
    // and closing.
    EXPECT_EQ(tree.Read("FERROW/fermsg.bat"), kBatchOpening + kBatchClosing);
    EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "");
  }
}

// Two runs over the same tree. A missing file is not a fault of the ticket: the ticket keeps its
// .TIC name, so a later run picks it up, and the run still ends with status 0. The ticket behind
// it must not be held up.
TEST(TicketRun, TicketWaitsUntilItsFileArrives) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "LATE.ZIP", "late file");
  WriteTicket(tree, "B.TIC", "UTILS", "ONTIME.ZIP", "on time");
  tree.Write("IN/ONTIME.ZIP", "o");
  FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  EXPECT_TRUE(tree.Exists("FILES/UTIL/ONTIME.ZIP"));
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "LATE.ZIP", "late file") +
                NoteLine("LATE.ZIP", ": Not found in C:\\IN") +
                LogLine("UTILS", "ONTIME.ZIP", "on time") + kLogRule);
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("ONTIME.ZIP", "on time"));

  tree.Write("IN/LATE.ZIP", "l");
  r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_EQ(tree.Read("FILES/UTIL/LATE.ZIP"), "l");
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("ONTIME.ZIP", "on time") +
                ListingLine("LATE.ZIP", "late file"));
  // Only the second run's file is named here: ONTIME.ZIP from the first run is gone, so the scan
  // list starts afresh with each run, whereas the listing above keeps growing.
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"),
            "C:\\FILES\\UTIL\\LATE.ZIP    \r\n");
}

// A ticket whose own name the name rules refuse cannot be opened or deleted
// by that name: it stays as it is, and the sysop is told once.
TEST(TicketRun, TicketWithARefusedNameStaysAndIsToldOnce) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A+B.TIC", "UTILS", "FOO.ZIP", "refused");
  WriteTicket(tree, "C.TIC", "UTILS", "BAR.ZIP", "placed");
  tree.Write("IN/FOO.ZIP", "f");
  tree.Write("IN/BAR.ZIP", "b");
  const FerrowResult r = RunFerrow(tree);
  // The refused name is reported on the error stream but does not fail the run, and C.TIC after it
  // is still processed.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "ferrow: left C:\\IN\\A+B.TIC untouched: the name rules refuse "
            "its name\n");
  EXPECT_EQ(tree.Read("IN/A+B.TIC"),
            "Area UTILS\r\nFile FOO.ZIP\r\nDesc refused\r\n");
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "f");
  EXPECT_EQ(tree.Read("FILES/UTIL/BAR.ZIP"), "b");
  // The untouched ticket leaves no line in the activity log; the message on the error stream is
  // its only trace.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "BAR.ZIP", "placed") + kLogRule);
}

// Without a record in a run journal, nothing is guessed from what stands in
// the area: a file of the ticket's name there, listed last or not, does not
// make the ticket finished. Its file has not come, so it waits.
TEST(TicketRun, AFileThatOnlyLooksPlacedLeavesItsTicketWaiting) {
  const std::string line = ListingLine("FOO.ZIP", "A file");
  const std::string old = ListingLine("OLD.ZIP", "old");
  struct Case {
    const char* name;
    std::string placedAs;  // the file in C:\FILES\UTIL; empty: a directory
    std::string listing;   // the area's listing; empty: none
  };
  // The rows vary what stands in the area: same name, other case, listing order, no listing, or a
  // directory. The expected outcome is the same for each, which is why the checks below do not
  // depend on the row, except for the listing where one exists.
  const Case cases[] = {
      {"placed and listed last", "FOO.ZIP", old + line},
      {"placed in another case", "foo.zip", line},
      {"listed, but not last", "FOO.ZIP", line + old},
      {"placed, without a listing", "FOO.ZIP", ""},
      {"a directory of its name", "", old + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    // FOO.ZIP is deliberately not written to the inbound directory; only the copy in the area
    // exists.
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "A file");
    if (c.placedAs.empty()) {
      tree.MakeDirectory("FILES/UTIL/FOO.ZIP");
    } else {
      tree.Write("FILES/UTIL/" + c.placedAs, "foo");
    }
    if (!c.listing.empty()) tree.Write("FILES/UTIL/UTILS.bbs", c.listing);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    if (!c.listing.empty()) {
      // The listing must come through byte for byte, with no second line for FOO.ZIP.
      EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"), c.listing);
    }
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(tree.Exists("IN/A.TIC"));
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine("UTILS", "FOO.ZIP", "A file") +
                  NoteLine("FOO.ZIP", ": Not found in C:\\IN") + kLogRule);
    EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "");
    EXPECT_EQ(tree.Read("FERROW/fermsg.bat"), kBatchOpening + kBatchClosing);
    EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  }
}

// An area may lie on another drive than the inbound directory: its files
// are moved there as across mounts.
TEST(TicketRun, AreaOnAnotherDriveTakesItsFiles) {
  TempTree tree;
  tree.MakeDirectory("OTHER");
  // The path is the root of D:, which already ends in a backslash and so passes the check on Path.
  // FERROW_DRIVE_D below maps that drive to the OTHER directory, so D:\FOO.ZIP is read back as
  // OTHER/FOO.ZIP.
  WriteStandardSetup(tree, "", "Area 3=FAR\r\nPath 3=D:\\\r\n");
  WriteTicket(tree, "A.TIC", "FAR", "FOO.ZIP", "far");
  tree.Write("IN/FOO.ZIP", "f");
  FerrowOptions options;
  options.environment = "FERROW_DRIVE_D=" + tree.Path("OTHER");
  const FerrowResult r = RunFerrow(tree, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(tree.Exists("IN/A.TIC"));
  EXPECT_FALSE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_EQ(tree.Read("OTHER/FOO.ZIP"), "f");
  EXPECT_EQ(tree.Read("OTHER/FAR.bbs"), ListingLine("FOO.ZIP", "far"));
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "D:\\FOO.ZIP     \r\n");
}

TEST(TicketRun, NothingToDoLeavesTheStartOfEveryOutput) {
  TempTree tree;
  WriteStandardSetup(tree);
  // Neither a directory nor a hidden file counts as a ticket.
  tree.MakeDirectory("IN/DIR.TIC");
  tree.Write("IN/.HIDDEN.TIC", "Area UTILS\r\nFile FOO.ZIP\r\n");
  // The file named by the hidden ticket is present, so taking that ticket by mistake would visibly
  // move it.
  tree.Write("IN/FOO.ZIP", "f");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  // The closing rule is absent: it is written only when a run has logged a ticket.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), kLogStart);
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"), kBatchOpening + kBatchClosing);
  EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "");
  // Nothing is announced: no message, and no mail line in the batch.
  EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));
  EXPECT_TRUE(tree.Exists("IN/.HIDDEN.TIC"));
  EXPECT_TRUE(tree.Exists("IN/FOO.ZIP"));
  EXPECT_EQ(r.err, "") << "no packer runs";
}

TEST(TicketRun, InboundOnAnotherDriveIsNotSearched) {
  TempTree tree;
  tree.MakeDirectory("OTHER/IN");
  // Changing into D:\IN changes D:'s directory only; the search stays on the
  // current drive, in the start directory, which holds no ticket.
  WriteStandardSetup(tree, "INBOUND=D:\\IN\r\n");
  tree.Write("OTHER/IN/A.TIC", "Area UTILS\r\nFile FOO.ZIP\r\n");
  tree.Write("OTHER/IN/FOO.ZIP", "f");
  FerrowOptions options;
  options.environment = "FERROW_DRIVE_D=" + tree.Path("OTHER");
  const FerrowResult r = RunFerrow(tree, options);
  EXPECT_EQ(r.status, 0) << r.err;
  // The ticket and its file are complete and routable, so it is only the place of the search that
  // keeps them from being handled.
  EXPECT_TRUE(tree.Exists("OTHER/IN/A.TIC"));
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), kLogStart);
}

// The expected log and listing are built in the same loop as the tickets, in rising number, and
// then compared whole, so a lost, repeated or misplaced ticket shows up.
TEST(TicketRun, ElevenTicketsAreAllHandledInNameOrder) {
  TempTree tree;
  WriteStandardSetup(tree);
  std::string log = kLogStart;
  std::string listing;
  for (int i = 1; i <= 11; ++i) {
    char name[16];
    // The zero padding makes name order equal to number order: unpadded, T10 would sort before T2
    // and the expected text would no longer match.
    std::snprintf(name, sizeof name, "T%02d.ZIP", i);
    char ticket[16];
    std::snprintf(ticket, sizeof ticket, "T%02d.TIC", i);
    WriteTicket(tree, ticket, "GAMES", name, "game");
    tree.Write(std::string("IN/") + name, name);
    log += LogLine("GAMES", name, "game");
    listing += ListingLine(name, "game");
  }
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), log + kLogRule);
  EXPECT_EQ(tree.Read("FILES/GAMES/GAMES.bbs"), listing);
}

// A complete ticket is handled first, so values left over from it would be there to leak into the
// next one.
TEST(TicketRun, TicketWithoutSomeLinesTakesNothingFromTheTicketBefore) {
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "first");
  tree.Write("IN/B.TIC", "Area GAMES\r\n");  // no File and no Desc line
  tree.Write("IN/FOO.ZIP", "f");
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(tree.Exists("IN/B.bad"));
  // Had anything carried over, the second line would show FOO.ZIP and "first". Instead both fields
  // are empty, and the empty file name is refused like any other bad name, which sets the ticket
  // aside as B.bad.
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "FOO.ZIP", "first") +
                LogLine("GAMES", "", "") + NoteLine("", ": Bad file name") +
                kLogRule);
}

}  // namespace
}  // namespace ferrow
