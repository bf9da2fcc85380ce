#include "platform/pattern_match.h"

#include <utility>

namespace ferrow {

namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// One part (name or extension) against its pattern: * matches the rest of
// the part, ? one character or, at the end of the part, none.
bool MatchesPart(std::string_view part, std::string_view pattern) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (at == part.size()) {
      if (p != '?') return false;
      continue;
    }
    if (p != '?' && Fold(p) != Fold(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

// The name part and the extension: the extension follows the last dot; a
// name without a dot has an empty one.
std::pair<std::string_view, std::string_view> SplitExtension(
    std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, std::string_view()};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  auto [base, extension] = SplitExtension(name);
  auto [patternBase, patternExtension] = SplitExtension(pattern);
  return MatchesPart(base, patternBase) &&
         MatchesPart(extension, patternExtension);
}

}  // namespace ferrow
