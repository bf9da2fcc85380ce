// An open host file under a text channel: raw bytes, no conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "os/file_system.h"

namespace ferrow {

enum class HostFileMode {
  kInput,
  kOutput,  // a file written whole, taking its name when it is closed
  kAppend,
  kNew,  // a hidden file of the run's own, made anew under its name
};

class HostFile {
 public:
  virtual ~HostFile() = default;

  // The host path, which tells whether two channels hold the same file.
  virtual const std::string& hostPath() const = 0;
  // The file's size when it was opened.
  virtual std::uint64_t Size() = 0;
  // Reads up to into.size() bytes from offset into the caller's buffer and
  // gives how many it read; fewer only at the end of the file. Nothing is
  // allocated or cleared, so that one buffer serves every read of a file.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<char> into) = 0;
  // Reads up to n bytes from offset into a new text; fewer only at the end.
  std::string ReadAt(std::uint64_t offset, std::size_t n);
  // Reads everything from offset to the file's end, a piece at a time.
  std::string ReadRest(std::uint64_t offset = 0);
  // Writes at the write position and moves it on. Raises 61, 57, with the
  // detail "cannot write <name> (<host path>): <reason>".
  virtual void Write(std::string_view bytes) = 0;
  virtual void SeekWrite(std::uint64_t offset) = 0;
  // Writes the bytes at the file's end as it is at the moment of each write,
  // whatever another program appended meanwhile; the write position is not
  // used. put tells how many of them are in the file, also when it raises.
  // Raises as Write.
  virtual void Append(std::string_view bytes, std::size_t& put) = 0;
  // Writes at an offset, leaving the write position as it was.
  virtual void WriteAt(std::uint64_t offset, std::string_view bytes) = 0;
  // Cuts the file to its first length bytes, leaving the write position as
  // it was. Raises 57, 75, ..., with the detail "cannot truncate <name>
  // (<host path>): <reason>".
  virtual void Truncate(std::uint64_t length) = 0;
  // The file as it is now, from the open file itself: its size at this
  // moment, its kind, links, device, inode and times. Raises 57, ..., with
  // the detail "cannot stat <name> (<host path>): <reason>".
  virtual FileStatus Status() = 0;
  // Puts what was written on the disk. Raises 57, 61, with the detail
  // "cannot sync <name> (<host path>): <reason>".
  virtual void Sync() = 0;
  // Closes; raises what a failed final write raises.
  virtual void Close() = 0;
  // True when this is the file an entry's status describes, changed by
  // nobody else since it was opened.
  virtual bool Is(const FileStatus& status) const = 0;
  // True when the entry a status describes is this file (its device and
  // inode), whoever wrote it since.
  virtual bool IsEntry(const FileStatus& status) const = 0;
};

// The host file over an open descriptor, which it closes. dosName names the
// file, with its host path, in the details of failing reads and writes;
// status is the file's as it was opened.
std::unique_ptr<HostFile> MakeHostFile(FileSystem& system, int descriptor,
                                       std::string hostPath,
                                       std::string dosName,
                                       const FileStatus& status);

}  // namespace ferrow
