#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/names.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

struct Search {
  bool running = false;
  std::vector<std::string> names;
  std::size_t next = 0;
};

Search& TheSearch() {
  static Search search;
  return search;
}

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

bool IsPlainFile(const std::string& hostDirectory, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat info;
  std::string path = hostDirectory == "/" ? "/" : hostDirectory + "/";
  path += entry.d_name;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  auto [base, extension] = SplitExtension(name);
  auto [patternBase, patternExtension] = SplitExtension(pattern);
  return MatchesPart(base, patternBase) &&
         MatchesPart(extension, patternExtension);
}

std::vector<std::string> MatchingFiles(const std::string& hostDirectory,
                                       std::string_view pattern) {
  std::vector<std::string> names;
  DIR* directory = opendir(hostDirectory.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) {
    // Names that begin with a dot are hidden, like "." and "..".
    if (entry->d_name[0] == '.') continue;
    if (!MatchesPattern(entry->d_name, pattern)) continue;
    if (!IsPlainFile(hostDirectory, *entry)) continue;
    names.emplace_back(entry->d_name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::string FirstMatch(std::string_view pattern) {
  ResolvedName resolved = ResolveName(pattern, NameUse::kPattern);
  Search& search = TheSearch();
  search = Search{};
  search.running = true;
  if (resolved.directoryExists) {
    // A pattern that ends in a separator searches every file of the
    // directory.
    search.names =
        MatchingFiles(resolved.hostDirectory,
                      resolved.finalPart.empty() ? "*.*" : resolved.finalPart);
  }
  return NextMatch();
}

std::string NextMatch() {
  Search& search = TheSearch();
  if (!search.running) throw RunError(kIllegalFunctionCall);
  if (search.next < search.names.size()) return search.names[search.next++];
  search = Search{};
  return std::string();
}

}  // namespace ferrow
