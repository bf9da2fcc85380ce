#include "platform/directory_search.h"

#include <utility>

#include "platform/files.h"
#include "text/run_error.h"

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

PackedNames Files::MatchingFiles(HeldDirectory& directory,
                                 std::string_view pattern) {
  PackedNames names;
  const int error =
      system_.List(directory.descriptor(), [&](const DirectoryEntry& entry) {
        // Names that begin with a dot are hidden, like "." and "..".
        if (entry.name[0] == '.') return;
        if (!MatchesPattern(entry.name, pattern)) return;
        if (entry.kind == DirectoryEntry::Kind::kLinkOrUnknown) {
          FileStatus target;
          if (system_.StatAt(directory.descriptor(), std::string(entry.name),
                             true, target) != 0 ||
              !target.isRegular) {
            return;
          }
        } else if (entry.kind != DirectoryEntry::Kind::kRegular) {
          return;
        }
        names.Add(entry.name);
      });
  if (error != 0) return PackedNames();
  names.Sort();
  return names;
}

PackedNames Files::Matches(std::string_view pattern) {
  const DosPath resolved = Resolve(pattern, NameUse::kPattern);
  if (!resolved.directoryExists) return PackedNames();
  // A pattern that ends in a separator searches every file of the directory.
  return MatchingFiles(*resolved.directory,
                       resolved.finalPart.empty() ? "*.*" : resolved.finalPart);
}

std::string Files::FirstMatch(std::string_view pattern) {
  found_ = Matches(pattern);
  nextFound_ = 0;
  searching_ = true;
  return NextMatch();
}

std::string Files::NextMatch() {
  if (!searching_) throw RunError(kIllegalFunctionCall);
  if (nextFound_ < found_.size()) return std::string(found_[nextFound_++]);
  searching_ = false;
  found_.Clear();
  nextFound_ = 0;
  return std::string();
}

}  // namespace ferrow
