// EntryFile: a file opened once by its directory entry, without following a
// symbolic link and without waiting on a pipe or a device, its status taken
// from the open file itself; so that the file that is checked, read and
// moved is the one the entry held when it was opened.
#pragma once

#include <memory>
#include <string_view>

#include "os/file_system.h"
#include "os/host_file.h"

namespace ferrow {

struct EntryFile {
  // The open file; null when the entry was no regular file (a link, a
  // directory, a pipe, a device), which is then not read, or when the file
  // was only looked at by its entry.
  std::unique_ptr<HostFile> file;
  // The file as it was opened or looked at; for an entry that is no regular
  // file, what the entry is (a link as a link).
  FileStatus status;
};

// The reasons a checked file is not moved, for the details of 249 and 250.
inline constexpr std::string_view kStillBeingWritten = "still being written";
inline constexpr std::string_view kChangedWhileChecked =
    "changed while checked";

// True when the file's size and modification time are those it had when it
// was opened: nobody has written it since.
bool Unchanged(const FileStatus& opened, const FileStatus& now);
// True when two statuses describe the same file: its device and inode.
bool SameFile(const FileStatus& a, const FileStatus& b);

}  // namespace ferrow
