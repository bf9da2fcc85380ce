// TextInput: an input file read line by line through its LineReader, a
// chunk at a time, up to its first Ctrl-Z. Bytes are read as they are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "channels/line_reader.h"
#include "os/host_file.h"

namespace ferrow {

class TextInput {
 public:
  // Takes over a file open for input; reading starts at its first byte.
  explicit TextInput(std::unique_ptr<HostFile> file);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  const std::string& hostPath() const { return hostPath_; }
  // False once closed.
  bool IsOpen() const { return file_ != nullptr; }

  // The next line (see LineReader). Raises 62 at the end, 52 once closed.
  // The second form puts it into line.
  std::string ReadLine();
  void ReadLine(std::string& line);
  // True when the last line read was longer than what it kept, and not only
  // by blanks.
  bool LineWasCut() const { return reader_.LineWasCut(); }
  static constexpr std::size_t kLineKept = LineReader::kLineKept;
  // True when there is no further line. Raises 52 once closed.
  bool AtEnd();

  // Closes the file; raises what closing raises. A closed input is left as
  // it is.
  void Close();

 private:
  void RequireOpen() const;

  std::unique_ptr<HostFile> file_;
  std::string hostPath_;
  LineReader reader_;
};

}  // namespace ferrow
