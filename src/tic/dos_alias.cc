/*
 * Turns a long file name into an 8.3 alias with a number, and tells beforehand why a name cannot
 * have one. Both jobs split the name at its last dot and filter it through the same byte test, so
 * a name that passes the check has at least one byte for its alias's stem.
 */
#include "tic/dos_alias.h"

#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr std::size_t kStemBytes = 8;
constexpr std::size_t kExtensionBytes = 3;

// The DOS name bytes of text, upper case, at most most of them; a dot is
// none.
std::string DosNameBytes(std::string_view text, std::size_t most) {
  std::string kept;
  for (const char c : text) {
    if (kept.size() == most) break;
    if (IsDosNameByte(c)) kept += c;
  }
  return UpperCase(kept);
}

}  // namespace

bool IsDosNameByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Tested unsigned, since a plain char from 0x80 up may be negative.
  if (byte >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= '0' && c <= '9') return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

std::string_view LongNameProblem(std::string_view name) {
  if (name.size() > kMostLongNameBytes) return "longer than 255 bytes";
  if (name == "." || name == "..") return "a directory's name";
  for (const char c : name) {
    if (c == '\\' || c == '/' || c == ':') return "a drive or directory part";
    if (IsControlByte(c)) return "a control byte";
    if (std::string_view("\"*<>?|").find(c) != std::string_view::npos) {
      return "a byte no file name may hold";
    }
  }
  const std::size_t dot = name.rfind('.');
  // Without a dot the whole name is the stem; ".profile" has an empty stem and is refused.
  if (DosNameBytes(name.substr(0, dot), 1).empty()) {
    return "nothing of it for a DOS name";
  }
  return {};
}

std::string DosAlias(std::string_view longName, int number) {
  const std::size_t dot = longName.rfind('.');
  const std::string tail = "~" + std::to_string(number);
  // With number 12, "a b.c.tar.gz" has 5 bytes left beside "~12" and gives "ABCTA~12.GZ".
  std::string alias =
      DosNameBytes(longName.substr(0, dot), kStemBytes - tail.size()) + tail;
  if (dot != std::string_view::npos) {
    const std::string extension =
        DosNameBytes(longName.substr(dot + 1), kExtensionBytes);
    if (!extension.empty()) alias += "." + extension;
  }
  return alias;
}

}  // namespace ferrow
