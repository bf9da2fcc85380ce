/*
 * Compares the activity log's exact bytes, line ends included. The start line goes through
 * Channels to a real file, because creating it, keeping earlier runs and overwriting the
 * end-of-text mark show only there; the ticket line, the notes and the rule go to a string in
 * memory. For those, Ticket builds the record, the tested function writes it, and Written closes
 * the log before the string is compared. The notes take their wording from the outcome table, so a
 * changed text there fails here too.
 */
#include "outputs/activity_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "text/fixed_field.h"
#include "tic/outcome_table.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

// The fixed clock's 2024, 3, 7, 14, 5, 9 as the log writes it: month, day and two-digit year, then
// the time, with single digits filled up by a zero.
const std::string kStartLine = "03-07-24  14:05:09\r\n";

// Tag and name are stored twice: in the field, which cuts them to its width, and whole in the
// value. HAMRADIO_SW becomes HAMRADIO in areaTag and keeps its 11 characters in areaValue.
TicRecord Ticket(const char* tag, const char* fileName,
                 const std::string& description) {
  TicRecord tic;
  tic.areaTag.Store(tag);
  tic.areaValue = tag;
  tic.fileName.Store(fileName);
  tic.fileValue = fileName;
  tic.description.Store(description);
  return tic;
}

// The bytes written to a channel over memory, once it is closed.
std::string Written(BufferedOutput& log, const std::string& bytes) {
  // bytes refers to the string under the log, so the copy returned after the close also holds what
  // the close still had to write out.
  log.Close();
  return bytes;
}

TEST(ActivityLog, StartLineIsAppended) {
  const FixedClock clock(ClockReading{2024, 3, 7, 14, 5, 9, 0});
  FixedField report(30);
  report.Store("ferrow.log");
  TempTree tree;
  struct Case {
    const char* name;
    const char* before;  // nullptr: no log yet
    std::string after;
  } const cases[] = {
      {"missing log is created", nullptr, kStartLine},
      {"earlier runs are kept", "01-02-24  08:00:00\r\n",
       "01-02-24  08:00:00\r\n" + kStartLine},
      {"end-of-text mark is overwritten", "01-02-24  08:00:00\r\n\x1A",
       "01-02-24  08:00:00\r\n" + kStartLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case without a log has to stay first: the cases share one tree, and from the end of the
    // first pass a ferrow.log exists in it.
    if (c.before != nullptr) tree.Write("ferrow.log", c.before);
    Channels channels{tree.files()};
    WriteLogStart(channels, report, clock);
    EXPECT_TRUE(channels.IsOpen(kActivityLogChannel));
    // Closed before the file is read, so that a start line still held in the buffer is in it.
    channels.Close(kActivityLogChannel);
    EXPECT_EQ(tree.Read("ferrow.log"), c.after);
    tree.Write("ferrow.log", "");
  }
}

TEST(ActivityLog, TicketLineHas79Characters) {
  const std::string kept =
      "A weekly nodelist of the whole zone, compiled by the ZC";
  // Guards the sample itself: at any other length the first case would no longer cut exactly where
  // " (v2)" begins.
  ASSERT_EQ(kept.size(), 55u);
  struct Case {
    const char* name;
    const char* tag;
    const char* fileName;
    std::string description;
    std::string line;
  } const cases[] = {
      {"long description cut after 55", "UTILITY", "NODELIST.Z24",
       kept + " (v2)", "UTILITY   NODELIST.Z24: " + kept},
      {"short description filled", "NET", "FOO.ZIP", "Ten chars.",
       "NET       FOO.ZIP     : Ten chars." + std::string(45, ' ')},
      {"full tag", "EIGHTTAG", "a.txt", "",
       "EIGHTTAG  a.txt       : " + std::string(55, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    SharedAppend log = MemoryAppend(bytes);
    WriteLogLine(log, Ticket(c.tag, c.fileName, c.description));
    const std::string lines = Written(log, bytes);
    EXPECT_EQ(lines, c.line + "\r\n");
    // 79 is 8 for the tag, 2 blanks, 12 for the name, 2 for the colon and its blank, and 55 of
    // description; the other 2 are CR LF.
    EXPECT_EQ(lines.size(), 79u + 2u);
  }
}

// The note of an outcome, as its row of the outcome table words it.
void WriteOutcomeNote(BufferedOutput& log, TicRecord& tic,
                      TicketOutcome outcome, std::string_view inbound = {}) {
  // listed and target stay as constructed, since the notes expected here quote nothing from them:
  // kNotFound quotes inbound, and kUnknownArea the ticket's tag.
  DosPath listed;
  RouteTarget target;
  TicketContext ticket(listed, tic, target);
  ticket.inbound = inbound;
  WriteFileNote(log, tic, OutcomeRowOf(outcome).logNote(ticket));
}

TEST(ActivityLog, NotesStandUnderTheFileName) {
  struct Case {
    const char* name;
    TicketOutcome outcome;
    std::string note;
  } const cases[] = {
      {"not found", TicketOutcome::kNotFound,
       std::string(10, ' ') + "FOO.ZIP     : Not found in C:\\FIDO\\IN\\"},
      {"unknown area", TicketOutcome::kUnknownArea,
       std::string(10, ' ') + "FOO.ZIP     : Unknown area NET"},
      {"bad file name", TicketOutcome::kBadFileName,
       std::string(10, ' ') + "FOO.ZIP     : Bad file name"},
      {"not a regular file", TicketOutcome::kNotRegularFile,
       std::string(10, ' ') + "FOO.ZIP     : Not a regular file"},
      {"bad size", TicketOutcome::kBadSize,
       std::string(10, ' ') + "FOO.ZIP     : Bad size"},
      {"bad CRC", TicketOutcome::kBadCrc,
       std::string(10, ' ') + "FOO.ZIP     : Bad CRC"},
      {"replaced", TicketOutcome::kReplaced,
       std::string(10, ' ') + "FOO.ZIP     : Replaced"},
      {"still being written", TicketOutcome::kStillBeingWritten,
       std::string(10, ' ') + "FOO.ZIP     : Still being written"},
      {"name taken", TicketOutcome::kNameTaken,
       std::string(10, ' ') + "FOO.ZIP     : Name taken meanwhile"},
      {"changed while checked", TicketOutcome::kChangedWhileChecked,
       std::string(10, ' ') + "FOO.ZIP     : Changed while checked"},
      {"duplicate", TicketOutcome::kDuplicate,
       std::string(10, ' ') + "FOO.ZIP     : Duplicate"},
      {"exists", TicketOutcome::kExistsInArea,
       std::string(10, ' ') + "FOO.ZIP     : File exists in area"},
  };
  TicRecord tic = Ticket("NET", "FOO.ZIP", "Useful tools");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    SharedAppend log = MemoryAppend(bytes);
    // The ticket line ends with CR LF, so the note's move to column 11 starts on an empty line and
    // gives the 10 blanks each expected note begins with.
    WriteLogLine(log, tic);
    WriteOutcomeNote(log, tic, c.outcome, "C:\\FIDO\\IN\\");
    const std::string lines = Written(log, bytes);
    // "Useful tools" has 12 characters, so 43 blanks fill the description to 55.
    const std::string ticketLine =
        "NET       FOO.ZIP     : Useful tools" + std::string(43, ' ') + "\r\n";
    EXPECT_EQ(lines, ticketLine + c.note + "\r\n");
    // Columns 11 to 22 of both lines hold the padded file name.
    EXPECT_EQ(lines.substr(ticketLine.size() + 10, 12), lines.substr(10, 12));
  }
}

TEST(ActivityLog, ValuesLongerThanTheirFields) {
  // The ticket line shows the fields cut; the unknown-area note shows the
  // whole tag, so that two tags alike in their first 8 can be told apart.
  TicRecord tic = Ticket("HAMRADIO_SW", "freedos-1.3-lite.zip", "FreeDOS");
  std::string bytes;
  SharedAppend log = MemoryAppend(bytes);
  WriteLogLine(log, tic);
  // No inbound directory is passed, as neither of these two notes quotes it. Both still show the
  // file name cut to 12 characters, freedos-1.3-, even where the tag appears whole.
  WriteOutcomeNote(log, tic, TicketOutcome::kUnknownArea);
  WriteOutcomeNote(log, tic, TicketOutcome::kBadFileName);
  EXPECT_EQ(Written(log, bytes),
            "HAMRADIO  freedos-1.3-: FreeDOS" + std::string(48, ' ') + "\r\n" +
                std::string(10, ' ') +
                "freedos-1.3-: Unknown area HAMRADIO_SW\r\n" +
                std::string(10, ' ') + "freedos-1.3-: Bad file name\r\n");
}

TEST(ActivityLog, RuleIsEightyHorizontalLines) {
  std::string bytes;
  SharedAppend log = MemoryAppend(bytes);
  WriteLogRule(log);
  // C4 is 196, the horizontal line of code page 437. The rule is 80 wide, one more than a ticket
  // line.
  EXPECT_EQ(Written(log, bytes), std::string(80, '\xC4') + "\r\n");
}

}  // namespace
}  // namespace ferrow
