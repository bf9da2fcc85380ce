#include "tic/run_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow {
namespace {

const std::string kFirst = "Ferrow run journal 2\r\n";

JournalRecord Record(const std::string& ticket, int slot,
                     const std::string& file, const std::string& description) {
  JournalRecord record;
  record.ticketName = ticket;
  record.slot = slot;
  record.placedName = "C:\\FILES\\UTIL\\" + file;
  record.listingOffset = 146;
  record.target.comment.Store("Utilities");
  record.target.fileArea.Store("12");
  record.target.path.Store("C:\\FILES\\UTIL\\");
  record.target.listingName = "C:\\FILES\\UTIL\\UTILS.bbs";
  record.tic.fileName.Store(file);
  record.tic.description.Store(description);
  return record;
}

// A record's line as the README shows it: its fields joined by tabs.
const std::string kFooLine =
    "A.TIC\t1\tC:\\FILES\\UTIL\\FOO.ZIP\t146\tUtilities\t12\tC:"
    "\\FILES\\UTIL\\\t"
    "C:\\FILES\\UTIL\\UTILS.bbs\tFOO.ZIP\tA file\r\n";

void ExpectSameRecord(const JournalRecord& got, const JournalRecord& want) {
  EXPECT_EQ(got.ticketName, want.ticketName);
  EXPECT_EQ(got.slot, want.slot);
  EXPECT_EQ(got.placedName, want.placedName);
  EXPECT_EQ(got.listingOffset, want.listingOffset);
  EXPECT_EQ(got.target.comment.Padded(), want.target.comment.Padded());
  EXPECT_EQ(got.target.fileArea.Padded(), want.target.fileArea.Padded());
  EXPECT_EQ(got.target.path.Padded(), want.target.path.Padded());
  EXPECT_EQ(got.target.listingName, want.target.listingName);
  EXPECT_EQ(got.tic.fileName.Padded(), want.tic.fileName.Padded());
  EXPECT_EQ(got.tic.description.Padded(), want.tic.description.Padded());
}

TEST(JournalLine, HoldsTheFieldsJoinedByTabs) {
  EXPECT_EQ(JournalLine(Record("A.TIC", 1, "FOO.ZIP", "A file")), kFooLine);
}

// The separator once went in only after a line that held something, so an
// empty first field took the second's place and the line had nine fields.
TEST(JournalLine, KeepsTheTabAfterAnEmptyFirstField) {
  EXPECT_EQ(JournalLine(Record("", 1, "FOO.ZIP", "A file")),
            kFooLine.substr(std::string("A.TIC").size()));
}

// Every byte a field may hold comes back as it was; those that would end a
// field or a line, or end the text of a file, are escaped.
TEST(JournalLine, IsReadBackAsTheSameRecord) {
  struct Case {
    const char* name;
    JournalRecord record;
    const char* escaped;  // what the line holds for the description
  };
  const std::string wide(60, 'W');
  const Case cases[] = {
      {"plain", Record("A.TIC", 1, "FOO.ZIP", "A file"), "A file"},
      {"a tab, a percent sign and a Ctrl-Z",
       Record("A.TIC", 2, "FOO.ZIP", "50%\tof\x1A"), "50%25%09of%1A"},
      {"line ends and DEL", Record("A.TIC", 3, "FOO.ZIP", "a\r\nb\x7F"),
       "a%0D%0Ab%7F"},
      {"code page 437 bytes", Record("A.TIC", 4, "FOO.ZIP", "\xB0\xDB\xE3"),
       "\xB0\xDB\xE3"},
      {"fields at their widths",
       Record("ABCDEFGH.TIC", 5, "ABCDEFGH.ZIP", wide), wide.c_str()},
      {"a description of blanks", Record("A.TIC", 1, "FOO.ZIP", "   "), ""},
      {"slot 99", Record("A.TIC", 99, "FOO.ZIP", "A file"), "A file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = JournalLine(c.record);
    EXPECT_NE(line.find(std::string("\t") + c.escaped + "\r\n"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find('\x1A'), std::string::npos);
    EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 2);
    const JournalReading reading = ReadJournal(kFirst + line);
    EXPECT_EQ(reading.problem, JournalProblem::kNone);
    ASSERT_EQ(reading.records.size(), 1u);
    ExpectSameRecord(reading.records[0], c.record);
  }
}

// The ticket name's field as a line holds it: each byte below 0x20, DEL and
// "%" as "%" and two hex digits, every other byte as it is.
std::string EscapedByByte(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      escaped += {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// An escaped byte is escaped wherever it stands among plain bytes, and the
// bytes around it go in unchanged.
// A replacement's intent and a ticket's log bytes have lines of their own
// kind, which start with an empty field (a placed file's never does), and
// come back as they were written.
TEST(JournalLine, WritesAndReadsBackEachKind) {
  JournalRecord replacing = Record("A.TIC", 1, "FOO.ZIP", "A file");
  replacing.kind = JournalKind::kReplacing;
  replacing.listingOffset = 0;
  replacing.oldDevice = 2049;
  replacing.oldInode = 18446744073709551615u;  // 20 digits
  replacing.receivedName = "FOO.ZIP";
  JournalRecord logged;
  logged.kind = JournalKind::kLogged;
  logged.ticketName = "A.TIC";
  logged.listingOffset = 4096;
  logged.logBytes = "UTILS     FOO.ZIP     : A file\r\n%";
  struct Case {
    const char* name;
    JournalRecord record;
    std::string line;
  };
  const Case cases[] = {
      {"a replacement about to be made", replacing,
       "\treplacing\tA.TIC\t1\tC:\\FILES\\UTIL\\FOO.ZIP\t0\tUtilities\t12\t"
       "C:\\FILES\\UTIL\\\tC:\\FILES\\UTIL\\UTILS.bbs\tFOO.ZIP\tA file\t2049\t"
       "18446744073709551615\tFOO.ZIP\r\n"},
      {"a ticket's log bytes", logged,
       "\tlogged\tA.TIC\t4096\tUTILS     FOO.ZIP     : A file%0D%0A%25\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JournalLine(c.record), c.line);
    const JournalReading reading = ReadJournal(kFirst + kFooLine + c.line);
    ASSERT_EQ(reading.problem, JournalProblem::kNone);
    ASSERT_EQ(reading.records.size(), 2u);
    EXPECT_EQ(reading.records[0].kind, JournalKind::kPlaced);
    const JournalRecord& got = reading.records[1];
    EXPECT_EQ(got.kind, c.record.kind);
    EXPECT_EQ(got.ticketName, c.record.ticketName);
    EXPECT_EQ(got.listingOffset, c.record.listingOffset);
    EXPECT_EQ(got.oldDevice, c.record.oldDevice);
    EXPECT_EQ(got.oldInode, c.record.oldInode);
    EXPECT_EQ(got.logBytes, c.record.logBytes);
    EXPECT_EQ(got.receivedName, c.record.receivedName);
    if (c.record.kind == JournalKind::kReplacing) {
      ExpectSameRecord(got, c.record);
    }
  }
}

TEST(JournalLine, EscapesEachByteWhereverItStandsInARun) {
  struct Case {
    const char* name;
    std::string value;
    const char* field;
  };
  const Case cases[] = {
      {"a percent sign between runs", "ABCDEFGH%IJKLMNOP",
       "ABCDEFGH%25IJKLMNOP"},
      {"DEL last of eight", "ABCDEFG", "ABCDEFG%7F"},
      {"the bytes just below and above the blank", " !", "%1F !"},
      {"bytes from 0x80 on, eight of them", " ¥¿àþÿ",
       " ¥¿àþÿ"},
      {"escapes only", "%%\t\r\n\x1A", "%25%25%09%0D%0A%1A"},
      {"a NUL after nine plain bytes", std::string("ABCDEFGHI\0J", 11),
       "ABCDEFGHI%00J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line =
        JournalLine(Record(c.value, 1, "FOO.ZIP", "A file"));
    EXPECT_EQ(line.substr(0, line.find('\t')), c.field);
  }
  // Every byte at every place of a run of seventeen.
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < 17; ++at) {
      std::string value = "abcdefghijklmnopq";
      value[at] = static_cast<char>(byte);
      SCOPED_TRACE(testing::Message() << "byte " << byte << " at " << at);
      const JournalRecord record = Record(value, 1, "FOO.ZIP", "A file");
      const std::string line = JournalLine(record);
      ASSERT_EQ(line.substr(0, line.find('\t')), EscapedByByte(value));
      const JournalReading reading = ReadJournal(kFirst + line);
      ASSERT_EQ(reading.records.size(), 1u);
      EXPECT_EQ(reading.records[0].ticketName, value);
    }
  }
}

// A kept buffer that already holds bytes gets the record's line after them.
TEST(AppendJournalLine, AddsTheLineAfterWhatTheBufferHolds) {
  const JournalRecord record = Record("A.TIC", 1, "FOO.ZIP", "A file");
  std::string buffer = "held";
  AppendJournalLine(buffer, record);
  EXPECT_EQ(buffer, "held" + kFooLine);
}

TEST(ReadJournal, TakesCompleteRecordsAndIgnoresACutLastOne) {
  const std::string bar =
      JournalLine(Record("B.TIC", 2, "BAR.ZIP", "Another file"));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> tickets;  // of the records taken
    std::size_t completeLength;
    bool cut;
  };
  const Case cases[] = {
      {"empty", "", {}, 0, false},
      {"the first line alone", kFirst, {}, kFirst.size(), false},
      {"the first line cut", kFirst.substr(0, 10), {}, 0, true},
      {"the first line without its LF",
       kFirst.substr(0, kFirst.size() - 1),
       {},
       0,
       true},
      {"two records",
       kFirst + kFooLine + bar,
       {"A.TIC", "B.TIC"},
       kFirst.size() + kFooLine.size() + bar.size(),
       false},
      {"a cut second record",
       kFirst + kFooLine + bar.substr(0, 20),
       {"A.TIC"},
       kFirst.size() + kFooLine.size(),
       true},
      {"a second record without its LF",
       kFirst + kFooLine + bar.substr(0, bar.size() - 1),
       {"A.TIC"},
       kFirst.size() + kFooLine.size(),
       true},
      {"a second record without its line end",
       kFirst + kFooLine + bar.substr(0, bar.size() - 2),
       {"A.TIC"},
       kFirst.size() + kFooLine.size(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalReading reading = ReadJournal(c.bytes);
    EXPECT_EQ(reading.problem, JournalProblem::kNone);
    std::vector<std::string> tickets;
    for (const JournalRecord& record : reading.records) {
      tickets.push_back(record.ticketName);
    }
    EXPECT_EQ(tickets, c.tickets);
    EXPECT_EQ(reading.completeLength, c.completeLength);
    EXPECT_EQ(reading.cutRecord, c.cut);
  }
}

// Anything but a cut last record makes a journal unusable: the run must not
// guess at what it held.
TEST(ReadJournal, FindsWhatMakesAJournalUnusable) {
  // kFooLine with one field replaced.
  auto withField = [](int index, const std::string& value) {
    std::string line = kFooLine.substr(0, kFooLine.size() - 2);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = line.find('\t', start) + 1;
    const std::size_t end = line.find('\t', start);
    line.replace(start, end == std::string::npos ? end : end - start, value);
    return line + "\r\n";
  };
  struct Case {
    const char* name;
    std::string bytes;
    JournalProblem problem;
    long line;
  };
  const Case cases[] = {
      {"another version", "Ferrow run journal 3\r\n" + kFooLine,
       JournalProblem::kOtherVersion, 1},
      {"another file", "@echo off\r\n", JournalProblem::kNotAJournal, 1},
      {"a first line with LF alone", "Ferrow run journal 1\n" + kFooLine,
       JournalProblem::kNotAJournal, 1},
      {"a record of nine fields",
       kFirst + "A.TIC\t1\tC:\\F\t0\tc\t1\tp\tl\tF\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"a record of eleven fields",
       kFirst + kFooLine.substr(0, kFooLine.size() - 2) + "\tmore\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"an empty line", kFirst + kFooLine + "\r\n" + kFooLine,
       JournalProblem::kDamagedRecord, 3},
      {"slot 0", kFirst + withField(1, "0"), JournalProblem::kDamagedRecord, 2},
      {"slot 100", kFirst + withField(1, "100"), JournalProblem::kDamagedRecord,
       2},
      {"a slot that is no number", kFirst + withField(1, "x"),
       JournalProblem::kDamagedRecord, 2},
      {"an offset with a sign", kFirst + withField(3, "-1"),
       JournalProblem::kDamagedRecord, 2},
      {"an offset too long for a number",
       kFirst + withField(3, "123456789012345678901"),
       JournalProblem::kDamagedRecord, 2},
      {"no ticket name", kFirst + withField(0, ""),
       JournalProblem::kDamagedRecord, 2},
      {"a kind no layout has", kFirst + "\tmoved\tA.TIC\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"a replacement without the old file's inode",
       kFirst + "\treplacing\t" + kFooLine.substr(0, kFooLine.size() - 2) +
           "\t2049\tFOO.ZIP\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"a replacement whose inode is no number",
       kFirst + "\treplacing\t" + kFooLine.substr(0, kFooLine.size() - 2) +
           "\t2049\tx\tFOO.ZIP\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"a replacement without the received file's name",
       kFirst + "\treplacing\t" + kFooLine.substr(0, kFooLine.size() - 2) +
           "\t2049\t131\t\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"log bytes without their ticket", kFirst + "\tlogged\t\t0\tline\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"no log bytes", kFirst + "\tlogged\tA.TIC\t0\t\r\n",
       JournalProblem::kDamagedRecord, 2},
      {"no file name", kFirst + withField(8, ""),
       JournalProblem::kDamagedRecord, 2},
      {"a file name longer than its field",
       kFirst + withField(8, "ABCDEFGHI.ZIP"), JournalProblem::kDamagedRecord,
       2},
      {"a comment longer than its field",
       kFirst + withField(4, std::string(29, 'c')),
       JournalProblem::kDamagedRecord, 2},
      {"a file area longer than its field", kFirst + withField(5, "1234"),
       JournalProblem::kDamagedRecord, 2},
      {"a path longer than its field",
       kFirst + withField(6, std::string(26, 'p')),
       JournalProblem::kDamagedRecord, 2},
      {"a description longer than its field",
       kFirst + withField(9, std::string(61, 'd')),
       JournalProblem::kDamagedRecord, 2},
      {"a bare LF inside a record", kFirst + withField(9, "a\nb"),
       JournalProblem::kDamagedRecord, 2},
      {"a raw Ctrl-Z", kFirst + withField(9, "a\x1A"),
       JournalProblem::kDamagedRecord, 2},
      {"an escape cut short", kFirst + withField(9, "a%1"),
       JournalProblem::kDamagedRecord, 2},
      {"an escape in lower case", kFirst + withField(9, "a%1a"),
       JournalProblem::kDamagedRecord, 2},
      {"an escape of a byte that needs none", kFirst + withField(9, "%41"),
       JournalProblem::kDamagedRecord, 2},
      {"a damaged record before a cut one",
       kFirst + withField(1, "100") + kFooLine.substr(0, 5),
       JournalProblem::kDamagedRecord, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalReading reading = ReadJournal(c.bytes);
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_EQ(reading.problemLine, c.line);
  }
}

}  // namespace
}  // namespace ferrow
