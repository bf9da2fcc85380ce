// DirectorySearch: a DOS directory search on top of Files::Matches, for
// tests that walk a pattern's matches one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/packed_names.h"

namespace ferrow {

class DirectorySearch {
 public:
  explicit DirectorySearch(Files& files) : files_(files) {}

  // Starts a new search and gives the first matching bare name, or the empty
  // text (also for a missing directory), in the order of Files::Matches.
  // Raises what Matches raises; a refused pattern leaves the running search
  // as it was.
  std::string FirstMatch(std::string_view pattern);
  // The next name of the search, or the empty text. Raises 5 when no search
  // is running or the last one has already given the empty text.
  std::string NextMatch();

 private:
  Files& files_;
  bool searching_ = false;
  PackedNames found_;
  std::size_t nextFound_ = 0;
};

}  // namespace ferrow
