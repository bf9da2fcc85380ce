#include "testing/entry_swapper.h"

#include <fcntl.h>
#include <stdio.h>

#include <optional>

namespace ferrow {

EntrySwapper::EntrySwapper(const std::string& one, const std::string& other)
    : child_([one, other](const std::function<bool()>& keepGoing) {
        long swaps = 0;
        while (keepGoing()) {
          // One of them may be away for a moment: moved by the run, or put
          // back.
          if (renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(),
                        RENAME_EXCHANGE) == 0) {
            ++swaps;
          }
        }
        return std::to_string(swaps);
      }) {}

long EntrySwapper::Stop() {
  const std::optional<std::string> report = child_.Stop();
  return report ? std::stol(*report) : -1;
}

}  // namespace ferrow
