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

// What the host said when the run asked for a read lease on a file it
// opened by its entry: whether another program may be writing it.
enum class WriterLease {
  kNotAsked,
  // Held until the file is closed: nobody else has the file open for
  // writing, and an open for writing waits for the lease meanwhile.
  kHeld,
  // Another program has the file open for writing.
  kWriterOpen,
  // The run may not lease the file (neither its owner nor allowed to lease
  // others' files), or its file system has no leases: the host does not say.
  kNotGranted,
};

struct EntryFile {
  // The open file; null when the entry was no regular file (a link, a
  // directory, a pipe, a device), which is then not read, or when the file
  // was only looked at by its entry.
  std::unique_ptr<HostFile> file;
  // The file as it was opened or looked at; for an entry that is no regular
  // file, what the entry is (a link as a link).
  FileStatus status;
  // Whether the open file is leased, when a lease was asked for.
  WriterLease lease = WriterLease::kNotAsked;
};

// The reasons a checked file is not moved, for the details of 249 and 250.
inline constexpr std::string_view kStillBeingWritten = "still being written";
inline constexpr std::string_view kChangedWhileChecked =
    "changed while checked";
// The reason a copy whose bytes are not the ticket's is not placed (251).
inline constexpr std::string_view kCrcDiffers = "CRC differs from the ticket's";

// True when the file's size and modification time are those it had when it
// was opened: nobody has written it since.
bool Unchanged(const FileStatus& opened, const FileStatus& now);
// True when two statuses describe the same file: its device and inode.
bool SameFile(const FileStatus& a, const FileStatus& b);

}  // namespace ferrow
