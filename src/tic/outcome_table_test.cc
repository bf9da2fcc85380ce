#include "tic/outcome_table.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

constexpr TicketOutcome kLastOutcome = TicketOutcome::kAreaNotUsable;

TEST(OutcomeTable, EveryOutcomeHasItsOwnRow) {
  for (int at = static_cast<int>(TicketOutcome::kPlaced);
       at <= static_cast<int>(kLastOutcome); ++at) {
    const auto outcome = static_cast<TicketOutcome>(at);
    SCOPED_TRACE(at);
    const OutcomeRow& row = OutcomeRowOf(outcome);
    EXPECT_EQ(row.outcome, outcome);
    // A ticket that waits or is set aside has a note in the log that says
    // why, and a set-aside one tells the sysop where it went.
    if (row.fate == TicketFate::kWaits || row.fate == TicketFate::kSetAside) {
      EXPECT_NE(row.logNote, nullptr);
    }
    if (row.fate == TicketFate::kSetAside) {
      EXPECT_NE(row.notice, nullptr);
    }
    // A ticket that stays where it is says so in the log and to the sysop.
    if (row.fate == TicketFate::kStays) {
      EXPECT_NE(row.logNote, nullptr);
      EXPECT_NE(row.notice, nullptr);
    }
    // What a healthy run does, placing files and waiting for those that
    // are still coming, is told only when asked for (-v); a ticket set aside,
    // left where it is or waiting for its area is always told.
    const bool placed =
        row.fate == TicketFate::kPlaced || row.fate == TicketFate::kFinished;
    const bool stillComing = outcome == TicketOutcome::kStillBeingWritten ||
                             outcome == TicketOutcome::kNameTaken ||
                             outcome == TicketOutcome::kStillArriving;
    EXPECT_EQ(row.verboseOnly, placed || stillComing);
    if (placed || stillComing) {
      EXPECT_NE(row.notice, nullptr);
    }
  }
  EXPECT_ANY_THROW(OutcomeRowOf(TicketOutcome::kNone));
}

// The words a sysop reads on the standard error, built from what the
// ticket's steps found.
TEST(OutcomeTable, NoticesSayWhatBecameOfTheTicketAndWhy) {
  struct Case {
    const char* name;
    TicketOutcome outcome;
    std::string area;
    std::string file;
    bool oldFile;
    std::string notice;
  } const cases[] = {
      {"no area tag", TicketOutcome::kUnknownArea, "", "A.ZIP", false,
       "set aside C:\\IN\\A.TIC as A.bad: no area tag"},
      {"unknown area", TicketOutcome::kUnknownArea, "NET", "A.ZIP", false,
       "set aside C:\\IN\\A.TIC as A.bad: unknown area NET"},
      {"long area", TicketOutcome::kUnknownArea, "HAMRADIO_SW", "A.ZIP", false,
       "set aside C:\\IN\\A.TIC as A.bad: unknown area HAMRADIO_SW (longer "
       "than 8 characters)"},
      {"no file name", TicketOutcome::kBadFileName, "NET", "", false,
       "set aside C:\\IN\\A.TIC as A.bad: no file name"},
      {"a ticket's name", TicketOutcome::kBadFileName, "NET", "B.TIC", false,
       "set aside C:\\IN\\A.TIC as A.bad: bad file name B.TIC (a ticket's "
       "name)"},
      {"a device's name", TicketOutcome::kBadFileName, "NET", "Con.zip", false,
       "set aside C:\\IN\\A.TIC as A.bad: bad file name Con.zip (a DOS device "
       "name)"},
      {"placed in the run", TicketOutcome::kDuplicate, "NET", "A.ZIP", false,
       "set aside C:\\IN\\A.TIC as A.bad: duplicate: A.ZIP is placed "
       "already"},
      {"same as the old file", TicketOutcome::kDuplicate, "NET", "A.ZIP", true,
       "set aside C:\\IN\\A.TIC as A.bad: duplicate of C:\\FILES\\A.ZIP (the "
       "same size and CRC)"},
      {"exists", TicketOutcome::kExistsInArea, "NET", "A.ZIP", true,
       "set aside C:\\IN\\A.TIC as A.bad: C:\\FILES\\A.ZIP exists already"},
      {"placed", TicketOutcome::kPlaced, "NET", "A.ZIP", false,
       "placed C:\\FILES\\A.ZIP"},
      {"replaced", TicketOutcome::kReplaced, "NET", "A.ZIP", true,
       "replaced C:\\FILES\\A.ZIP"},
      {"still being written", TicketOutcome::kStillBeingWritten, "NET", "A.ZIP",
       false,
       "cannot move A.ZIP: still being written; its ticket waits for a later "
       "run"},
      {"not received", TicketOutcome::kNotReceived, "NET", "A.ZIP", false,
       "set aside C:\\IN\\A.TIC as A.bad: its file A.ZIP not received in 3 "
       "days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TicRecord tic;
    tic.areaValue = c.area;
    tic.areaTag.Store(c.area);
    tic.fileValue = c.file;
    tic.fileName.Store(c.file);
    DosPath listed;
    RouteTarget target;
    TicketContext ticket(listed, tic, target);
    ticket.ticketPath = "C:\\IN\\A.TIC";
    ticket.setAsideName = "A.bad";
    ticket.detail = "cannot move A.ZIP: still being written";
    ticket.areaFile.name = "C:\\FILES\\A.ZIP";
    ticket.waitDays = 3;
    ticket.areaFile.exists = c.oldFile;
    EXPECT_EQ(OutcomeRowOf(c.outcome).notice(ticket), c.notice);
  }
}

// A received file shorter than its ticket's size waits for the rest, and
// the notice tells how much of it has come.
TEST(OutcomeTable, AFileShorterThanItsSizeWaitsAsStillArriving) {
  const OutcomeRow& row = OutcomeRowOf(TicketOutcome::kStillArriving);
  EXPECT_EQ(row.fate, TicketFate::kWaits);
  EXPECT_FALSE(row.shownMissing);
  TicRecord tic;
  tic.sizeClaim = 10;
  DosPath listed;
  RouteTarget target;
  TicketContext ticket(listed, tic, target);
  ticket.received = ReceivedFile{};
  ticket.received->path.name = "A.ZIP";
  ticket.received->path.hostPath = "/in/A.ZIP";
  ticket.received->check.size = 3;
  EXPECT_EQ(row.logNote(ticket), ": Still arriving");
  EXPECT_EQ(row.notice(ticket),
            "cannot place A.ZIP (/in/A.ZIP): still arriving (3 of 10 bytes); "
            "its ticket waits for a later run");
}

// A ticket whose area cannot be used waits with the reason; the sysop is
// told once for the area, by its first ticket, which carries the failure's
// detail, and the area's later tickets say nothing more.
TEST(OutcomeTable, AnUnusableAreaWaitsAndIsToldOnce) {
  const OutcomeRow& row = OutcomeRowOf(TicketOutcome::kAreaNotUsable);
  EXPECT_EQ(row.fate, TicketFate::kWaits);
  EXPECT_FALSE(row.verboseOnly);
  TicRecord tic;
  tic.areaTag.Store("UTILS");
  DosPath listed;
  RouteTarget target;
  TicketContext ticket(listed, tic, target);
  ticket.areaProblem = "Read-only file system";
  EXPECT_EQ(row.logNote(ticket), ": Area not usable: Read-only file system");
  EXPECT_EQ(row.notice(ticket), "") << "a later ticket of the area";
  ticket.detail =
      "cannot open C:\\FILES\\UTILS.bbs (/f/UTILS.bbs): "
      "Read-only file system";
  EXPECT_EQ(row.notice(ticket),
            "area UTILS is not usable: cannot open C:\\FILES\\UTILS.bbs "
            "(/f/UTILS.bbs): Read-only file system; its tickets wait for a "
            "later run");
}

// A ticket whose set-aside names are all taken stays where it is; its note
// and notice say so, and the notice keeps the reason it was to be set aside
// for, whichever outcome that was.
TEST(OutcomeTable, ATicketWithoutAFreeSetAsideNameStaysAndSaysWhy) {
  struct Case {
    const char* name;
    TicketOutcome setAsideFor;
    std::string reason;
  } const cases[] = {
      {"unknown area", TicketOutcome::kUnknownArea, "unknown area NET"},
      {"bad file name", TicketOutcome::kBadFileName,
       "bad file name NUL (a DOS device name)"},
      {"exists", TicketOutcome::kExistsInArea, "C:\\FILES\\NUL exists already"},
  };
  const OutcomeRow& row = OutcomeRowOf(TicketOutcome::kSetAsideNamesTaken);
  EXPECT_EQ(row.fate, TicketFate::kStays);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TicRecord tic;
    tic.areaValue = "NET";
    tic.fileValue = "NUL";
    tic.fileName.Store("NUL");
    DosPath listed;
    listed.finalPart = "EVIL.TIC";
    RouteTarget target;
    TicketContext ticket(listed, tic, target);
    ticket.ticketPath = "C:\\IN\\EVIL.TIC";
    ticket.areaFile.name = "C:\\FILES\\NUL";
    ticket.setAsideFor = c.setAsideFor;
    EXPECT_EQ(row.logNote(ticket), ": Set-aside names all taken");
    EXPECT_EQ(row.notice(ticket),
              "left C:\\IN\\EVIL.TIC where it is: EVIL.bad and EVIL.b01 to "
              "EVIL.b99 are all taken; it was to be set aside: " +
                  c.reason);
  }
}

// A ticket refused for its sender is named by the sender's address as the
// ticket writes it; neither the log note nor the notice shows a password.
TEST(OutcomeTable, LinkOutcomesNameTheSenderAndNeverThePassword) {
  struct Case {
    const char* name;
    TicketOutcome outcome;
    std::string from, to;
    std::string note, notice;
  } const cases[] = {
      {"no From line", TicketOutcome::kNoFromLine, "", "", ": No From line",
       "set aside C:\\IN\\A.TIC as A.bad: no From line"},
      {"unknown link", TicketOutcome::kUnknownLink, "2:250/07@fido Sysop", "",
       ": Unknown link 2:250/07@fido",
       "set aside C:\\IN\\A.TIC as A.bad: unknown link 2:250/07@fido"},
      {"no password", TicketOutcome::kNoPassword, "2:250/1", "",
       ": No password from 2:250/1",
       "set aside C:\\IN\\A.TIC as A.bad: no password from 2:250/1"},
      {"wrong password", TicketOutcome::kWrongPassword, "2:250/1", "",
       ": Wrong password from 2:250/1",
       "set aside C:\\IN\\A.TIC as A.bad: wrong password from 2:250/1"},
      {"not for this system", TicketOutcome::kNotForThisSystem, "2:250/1",
       "2:250/9", ": Not for this system",
       "set aside C:\\IN\\A.TIC as A.bad: not for this system (To "
       "2:250/9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TicRecord tic;
    tic.from = c.from;
    tic.to = c.to;
    tic.password = "Hush";
    DosPath listed;
    RouteTarget target;
    TicketContext ticket(listed, tic, target);
    ticket.ticketPath = "C:\\IN\\A.TIC";
    ticket.setAsideName = "A.bad";
    const OutcomeRow& row = OutcomeRowOf(c.outcome);
    EXPECT_EQ(row.fate, TicketFate::kSetAside);
    EXPECT_EQ(row.logNote(ticket), c.note);
    EXPECT_EQ(row.notice(ticket), c.notice);
  }
}

}  // namespace
}  // namespace ferrow
