// An open host file under a text channel: raw bytes, no conversion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ferrow {

enum class HostFileMode { kInput, kOutput, kAppend };

class HostFile {
 public:
  virtual ~HostFile() = default;

  // Opens the file a name names. Output creates or empties it, append creates
  // or opens it without shortening, with the write position at its end. Raises
  // 52 (empty name), 53 (input of a missing file), 76 (directory missing), 75
  // (a directory, or refused), 70 (read-only file system), 67, 57, 64, 68.
  static std::unique_ptr<HostFile> Open(std::string_view name,
                                        HostFileMode mode);

  // The host path, which tells whether two channels hold the same file.
  virtual const std::string& hostPath() const = 0;
  virtual std::uint64_t Size() = 0;
  // Reads up to n bytes from offset.
  virtual std::string ReadAt(std::uint64_t offset, std::size_t n) = 0;
  // Writes at the write position and moves it on. Raises 61, 57.
  virtual void Write(std::string_view bytes) = 0;
  virtual void SeekWrite(std::uint64_t offset) = 0;
  // Writes at an offset, leaving the write position as it was.
  virtual void WriteAt(std::uint64_t offset, std::string_view bytes) = 0;
  // Closes; raises what a failed final write raises.
  virtual void Close() = 0;
};

}  // namespace ferrow
