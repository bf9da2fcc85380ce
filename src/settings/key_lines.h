// KeyLines: the lines of a configuration file as its reader took them, so
// that the configuration check can name the line of every value.
#pragma once

#include <string>
#include <vector>

namespace ferrow {

// A line of the file: its number from 1 and its text as read; number 0 for
// a key that no line gave.
struct KeyLine {
  long number = 0;
  std::string text;
};

struct KeyLines {
  // The line that last gave each key its value: by key in the order of the
  // key table, and for ferrow.bbs by slot, then by key.
  std::vector<KeyLine> given;
  // The lines that gave no key, in the order of the file.
  std::vector<KeyLine> others;
};

}  // namespace ferrow
