// OutputSink: where a buffered output's bytes go once they leave its buffer,
// an open file written in one of the ways a run writes its files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrow {

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // The host path of the file.
  virtual const std::string& hostPath() const = 0;
  // False once the file is closed or let go.
  virtual bool IsOpen() const = 0;
  // The file offset at which the next byte handed over lands, as far as the
  // sink knows.
  virtual std::uint64_t position() const = 0;
  // Hands the bytes to the file. Raises the errors of writing (61, 57, ...).
  virtual void Hand(std::string_view bytes) = 0;
  // Overwrites bytes already in the file, at a byte offset from its start,
  // and leaves the position as it was. Raises the errors of writing.
  virtual void WriteAt(std::uint64_t offset, std::string_view bytes) = 0;
  // Closes the file; raises what closing raises.
  virtual void Close() = 0;
  // Lets go of the file without another write, after a full disk.
  virtual void Drop() = 0;
};

}  // namespace ferrow
