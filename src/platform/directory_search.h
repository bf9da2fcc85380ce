// Directory search: the plain, non-hidden files of a directory that match a
// pattern, in ascending byte order of their stored names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// Starts a new search and gives the first matching bare name, or the empty
// text (also for a missing directory). * and ? keep their DOS meaning within
// the name and the extension, without regard to case. Raises 64, 68.
std::string FirstMatch(std::string_view pattern);
// The next name of the search, or the empty text. Raises 5 when no search is
// running or the last one has already given the empty text.
std::string NextMatch();
// True when a bare file name matches a pattern's last part (same rules).
bool MatchesPattern(std::string_view name, std::string_view pattern);
// The plain, non-hidden files of a host directory that match a pattern's last
// part, in ascending byte order; empty when the directory cannot be read.
std::vector<std::string> MatchingFiles(const std::string& hostDirectory,
                                       std::string_view pattern);

}  // namespace ferrow
