#include "tic/tic_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr std::size_t kMostSizeDigits = 10;
constexpr std::size_t kMostCrcDigits = 8;

enum class Keyword {
  kNone,
  kArea,
  kFile,
  kLfile,
  kDesc,
  kLDesc,
  kSize,
  kCrc,
  kReplaces,
  kFrom,
  kPw,
  kTo
};

struct KeywordLine {
  Keyword keyword = Keyword::kNone;
  // The text after the keyword and its one separator.
  std::string_view value;
};

KeywordLine ParseLine(std::string_view line) {
  static constexpr struct {
    std::string_view word;
    Keyword keyword;
  } kKeywords[] = {
      {"Area", Keyword::kArea},
      {"File", Keyword::kFile},
      {"Lfile", Keyword::kLfile},
      {"Fullname", Keyword::kLfile},
      {"Desc", Keyword::kDesc},
      {"LDesc", Keyword::kLDesc},
      {"Size", Keyword::kSize},
      {"Crc", Keyword::kCrc},
      {"Replaces", Keyword::kReplaces},
      {"From", Keyword::kFrom},
      {"Pw", Keyword::kPw},
      {"To", Keyword::kTo},
  };
  std::size_t wordEnd = 0;
  while (wordEnd < line.size() && line[wordEnd] != ' ' &&
         line[wordEnd] != '\t') {
    ++wordEnd;
  }
  const std::string_view word = line.substr(0, wordEnd);
  for (const auto& known : kKeywords) {
    // Most lines are none of these: their lengths tell at once.
    if (word.size() == known.word.size() && SameUpperCase(word, known.word)) {
      const std::size_t start = word.size() + 1;
      return {known.keyword,
              start < line.size() ? line.substr(start) : std::string_view()};
    }
  }
  return {};
}

std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int DigitValue(char c, int base) {
  int value = base;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// The number the value's digits spell, or none when it is empty, longer than
// mostDigits or holds anything but digits of the base.
std::optional<std::uint64_t> Claim(std::string_view value, int base,
                                   std::size_t mostDigits) {
  value = TrimBlanksAndTabs(value);
  if (value.empty() || value.size() > mostDigits) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : value) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    number = number * static_cast<std::uint64_t>(base) +
             static_cast<std::uint64_t>(digit);
  }
  return number;
}

// What the reader keeps beside the record while it reads: whether a Desc
// line with text was seen, and the first LDesc line with text; and the last
// Lfile or Fullname value, trailing blanks dropped.
struct Descriptions {
  bool descWithText = false;
  std::optional<std::string> firstLongText;
  std::string longFileValue;
};

void TakeLine(const KeywordLine& line, TicRecord& record,
              Descriptions& descriptions) {
  switch (line.keyword) {
    case Keyword::kArea:
      record.areaTag.Store(line.value);
      record.areaValue = TrimRightView(line.value);
      break;
    case Keyword::kFile:
      record.fileName.Store(line.value);
      record.fileValue = TrimRightView(line.value);
      break;
    case Keyword::kLfile:
      descriptions.longFileValue = TrimRightView(line.value);
      break;
    case Keyword::kDesc:
      record.description.Store(line.value);
      if (!TrimBlanksAndTabs(line.value).empty()) {
        descriptions.descWithText = true;
      }
      break;
    case Keyword::kLDesc:
      if (!descriptions.firstLongText &&
          !TrimBlanksAndTabs(line.value).empty()) {
        descriptions.firstLongText.emplace(line.value);
      }
      break;
    case Keyword::kReplaces:
      record.replaces = TrimBlanksAndTabs(line.value);
      break;
    case Keyword::kFrom:
      record.from = TrimBlanksAndTabs(line.value);
      break;
    case Keyword::kPw:
      record.password = TrimBlanksAndTabs(line.value);
      break;
    case Keyword::kTo:
      record.to = TrimBlanksAndTabs(line.value);
      break;
    case Keyword::kSize:
      record.sizeClaim = Claim(line.value, 10, kMostSizeDigits);
      break;
    case Keyword::kCrc:
      if (const auto crc = Claim(line.value, 16, kMostCrcDigits)) {
        record.crcClaim = static_cast<std::uint32_t>(*crc);
      } else {
        record.crcClaim.reset();
      }
      break;
    case Keyword::kNone:
      break;
  }
}

}  // namespace

void ReadTicket(Channels& channels, TicRecord& record) {
  record = TicRecord{};
  TextInput& ticket = channels.Input(kConfigChannel);
  Descriptions descriptions;
  std::string line;
  while (!ticket.AtEnd()) {
    ticket.ReadLine(line);
    TakeLine(ParseLine(line), record, descriptions);
  }
  // A ticket made from an archive's description file may carry only long
  // description lines: the first of them with text describes the file.
  if (!descriptions.descWithText && descriptions.firstLongText) {
    record.description.Store(*descriptions.firstLongText);
  }
  // A ticket may name its file only by its long name.
  if (record.fileValue.empty()) {
    record.fileValue = descriptions.longFileValue;
    record.fileName.Store(record.fileValue);
  }
  record.describedByTicket =
      descriptions.descWithText || descriptions.firstLongText.has_value();
  channels.Close(kConfigChannel);
}

}  // namespace ferrow
