// The files of the source tree that tests hold the program against, such as
// the manual page and the example configuration.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ferrow {

// The lines of a file given relative to the source tree, without their line
// ends; none when it cannot be read.
inline std::vector<std::string> SourceLines(const std::string& relative) {
  std::ifstream in(std::string(FERROW_SOURCE_DIR) + "/" + relative);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when one of lines begins with prefix and, after blanks, goes on with
// then (when it is given).
inline bool HasLine(const std::vector<std::string>& lines,
                    const std::string& prefix, const std::string& then = "") {
  for (const std::string& line : lines) {
    if (!line.starts_with(prefix)) continue;
    const std::size_t rest = line.find_first_not_of(' ', prefix.size());
    if (then.empty() || (rest != std::string::npos &&
                         line.compare(rest, then.size(), then) == 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace ferrow
