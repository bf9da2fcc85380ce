// Feeds arbitrary ferrow.jnl contents to the run journal's reader, and
// through the journal file as a run starts with it: a reading is its complete
// records and nothing else, a record the journal's writer makes is read back
// as the same record, a cut last record is left out (and cut off the file),
// and whatever follows a damaged line, the journal is refused with 248,
// unchanged. The input's bytes also make a record for the writer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/memory_files.h"
#include "settings/area_table.h"
#include "text/run_error.h"
#include "tic/journal_file.h"
#include "tic/run_journal.h"

namespace {

constexpr char kTarget[] = "journal reader";
constexpr std::string_view kLineEnd = "\r\n";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

const std::string& FirstLine() {
  static const std::string line =
      std::string(ferrow::kJournalFirstLine) + std::string(kLineEnd);
  return line;
}

bool SameRecord(const ferrow::JournalRecord& a,
                const ferrow::JournalRecord& b) {
  return a.kind == b.kind && a.oldDevice == b.oldDevice &&
         a.oldInode == b.oldInode && a.receivedName == b.receivedName &&
         a.logBytes == b.logBytes && a.ticketName == b.ticketName &&
         a.slot == b.slot && a.placedName == b.placedName &&
         a.listingOffset == b.listingOffset &&
         a.target.comment.Padded() == b.target.comment.Padded() &&
         a.target.fileArea.Padded() == b.target.fileArea.Padded() &&
         a.target.path.Padded() == b.target.path.Padded() &&
         a.target.listingName == b.target.listingName &&
         a.tic.fileName.Padded() == b.tic.fileName.Padded() &&
         a.tic.description.Padded() == b.tic.description.Padded();
}

bool SameRecords(const std::vector<ferrow::JournalRecord>& a,
                 const std::vector<ferrow::JournalRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameRecord(a[i], b[i])) return false;
  }
  return true;
}

std::size_t CountLineEnds(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(kLineEnd); at != std::string_view::npos;
       at = bytes.find(kLineEnd, at + kLineEnd.size())) {
    ++count;
  }
  return count;
}

// The input's bytes dealt out in turn to the record's ten fields, in the
// order of its line. The slot is the first byte of its share (0 when there
// is none) and the listing offset its share read as a number, kept to what a
// file position can be; the fixed-width fields keep what fits.
ferrow::JournalRecord DealtRecord(std::string_view bytes) {
  std::array<std::string, 10> shares;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    shares[at % 10] += bytes[at];
  }
  ferrow::JournalRecord record;
  record.ticketName = shares[0];
  record.slot =
      shares[1].empty() ? 0 : static_cast<unsigned char>(shares[1][0]);
  record.placedName = shares[2];
  for (const char byte : shares[3]) {
    record.listingOffset =
        ((record.listingOffset << 8) | static_cast<unsigned char>(byte)) &
        0x7FFFFFFFFFFFFFFFull;
  }
  record.target.comment.Store(shares[4]);
  record.target.fileArea.Store(shares[5]);
  record.target.path.Store(shares[6]);
  record.target.listingName = shares[7];
  record.tic.fileName.Store(shares[8]);
  record.tic.description.Store(shares[9]);
  return record;
}

// A record such as a run writes: a slot of the table, the names of a ticket,
// of a placed file and of a listing, and a file name that starts with no
// blank.
bool IsRunsRecord(const ferrow::JournalRecord& record) {
  return record.slot >= 1 && record.slot <= ferrow::kAreaSlots &&
         !record.ticketName.empty() && !record.placedName.empty() &&
         !record.target.listingName.empty() &&
         !record.tic.fileName.StartsBlank();
}

// The reading's bytes are its complete lines and at most a cut one after
// them; a problem is found on a complete line, after the records before it.
void CheckShape(std::string_view bytes, const ferrow::JournalReading& reading) {
  Require(reading.completeLength <= bytes.size(), "a length past the end");
  const std::string_view complete = bytes.substr(0, reading.completeLength);
  Require(complete.empty() || complete.ends_with(kLineEnd),
          "a complete length inside a line");
  Require(
      complete.empty() || complete.starts_with(FirstLine()) ||
          complete.starts_with(std::string(ferrow::kJournalFirstLineBefore) +
                               std::string(kLineEnd)),
      "lines taken without the first line");
  const std::size_t lines = CountLineEnds(complete);
  Require(reading.records.size() == (lines == 0 ? 0 : lines - 1),
          "records other than the complete lines");
  const std::string_view rest = bytes.substr(reading.completeLength);
  if (reading.problem == ferrow::JournalProblem::kNone) {
    Require(reading.cutRecord == !rest.empty(), "a cut record told wrongly");
    Require(rest.find(kLineEnd) == std::string_view::npos,
            "a complete line left unread");
    return;
  }
  Require(!reading.cutRecord, "a cut record besides a problem");
  Require(rest.find(kLineEnd) != std::string_view::npos,
          "a problem on a line without its end");
  Require(reading.problemLine == static_cast<long>(lines) + 1,
          "a problem on another line");
  Require((reading.problemLine == 1) ==
              (reading.problem != ferrow::JournalProblem::kDamagedRecord),
          "a first line taken as a damaged record or the other way round");
}

// What the reader reads is read again the same from its complete lines, and
// from the lines its writer makes of its records, with a cut line after
// them left out.
void CheckAgainstWriter(std::string_view bytes,
                        const ferrow::JournalReading& reading,
                        std::string_view cutFrom) {
  const ferrow::JournalReading complete =
      ferrow::ReadJournal(bytes.substr(0, reading.completeLength));
  Require(complete.problem == ferrow::JournalProblem::kNone &&
              !complete.cutRecord &&
              complete.completeLength == reading.completeLength &&
              SameRecords(complete.records, reading.records),
          "the complete lines read otherwise alone");

  std::string written = FirstLine();
  for (const ferrow::JournalRecord& record : reading.records) {
    written += ferrow::JournalLine(record);
  }
  const ferrow::JournalReading again = ferrow::ReadJournal(written);
  Require(again.problem == ferrow::JournalProblem::kNone && !again.cutRecord &&
              SameRecords(again.records, reading.records),
          "a record read back from its written line as another");

  // Any start of a line, its line end missing, is a cut record.
  if (cutFrom.size() <= kLineEnd.size()) return;
  const std::size_t kept = 1 + bytes.size() % (cutFrom.size() - 1);
  const std::string cut = written + std::string(cutFrom.substr(0, kept));
  const ferrow::JournalReading withCut = ferrow::ReadJournal(cut);
  Require(withCut.problem == ferrow::JournalProblem::kNone &&
              withCut.cutRecord && withCut.completeLength == written.size() &&
              SameRecords(withCut.records, reading.records),
          "a cut last record not left out");
}

// A record the writer makes of any values is one line, read back as the same
// record when it is a run's record and refused as damaged otherwise.
void CheckWrittenRecord(const ferrow::JournalRecord& record,
                        const std::string& line) {
  Require(line.ends_with(kLineEnd) &&
              line.find_first_of("\r\n\x1A") == line.size() - 2 &&
              std::count(line.begin(), line.end(), '\t') == 9,
          "a written record of other than one line of ten fields");
  const ferrow::JournalReading reading =
      ferrow::ReadJournal(FirstLine() + line);
  if (!IsRunsRecord(record)) {
    Require(reading.problem == ferrow::JournalProblem::kDamagedRecord &&
                reading.problemLine == 2,
            "a record no run writes taken");
    return;
  }
  Require(reading.problem == ferrow::JournalProblem::kNone &&
              reading.records.size() == 1 &&
              SameRecord(reading.records[0], record),
          "a written record read back as another");
}

// Lines after a problem change nothing: the run never reads past it.
void CheckProblemIsFinal(std::string_view bytes,
                         const ferrow::JournalReading& reading,
                         const std::string& line) {
  if (reading.problem == ferrow::JournalProblem::kNone) {
    if (reading.cutRecord) return;
    // An empty line is no record.
    const ferrow::JournalReading damaged =
        ferrow::ReadJournal(std::string(bytes) + std::string(kLineEnd) + line);
    Require(
        damaged.problem == (bytes.empty()
                                ? ferrow::JournalProblem::kNotAJournal
                                : ferrow::JournalProblem::kDamagedRecord) &&
            damaged.problemLine == static_cast<long>(CountLineEnds(bytes)) + 1,
        "an empty line taken");
    return;
  }
  const ferrow::JournalReading longer =
      ferrow::ReadJournal(std::string(bytes) + line + FirstLine());
  Require(longer.problem == reading.problem &&
              longer.problemLine == reading.problemLine &&
              SameRecords(longer.records, reading.records),
          "lines after a problem changed the reading");
}

// A run that starts with the journal takes its records or stops with 248,
// leaving the file as it was; one that goes on names this layout in the
// first line and writes its records after the complete ones.
void CheckJournalFile(std::string_view bytes,
                      const ferrow::JournalReading& reading,
                      const ferrow::JournalRecord& record, bool append) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  memory.system.Put(ferrow::kJournalName, std::string(bytes));
  ferrow::Channels channels{memory.files};
  ferrow::JournalFile journal{channels};
  try {
    journal.Start();
  } catch (const ferrow::RunError& error) {
    Require(reading.problem != ferrow::JournalProblem::kNone,
            "a usable journal refused");
    Require(error.number() == ferrow::kJournalUnusable,
            "a journal refused with another number");
    Require(reading.problem != ferrow::JournalProblem::kDamagedRecord ||
                error.detail().find(
                    " at line " + std::to_string(reading.problemLine) + ". ") !=
                    std::string::npos,
            "a damaged journal refused without its line");
    Require(!channels.IsOpen(ferrow::kJournalChannel),
            "a refused journal open");
    Require(memory.system.Get(ferrow::kJournalName) == bytes,
            "a refused journal changed");
    return;
  }
  Require(reading.problem == ferrow::JournalProblem::kNone,
          "an unusable journal taken");
  Require(SameRecords(journal.TakeRecords(), reading.records),
          "the file's records are not the bytes' records");
  const std::string& file = memory.system.Get(ferrow::kJournalName);
  // A journal of the earlier layout has its first line named anew.
  std::string kept(bytes.substr(0, reading.completeLength));
  if (reading.earlierLayout && !kept.empty()) {
    kept.replace(0, ferrow::kJournalFirstLine.size(),
                 ferrow::kJournalFirstLine);
  }
  Require(file == kept, "a cut record left in the file or more cut off");
  if (!append) return;
  journal.Append(record);
  journal.Close();
  const ferrow::JournalReading grown = ferrow::ReadJournal(file);
  std::vector<ferrow::JournalRecord> expected = reading.records;
  expected.push_back(record);
  Require(grown.problem == ferrow::JournalProblem::kNone && !grown.cutRecord &&
              grown.completeLength == file.size() &&
              SameRecords(grown.records, expected),
          "a record appended after a journal's records read otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ferrow::JournalReading reading = ferrow::ReadJournal(bytes);
  const ferrow::JournalRecord dealt = DealtRecord(bytes);
  const std::string line = ferrow::JournalLine(dealt);
  CheckShape(bytes, reading);
  CheckWrittenRecord(dealt, line);
  CheckAgainstWriter(bytes, reading, line);
  CheckProblemIsFinal(bytes, reading, line);
  CheckJournalFile(bytes, reading, dealt, IsRunsRecord(dealt));
  return 0;
}
