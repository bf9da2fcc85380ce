// Matching names against DOS wildcard patterns. The search itself is
// Files::Matches.
#pragma once

#include <string_view>

namespace ferrow {

// True when a bare file name matches a pattern's last part: * matches the
// rest of the name or the extension, ? one character or, at the end of the
// part, none; without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace ferrow
