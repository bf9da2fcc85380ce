// LineReader: the lines of a file read on as they are taken, a chunk at a
// time, up to the file's first Ctrl-Z, so that a file of any size needs
// little memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "os/host_file.h"

namespace ferrow {

class LineReader {
 public:
  // Of a longer line only the first kLineKept bytes are kept.
  static constexpr std::size_t kLineKept = 1024;

  // The next line of file: CR, LF or CR LF end it; NUL bytes are dropped.
  // Raises 62 at the end, and the errors of reading. The second form puts it
  // into line, whose room a caller reading many lines keeps.
  std::string ReadLine(HostFile& file);
  void ReadLine(HostFile& file, std::string& line);
  // True when the last line read was longer than what it kept, and not only
  // by blanks.
  bool LineWasCut() const { return lineCut_; }
  // True when file has no further line. Raises the errors of reading.
  bool AtEnd(HostFile& file) { return !Available(file); }

 private:
  bool Available(HostFile& file);
  bool Fill(HostFile& file);
  std::size_t LineStop() const;
  void Keep(std::string& line, std::string_view run);

  // A window of the file's bytes, read on as the lines are taken.
  std::string bytes_;
  std::size_t readPosition_ = 0;
  std::uint64_t readOffset_ = 0;
  bool inputEnded_ = false;
  bool lineCut_ = false;
};

}  // namespace ferrow
