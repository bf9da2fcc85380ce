/*
 * Cuts, pads, upper-cases and escapes byte strings by plain byte values, with no locale or
 * character set consulted. LeftPart, RightPart and MidPart first refuse a bad count or start with
 * error 5, then shorten the count to the bytes there are, so that asking for too much is no error.
 * The escaping functions build on IsControlByte and AddHexEscape, each taking what its output form
 * needs. Nothing is kept between calls, and text results are new strings, except the view from
 * TrimRightView, which is good only while the caller's bytes are.
 */
#include "text/text_ops.h"

#include <algorithm>

#include "text/run_error.h"

namespace ferrow {

namespace {

void RequireCount(long n) {
  if (n < 0) throw RunError(kIllegalFunctionCall);
}

// RequireCount must have run first: -1 cast to size_t is the largest value, so it would keep the
// whole text.
std::size_t Clamp(long n, std::size_t size) {
  return std::min(static_cast<std::size_t>(n), size);
}

char UpperByte(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A')
                                    : byte;
}

// Appends the byte as \xHH, in upper-case hex digits.
void AddHexEscape(char c, std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Unsigned, so that a high byte too gives indexes from 0 to 15: 0xC4 splits into 12 and 4,
  // written C4.
  const auto byte = static_cast<unsigned char>(c);
  text += "\\x";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0xF];
}

}  // namespace

std::string TrimRight(std::string_view text) {
  return std::string(TrimRightView(text));
}

std::string_view TrimRightView(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& byte : result) byte = UpperByte(byte);
  return result;
}

bool SameUpperCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperByte(a[i]) != UpperByte(b[i])) return false;
  }
  return true;
}

std::string LeftPart(std::string_view text, long n) {
  RequireCount(n);
  return std::string(text.substr(0, Clamp(n, text.size())));
}

std::string RightPart(std::string_view text, long n) {
  RequireCount(n);
  std::size_t kept = Clamp(n, text.size());
  return std::string(text.substr(text.size() - kept));
}

std::string MidPart(std::string_view text, long start, long n) {
  if (start < 1) throw RunError(kIllegalFunctionCall);
  RequireCount(n);
  std::size_t from = static_cast<std::size_t>(start - 1);
  // The counts are checked before this, so a negative n raises even past the end; after it, size
  // minus from cannot wrap below zero.
  if (from >= text.size()) return "";
  return std::string(text.substr(from, Clamp(n, text.size() - from)));
}

std::string RepeatByte(long n, unsigned char b) {
  RequireCount(n);
  return std::string(static_cast<std::size_t>(n), static_cast<char>(b));
}

std::string NumberText(long long n) {
  // The magnitude as unsigned, so that the most negative number has one too.
  unsigned long long magnitude = n < 0
                                     ? 0ull - static_cast<unsigned long long>(n)
                                     : static_cast<unsigned long long>(n);
  std::string digits;
  // Runs once even for 0, and yields the lowest digit first: 120 is gathered as 021, hence the
  // reversal.
  do {
    digits.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::reverse(digits.begin(), digits.end());
  return (n < 0 ? "-" : " ") + digits + " ";
}

std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (IsControlByte(c)) {
      AddHexEscape(c, quoted);
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string BlankControlBytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (IsControlByte(c)) c = ' ';
  }
  return shown;
}

std::string EscapedText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Carriage return and line feed have no short form here: they come out as \x0D and \x0A,
      // unlike in QuotedText.
      AddHexEscape(c, escaped);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace ferrow
