// The end of a text file: the DOS end-of-text mark, Ctrl-Z, among the file's
// last bytes ends its text; without one the text ends where the file does.
#pragma once

#include <cstdint>
#include <string>

#include "os/host_file.h"

namespace ferrow {

// The end-of-text mark.
constexpr char kEndOfText = 0x1A;

// Where a file's text ends, and what lies after that.
struct TextEnd {
  // The first Ctrl-Z among the file's last 128 bytes, or fileEnd.
  std::uint64_t at = 0;
  // The file's length as far as its last bytes could be read: shorter than
  // the size asked with when the file was cut meanwhile.
  std::uint64_t fileEnd = 0;
  // The file's bytes from at to fileEnd: the mark and what follows it.
  std::string beyond;
};

// Reads the last 128 bytes (all of them in a shorter file) of a file of size
// bytes and finds its end of text in them. Raises the errors of reading.
TextEnd FindTextEnd(HostFile& file, std::uint64_t size);

}  // namespace ferrow
