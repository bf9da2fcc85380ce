#include "tic/run_journal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "settings/area_table.h"

namespace ferrow {

namespace {

constexpr char kSeparator = '\t';
constexpr char kEscape = '%';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kVersionStart = "Ferrow run journal ";
// A placed file's fields; the other kinds' lines start with an empty field
// and their word.
constexpr std::size_t kFields = 10;
constexpr std::string_view kReplacingWord = "replacing";
constexpr std::string_view kLoggedWord = "logged";
// The longest line: a replacement's word, its ten fields, the old file's
// device and inode and the received file's name.
constexpr std::size_t kMostFields = kFields + 5;

bool Escaped(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == kEscape;
}

// Appends value with the bytes a line may not hold escaped; the bytes
// between escapes go in whole.
void AppendEscaped(std::string& line, std::string_view value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::size_t plain = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    if (!Escaped(byte)) continue;
    line.append(value.substr(plain, at - plain));
    line += kEscape;
    line += kDigits[byte >> 4];
    line += kDigits[byte & 0xF];
    plain = at + 1;
  }
  line.append(value.substr(plain));
}

// Appends a field after the first: its separator, then the value, so that an
// empty field keeps its place.
void AddField(std::string& line, std::string_view value) {
  line += kSeparator;
  AppendEscaped(line, value);
}

// Appends a field that holds a number in decimal; its digits and sign need
// no escape.
template <typename Number>
void AddNumberField(std::string& line, Number number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  line += kSeparator;
  line.append(digits, end);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A field's bytes with its escapes undone; nothing when it holds a raw byte
// that would have been escaped, or an escape that is not one.
std::optional<std::string> FieldValue(std::string_view field) {
  std::string value;
  for (std::size_t at = 0; at < field.size(); ++at) {
    const auto byte = static_cast<unsigned char>(field[at]);
    if (byte != kEscape) {
      if (Escaped(byte)) return std::nullopt;
      value += field[at];
      continue;
    }
    if (at + 2 >= field.size()) return std::nullopt;
    const int high = HexDigit(field[at + 1]);
    const int low = HexDigit(field[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto decoded = static_cast<unsigned char>(high * 16 + low);
    // Only what must be escaped is, so that each record has one line.
    if (!Escaped(decoded)) return std::nullopt;
    value += static_cast<char>(decoded);
    at += 2;
  }
  return value;
}

std::optional<std::uint64_t> DecimalValue(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// A device or inode number: any 64-bit value, up to 20 digits.
std::optional<std::uint64_t> IdentityValue(std::string_view text) {
  if (text.size() < 20) return DecimalValue(text);
  const std::optional<std::uint64_t> high = DecimalValue(text.substr(0, 19));
  if (text.size() > 20 || !high || text[19] < '0' || text[19] > '9') {
    return std::nullopt;
  }
  const auto last = static_cast<std::uint64_t>(text[19] - '0');
  constexpr std::uint64_t kMost = ~std::uint64_t{0};
  if (*high > (kMost - last) / 10) return std::nullopt;
  return *high * 10 + last;
}

// Stores a value into a field that must hold it whole.
bool StoreWhole(FixedField& field, const std::string& value) {
  if (value.size() > field.width()) return false;
  field.Store(value);
  return true;
}

// "Ferrow run journal " and a number other than this layout's.
bool IsOtherVersion(std::string_view line) {
  return line.starts_with(kVersionStart) &&
         DecimalValue(line.substr(kVersionStart.size())).has_value();
}

using Fields = std::array<std::string, kMostFields>;

// A placed file's ten fields, from fields[first] on.
std::optional<JournalRecord> ParsePlaced(const Fields& fields,
                                         std::size_t first) {
  const auto field = [&](std::size_t n) -> const std::string& {
    return fields[first + n];
  };
  JournalRecord record;
  record.ticketName = field(0);
  const std::optional<std::uint64_t> slot = DecimalValue(field(1));
  if (!slot || *slot < 1 || *slot > kAreaSlots) return std::nullopt;
  record.slot = static_cast<int>(*slot);
  record.placedName = field(2);
  const std::optional<std::uint64_t> offset = DecimalValue(field(3));
  if (!offset) return std::nullopt;
  record.listingOffset = *offset;
  record.target.listingName = field(7);
  if (record.ticketName.empty() || record.placedName.empty() ||
      record.target.listingName.empty() ||
      !StoreWhole(record.target.comment, field(4)) ||
      !StoreWhole(record.target.fileArea, field(5)) ||
      !StoreWhole(record.target.path, field(6)) ||
      !StoreWhole(record.tic.fileName, field(8)) ||
      !StoreWhole(record.tic.description, field(9)) ||
      record.tic.fileName.StartsBlank()) {
    return std::nullopt;
  }
  return record;
}

std::optional<JournalRecord> ParseReplacing(const Fields& fields,
                                            std::size_t count) {
  if (count != kMostFields || fields[14].empty()) return std::nullopt;
  std::optional<JournalRecord> record = ParsePlaced(fields, 2);
  const std::optional<std::uint64_t> device = IdentityValue(fields[12]);
  const std::optional<std::uint64_t> inode = IdentityValue(fields[13]);
  if (!record || !device || !inode) return std::nullopt;
  record->kind = JournalKind::kReplacing;
  record->oldDevice = *device;
  record->oldInode = *inode;
  record->receivedName = fields[14];
  return record;
}

std::optional<JournalRecord> ParseLogged(const Fields& fields,
                                         std::size_t count) {
  if (count != 5) return std::nullopt;
  const std::optional<std::uint64_t> offset = DecimalValue(fields[3]);
  if (fields[2].empty() || !offset || fields[4].empty()) return std::nullopt;
  JournalRecord record;
  record.kind = JournalKind::kLogged;
  record.ticketName = fields[2];
  record.listingOffset = *offset;
  record.logBytes = fields[4];
  return record;
}

std::optional<JournalRecord> ParseRecord(std::string_view line) {
  Fields fields;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(kSeparator, start);
    const std::string_view raw =
        line.substr(start, end == std::string_view::npos ? end : end - start);
    if (count == kMostFields) return std::nullopt;
    std::optional<std::string> value = FieldValue(raw);
    if (!value) return std::nullopt;
    fields[count++] = std::move(*value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // A placed file's first field, the ticket's name, is never empty.
  if (fields[0].empty() && count > 1) {
    if (fields[1] == kReplacingWord) return ParseReplacing(fields, count);
    if (fields[1] == kLoggedWord) return ParseLogged(fields, count);
    return std::nullopt;
  }
  if (count != kFields) return std::nullopt;
  return ParsePlaced(fields, 0);
}

}  // namespace

namespace {

void AppendPlacedFields(std::string& line, const JournalRecord& record) {
  AppendEscaped(line, record.ticketName);
  AddNumberField(line, record.slot);
  AddField(line, record.placedName);
  AddNumberField(line, record.listingOffset);
  AddField(line, record.target.comment.TrimmedView());
  AddField(line, record.target.fileArea.TrimmedView());
  AddField(line, record.target.path.TrimmedView());
  AddField(line, record.target.listingName);
  AddField(line, record.tic.fileName.TrimmedView());
  AddField(line, record.tic.description.TrimmedView());
}

}  // namespace

void AppendJournalLine(std::string& line, const JournalRecord& record) {
  switch (record.kind) {
    case JournalKind::kPlaced:
      AppendPlacedFields(line, record);
      break;
    case JournalKind::kReplacing:
      AddField(line, kReplacingWord);
      line += kSeparator;
      AppendPlacedFields(line, record);
      AddNumberField(line, record.oldDevice);
      AddNumberField(line, record.oldInode);
      AddField(line, record.receivedName);
      break;
    case JournalKind::kLogged:
      AddField(line, kLoggedWord);
      AddField(line, record.ticketName);
      AddNumberField(line, record.listingOffset);
      AddField(line, record.logBytes);
      break;
  }
  line += kLineEnd;
}

std::string JournalLine(const JournalRecord& record) {
  std::string line;
  line.reserve(256);
  AppendJournalLine(line, record);
  return line;
}

JournalReading ReadJournal(std::string_view bytes) {
  JournalReading reading;
  long number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find(kLineEnd, start);
    if (end == std::string_view::npos) {
      reading.cutRecord = true;
      break;
    }
    const std::string_view line = bytes.substr(start, end - start);
    ++number;
    start = end + kLineEnd.size();
    if (number == 1) {
      if (line != kJournalFirstLine && line != kJournalFirstLineBefore) {
        reading.problem = IsOtherVersion(line) ? JournalProblem::kOtherVersion
                                               : JournalProblem::kNotAJournal;
        reading.problemLine = number;
        return reading;
      }
      reading.earlierLayout = line == kJournalFirstLineBefore;
    } else {
      std::optional<JournalRecord> record = ParseRecord(line);
      if (!record) {
        reading.problem = JournalProblem::kDamagedRecord;
        reading.problemLine = number;
        return reading;
      }
      reading.records.push_back(std::move(*record));
    }
    reading.completeLength = start;
  }
  return reading;
}

}  // namespace ferrow
