/*
 * Keeps a file system in memory as one flat set of names with their bytes; calls give 0 or an
 * errno value. A descriptor made by OpenAt stands for a name and a position in opened_, and FileOf
 * looks the bytes up again by that name at each use. So a change to a name shows through
 * descriptors already open on it, and once the name is gone, reads and writes through them give
 * EBADF. The writes meet in WriteBytes, which grows the file as needed, while Put and Get reach
 * the bytes without a descriptor.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ferrow {

namespace {

// Made afresh from the bytes at each look, so the size is current; fields not set here keep
// FileStatus's defaults.
FileStatus FileStatusOf(const std::string& bytes, std::uint64_t inode) {
  FileStatus status;
  status.isRegular = true;
  status.mode = 0644;
  status.size = bytes.size();
  status.inode = inode;
  status.links = 1;
  return status;
}

FileStatus DirectoryStatus() {
  FileStatus status;
  status.isDirectory = true;
  status.mode = 0755;
  status.links = 2;
  return status;
}

}  // namespace

// Makes the file or replaces its whole content. A descriptor already open on the name keeps its
// position and reads the new bytes from there.
void MemoryFileSystem::Put(const std::string& name, std::string bytes) {
  files_[name] = std::move(bytes);
}

// A missing file gives the same empty string as an empty one; StatAt tells the two apart. Copy the
// result if the file may change or go while it is in use.
const std::string& MemoryFileSystem::Get(const std::string& name) const {
  static const std::string none;
  auto found = files_.find(name);
  return found == files_.end() ? none : found->second;
}

// Null for an unknown descriptor, for a directory, which is marked by its empty name, and for a
// file whose name has since been removed or renamed. The pointer must not be kept past a removal
// of the file.
std::string* MemoryFileSystem::FileOf(int descriptor) {
  auto open = opened_.find(descriptor);
  if (open == opened_.end() || open->second.name.empty()) return nullptr;
  auto file = files_.find(open->second.name);
  return file == files_.end() ? nullptr : &file->second;
}

int MemoryFileSystem::StatAt(int, const std::string& name, bool,
                             FileStatus& status) {
  if (name.empty() || name == ".") {
    status = DirectoryStatus();
    return 0;
  }
  auto file = files_.find(name);
  if (file == files_.end()) return ENOENT;
  // The inode number is the entry's place in files_ counted from 1, so the first file has 1 and
  // none has 0. It is worked out at each look and holds only while the set of names stays the
  // same.
  status = FileStatusOf(
      file->second,
      static_cast<std::uint64_t>(std::distance(files_.begin(), file) + 1));
  return 0;
}

int MemoryFileSystem::Stat(int descriptor, FileStatus& status) {
  auto open = opened_.find(descriptor);
  if (open == opened_.end()) return EBADF;
  if (open->second.name.empty()) {
    status = DirectoryStatus();
    return 0;
  }
  // A file unlinked or renamed since it was opened gives ENOENT here, as its old name is looked up
  // again.
  return StatAt(0, open->second.name, false, status);
}

int MemoryFileSystem::OpenAt(int directory, const std::string& name,
                             OpenMode mode, int& descriptor) {
  // The directory by its path, or by "." beside itself.
  if (mode == OpenMode::kDirectory) {
    // From the working directory any name opens as a directory, since none are stored; from
    // another descriptor only "." does.
    if (directory != kWorkingDirectory && name != ".") return ENOENT;
    descriptor = nextDescriptor_++;
    opened_[descriptor] = Opened{};
    return 0;
  }
  const bool exists = files_.contains(name);
  switch (mode) {
    case OpenMode::kRead:
    case OpenMode::kReadEntry:
      if (!exists) return ENOENT;
      break;
    case OpenMode::kCreate:
      if (exists) return EEXIST;
      // Indexing alone makes the missing file, with no bytes.
      files_[name];
      break;
    case OpenMode::kReadWrite:
    case OpenMode::kWrite:
      // Makes the file when missing and leaves the bytes of an existing one as they are: opening
      // for writing does not cut it.
      files_[name];
      break;
    case OpenMode::kDevice:
      if (!exists) return ENOENT;
      break;
    // Returned above already; listed so that the switch names this mode too.
    case OpenMode::kDirectory:
      break;
  }
  descriptor = nextDescriptor_++;
  opened_[descriptor] = Opened{name, 0};
  return 0;
}

int MemoryFileSystem::Close(int descriptor) {
  return opened_.erase(descriptor) == 1 ? 0 : EBADF;
}

int MemoryFileSystem::ReadAt(int descriptor, std::uint64_t offset, char* bytes,
                             std::size_t size, std::size_t& got) {
  const std::string* file = FileOf(descriptor);
  if (file == nullptr) return EBADF;
  // At or past the end the read succeeds with got at 0, which is how a caller sees the end of the
  // file. The test is also needed because copy throws for an offset beyond the size.
  got = offset >= file->size()
            ? 0
            : file->copy(bytes, size, static_cast<std::size_t>(offset));
  return 0;
}

int MemoryFileSystem::Read(int descriptor, char* bytes, std::size_t size,
                           std::size_t& got) {
  Opened& open = opened_[descriptor];
  const int error = ReadAt(descriptor, open.position, bytes, size, got);
  // Moves by what was read, not by size: a 10-byte file read 4 at a time gives 4, 4, 2 and then 0,
  // with the position stopping at 10.
  if (error == 0) open.position += got;
  return error;
}

int MemoryFileSystem::WriteBytes(int descriptor, std::uint64_t offset,
                                 const char* bytes, std::size_t size,
                                 std::size_t& put) {
  std::string* file = FileOf(descriptor);
  if (file == nullptr) return EBADF;
  const std::size_t at = static_cast<std::size_t>(offset);
  // Resizing fills with zero bytes, so a gap before offset reads as zeros: writing 2 bytes at 5
  // into a 3-byte file makes it 7 long, with zeros at 3 and 4. It must come before data() is
  // taken, as growing may move the bytes.
  if (file->size() < at + size) file->resize(at + size);
  std::memcpy(file->data() + at, bytes, size);
  put = size;
  return 0;
}

int MemoryFileSystem::Write(int descriptor, const char* bytes, std::size_t size,
                            std::size_t& put) {
  Opened& open = opened_[descriptor];
  const int error = WriteBytes(descriptor, open.position, bytes, size, put);
  if (error == 0) open.position += put;
  return error;
}

int MemoryFileSystem::WriteAt(int descriptor, std::uint64_t offset,
                              const char* bytes, std::size_t size,
                              std::size_t& put) {
  return WriteBytes(descriptor, offset, bytes, size, put);
}

int MemoryFileSystem::Append(int descriptor, const char* bytes,
                             std::size_t size, std::size_t& put) {
  const std::string* file = FileOf(descriptor);
  if (file == nullptr) return EBADF;
  // Writes at the size the file has now; the descriptor's own position is neither used nor moved.
  return WriteBytes(descriptor, file->size(), bytes, size, put);
}

int MemoryFileSystem::Seek(int descriptor, std::uint64_t offset) {
  auto open = opened_.find(descriptor);
  if (open == opened_.end()) return EBADF;
  // The position may lie past the end; the file grows only when something is written there.
  open->second.position = offset;
  return 0;
}

int MemoryFileSystem::Sync(int descriptor) {
  return opened_.contains(descriptor) ? 0 : EBADF;
}

int MemoryFileSystem::Truncate(int descriptor, std::uint64_t length) {
  std::string* file = FileOf(descriptor);
  if (file == nullptr) return EBADF;
  // A length beyond the present size extends the file with zero bytes.
  file->resize(static_cast<std::size_t>(length));
  return 0;
}

int MemoryFileSystem::SyncDirectory(int) { return 0; }

int MemoryFileSystem::SyncFileSystem(int) { return 0; }

int MemoryFileSystem::CopyModeAndTimes(int descriptor, const FileStatus&) {
  // Only the descriptor is checked and nothing is stored, so a later Stat gives the same fixed
  // mode as before.
  return opened_.contains(descriptor) ? 0 : EBADF;
}

int MemoryFileSystem::ChangeOwnerAt(int, const std::string& name, std::uint32_t,
                                    std::uint32_t) {
  return files_.contains(name) ? 0 : ENOENT;
}

int MemoryFileSystem::ChangeModeAt(int, const std::string& name, unsigned) {
  return files_.contains(name) ? 0 : ENOENT;
}

int MemoryFileSystem::UnlinkAt(int, const std::string& name) {
  return files_.erase(name) == 1 ? 0 : ENOENT;
}

int MemoryFileSystem::RenameAt(int, const std::string& from, int,
                               const std::string& to) {
  // Unlike ReplaceAt, refuses a name already taken. This is tested first, so a missing from with
  // an existing to gives EEXIST, not ENOENT.
  if (files_.contains(to)) return EEXIST;
  return ReplaceAt(0, from, 0, to);
}

int MemoryFileSystem::ReplaceAt(int, const std::string& from, int,
                                const std::string& to) {
  auto file = files_.find(from);
  if (file == files_.end()) return ENOENT;
  // The bytes are moved out and the old entry erased before to is written. With from and to the
  // same, writing first and erasing after would lose the file; in this order it is put back.
  std::string bytes = std::move(file->second);
  files_.erase(file);
  files_[to] = std::move(bytes);
  return 0;
}

int MemoryFileSystem::ExchangeAt(int, const std::string& from, int,
                                 const std::string& to) {
  auto one = files_.find(from);
  auto other = files_.find(to);
  if (one == files_.end() || other == files_.end()) return ENOENT;
  // The bytes change places and the names stay, so a descriptor open on one name now reads what
  // the other held.
  std::swap(one->second, other->second);
  return 0;
}

int MemoryFileSystem::List(int, const EntryVisitor& each) {
  // The loop walks files_ itself, so the visitor must not remove the file it is being shown. The
  // directory's own "." and ".." are not given.
  for (const auto& [name, bytes] : files_) {
    each(DirectoryEntry{name, DirectoryEntry::Kind::kRegular});
  }
  return 0;
}

int MemoryFileSystem::ChangeWorkingDirectory(int) { return 0; }

int MemoryFileSystem::CanEnter(int) { return 0; }

// Grants any name, also one that has no file.
int MemoryFileSystem::CanWrite(int, const std::string&) { return 0; }

}  // namespace ferrow
