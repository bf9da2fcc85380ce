#include "channels/end_of_text.h"

#include <algorithm>

namespace ferrow {

namespace {

// A file is searched for its end-of-text mark this far back.
constexpr std::uint64_t kEndMarkWindow = 128;

}  // namespace

TextEnd FindTextEnd(HostFile& file, std::uint64_t size) {
  const std::uint64_t from = size > kEndMarkWindow ? size - kEndMarkWindow : 0;
  std::string tail = file.ReadAt(from, static_cast<std::size_t>(size - from));
  const std::size_t mark = std::min(tail.find(kEndOfText), tail.size());
  TextEnd end;
  end.at = from + mark;
  end.fileEnd = from + tail.size();
  end.beyond = tail.substr(mark);
  return end;
}

}  // namespace ferrow
