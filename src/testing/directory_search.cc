#include "testing/directory_search.h"

#include "text/run_error.h"

namespace ferrow {

std::string DirectorySearch::FirstMatch(std::string_view pattern) {
  found_ = files_.Matches(pattern);
  nextFound_ = 0;
  searching_ = true;
  return NextMatch();
}

std::string DirectorySearch::NextMatch() {
  if (!searching_) throw RunError(kIllegalFunctionCall);
  if (nextFound_ < found_.size()) return std::string(found_[nextFound_++]);
  searching_ = false;
  found_.Clear();
  nextFound_ = 0;
  return std::string();
}

}  // namespace ferrow
