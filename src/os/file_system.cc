/*
 * Carries out file and directory operations through Linux system calls and hands a failure back as
 * the errno value. The helpers at the top translate: StatAt and Stat fill their result through
 * Fill, and OpenAt takes its flags from FlagsOf. Reads and writes start again after a signal but
 * may move fewer bytes than asked, so the caller must go by the count and continue from there. The
 * class has no fields; descriptors belong to the caller, apart from those a method opens for
 * itself and closes before it returns.
 */
#include "os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace ferrow {

// With the Linux value of 4096 the longest path that fits has 4095 bytes, as the NUL takes one.
const std::size_t kHostPathLimit = PATH_MAX;

namespace {

// Only for calls that give 0 on success, and only directly after them: another call in between
// could change errno.
int ErrnoOf(int result) { return result == 0 ? 0 : errno; }

FileTime TimeOf(const timespec& t) { return FileTime{t.tv_sec, t.tv_nsec}; }

timespec TimespecOf(const FileTime& t) {
  timespec value{};
  value.tv_sec = static_cast<time_t>(t.seconds);
  value.tv_nsec = t.nanoseconds;
  return value;
}

// Sets every field, so a status object can be used again without clearing it. A socket leaves all
// five kind flags false.
void Fill(const struct stat& info, FileStatus& status) {
  status.isDirectory = S_ISDIR(info.st_mode);
  status.isRegular = S_ISREG(info.st_mode);
  status.isLink = S_ISLNK(info.st_mode);
  status.isPipe = S_ISFIFO(info.st_mode);
  status.isDevice = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
  // Drops the file type and keeps the set-ID and sticky bits with the permissions: 0100644 becomes
  // 0644.
  status.mode = info.st_mode & 07777;
  status.size = static_cast<std::uint64_t>(info.st_size);
  status.device = info.st_dev;
  status.inode = info.st_ino;
  status.links = info.st_nlink;
  status.owner = info.st_uid;
  status.group = info.st_gid;
  status.modified = TimeOf(info.st_mtim);
  status.accessed = TimeOf(info.st_atim);
  status.changed = TimeOf(info.st_ctim);
}

int FlagsOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      // O_NONBLOCK lets a pipe without a writer open at once, and O_NOCTTY keeps a terminal from
      // becoming the controlling one.
      return O_RDONLY | O_NONBLOCK | O_NOCTTY;
    case OpenMode::kReadEntry:
      return O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    // A file the run writes is never reached through a link, and opening
    // one never waits for a pipe's reader or a device.
    case OpenMode::kCreate:
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    case OpenMode::kReadWrite:
      // Without O_TRUNC the bytes of an existing file stay; a caller that wants it empty calls
      // Truncate.
      return O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    case OpenMode::kWrite:
      return O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    case OpenMode::kDevice:
      return O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    case OpenMode::kDirectory:
      // Held directories need no read permission: they are only worked
      // relative to; a listing opens one of its own.
      return O_PATH | O_DIRECTORY;
  }
  // Reached only for a value that is none of the enumerators.
  return O_RDONLY;
}

}  // namespace

int PosixFileSystem::StatAt(int directory, const std::string& name, bool follow,
                            FileStatus& status) {
  struct stat info;
  // An empty name stands for the directory itself; the host would answer ENOENT to an empty path.
  if (fstatat(directory, name.empty() ? "." : name.c_str(), &info,
              follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return errno;
  }
  Fill(info, status);
  return 0;
}

int PosixFileSystem::Stat(int descriptor, FileStatus& status) {
  struct stat info;
  if (fstat(descriptor, &info) != 0) return errno;
  Fill(info, status);
  return 0;
}

int PosixFileSystem::OpenAt(int directory, const std::string& name,
                            OpenMode mode, int& descriptor) {
  for (;;) {
    // O_CLOEXEC keeps the descriptor out of programs the process starts. The mode counts only when
    // a file is created, and the umask narrows it: 0666 under a umask of 022 gives 0644. On
    // failure descriptor is left at -1.
    descriptor =
        openat(directory, name.c_str(), FlagsOf(mode) | O_CLOEXEC, 0666);
    if (descriptor >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::Close(int descriptor) {
  // EINTR counts as closed: Linux has released the descriptor by then, and a second close could
  // hit a file another thread has just opened under the same number.
  if (close(descriptor) != 0 && errno != EINTR) return errno;
  return 0;
}

// Leaves the file position alone, so it can be mixed with Read on one descriptor. On an error got
// keeps its old value.
int PosixFileSystem::ReadAt(int descriptor, std::uint64_t offset, char* bytes,
                            std::size_t size, std::size_t& got) {
  for (;;) {
    const ssize_t n =
        pread(descriptor, bytes, size, static_cast<off_t>(offset));
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::Read(int descriptor, char* bytes, std::size_t size,
                          std::size_t& got) {
  for (;;) {
    const ssize_t n = read(descriptor, bytes, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

// On a pipe opened without waiting, a full pipe gives EAGAIN, which is handed back and not tried
// again here.
int PosixFileSystem::Write(int descriptor, const char* bytes, std::size_t size,
                           std::size_t& put) {
  for (;;) {
    const ssize_t n = write(descriptor, bytes, size);
    if (n >= 0) {
      put = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

// The offset holds because FlagsOf never sets O_APPEND, under which Linux's pwrite ignores it and
// writes at the end.
int PosixFileSystem::WriteAt(int descriptor, std::uint64_t offset,
                             const char* bytes, std::size_t size,
                             std::size_t& put) {
  for (;;) {
    const ssize_t n =
        pwrite(descriptor, bytes, size, static_cast<off_t>(offset));
    if (n >= 0) {
      put = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::Append(int descriptor, const char* bytes, std::size_t size,
                            std::size_t& put) {
  // iovec has no const form; the call only reads the bytes.
  iovec piece{const_cast<char*>(bytes), size};
  for (;;) {
    // With RWF_APPEND the offset does not choose the place; -1 makes the host's file position move
    // along with the write.
    const ssize_t n = pwritev2(descriptor, &piece, 1, -1, RWF_APPEND);
    if (n >= 0) {
      put = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) break;
  }
  // errno is still that of pwritev2 here, as nothing has run since. Other errors, such as ENOSPC,
  // go straight back to the caller.
  if (errno != EOPNOTSUPP && errno != EINVAL) return errno;
  // A file system without the flag: the end found again right before the
  // write.
  struct stat info;
  if (fstat(descriptor, &info) != 0) return errno;
  return WriteAt(descriptor, static_cast<std::uint64_t>(info.st_size), bytes,
                 size, put);
}

int PosixFileSystem::Seek(int descriptor, std::uint64_t offset) {
  // lseek gives the new offset and not 0, so ErrnoOf does not fit: a seek to 4096 returns 4096.
  if (lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return errno;
  }
  return 0;
}

int PosixFileSystem::Sync(int descriptor) { return ErrnoOf(fsync(descriptor)); }

int PosixFileSystem::Truncate(int descriptor, std::uint64_t length) {
  for (;;) {
    if (ftruncate(descriptor, static_cast<off_t>(length)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::SyncDirectory(int directory) {
  // A descriptor opened as kDirectory is O_PATH, which fsync refuses with EBADF, so the directory
  // is opened again for reading.
  const int own = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return errno;
  // The error is taken before close, which may change errno.
  const int error = ErrnoOf(fsync(own));
  close(own);
  return error;
}

int PosixFileSystem::SyncFileSystem(int descriptor) {
  if (syncfs(descriptor) == 0) return 0;
  if (errno != EBADF) return errno;
  // A directory held only to work relative to (O_PATH) takes no syncfs; the
  // directory itself, opened for reading, does.
  const int own = openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) {
    // Without a descriptor to spare (or the right to read the directory),
    // every file system is synced: more work, the same promise.
    sync();
    return 0;
  }
  const int error = ErrnoOf(syncfs(own));
  close(own);
  return error;
}

int PosixFileSystem::CopyModeAndTimes(int descriptor, const FileStatus& from) {
  // futimens expects the access time first and the modification time second.
  const timespec times[2] = {TimespecOf(from.accessed),
                             TimespecOf(from.modified)};
  if (fchmod(descriptor, from.mode) != 0) return errno;
  return ErrnoOf(futimens(descriptor, times));
}

// Linux may clear the set-ID bits of an executable when its owner changes, so a mode that has them
// must be set after this call. An owner or group of 4294967295, which is -1 to the host, leaves
// that one as it is.
int PosixFileSystem::ChangeOwnerAt(int directory, const std::string& name,
                                   std::uint32_t owner, std::uint32_t group) {
  return ErrnoOf(
      fchownat(directory, name.c_str(), owner, group, AT_SYMLINK_NOFOLLOW));
}

int PosixFileSystem::ChangeModeAt(int directory, const std::string& name,
                                  unsigned mode) {
  // Flag 0 follows a final symbolic link, so the file it leads to gets the mode, unlike in
  // ChangeOwnerAt.
  return ErrnoOf(fchmodat(directory, name.c_str(), mode, 0));
}

FileTime PosixFileSystem::CoarseNow() {
  timespec now{};
  // This clock stands still between ticks, so two calls close together can give the same time.
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return TimeOf(now);
}

FileTime PosixFileSystem::FineNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return TimeOf(now);
}

int PosixFileSystem::UnlinkAt(int directory, const std::string& name) {
  // Flag 0 removes no directory; for a symbolic link the link goes, not its target.
  return ErrnoOf(unlinkat(directory, name.c_str(), 0));
}

int PosixFileSystem::RenameAt(int fromDirectory, const std::string& from,
                              int toDirectory, const std::string& to) {
  if (renameat2(fromDirectory, from.c_str(), toDirectory, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // File systems without the flag: the caller has tested that the target is
  // free.
  if (errno == EINVAL || errno == ENOSYS) {
    return ErrnoOf(
        renameat(fromDirectory, from.c_str(), toDirectory, to.c_str()));
  }
  return errno;
}

int PosixFileSystem::ReplaceAt(int fromDirectory, const std::string& from,
                               int toDirectory, const std::string& to) {
  return ErrnoOf(
      renameat(fromDirectory, from.c_str(), toDirectory, to.c_str()));
}

int PosixFileSystem::ExchangeAt(int fromDirectory, const std::string& from,
                                int toDirectory, const std::string& to) {
  // No fallback here: plain renames could not swap two entries in one step. Both must exist.
  return ErrnoOf(renameat2(fromDirectory, from.c_str(), toDirectory, to.c_str(),
                           RENAME_EXCHANGE));
}

int PosixFileSystem::List(int directory, const EntryVisitor& each) {
  // The listing reads through a descriptor of its own, so the held one keeps
  // its position and stays open.
  const int own = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return errno;
  // Closed also when an entry's visitor throws.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(own), closedir);
  // Once fdopendir succeeds, closedir closes own as well; after a failure own is still open and is
  // closed here. The pointer does not call closedir on null.
  if (listing == nullptr) {
    const int error = errno;
    close(own);
    return error;
  }
  while (const dirent* entry = readdir(listing.get())) {
    if (std::strcmp(entry->d_name, ".") == 0 ||
        std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    DirectoryEntry::Kind kind = DirectoryEntry::Kind::kOther;
    if (entry->d_type == DT_REG) kind = DirectoryEntry::Kind::kRegular;
    if (entry->d_type == DT_DIR) kind = DirectoryEntry::Kind::kDirectory;
    // Some file systems report no type and give DT_UNKNOWN, so even a plain file can arrive as
    // this kind.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      kind = DirectoryEntry::Kind::kLinkOrUnknown;
    }
    // The name points into the buffer of readdir, which the next round may overwrite, so a visitor
    // that keeps it must copy it.
    each(DirectoryEntry{entry->d_name, kind});
  }
  return 0;
}

int PosixFileSystem::ChangeWorkingDirectory(int directory) {
  // Changes the whole process, all threads included, and with it what kWorkingDirectory refers to.
  // An O_PATH descriptor is enough for fchdir.
  return ErrnoOf(fchdir(directory));
}

int PosixFileSystem::CanEnter(int directory) {
  return ErrnoOf(faccessat(directory, ".", X_OK, 0));
}

int PosixFileSystem::CanWrite(int directory, const std::string& name) {
  // AT_EACCESS checks with the effective user and group, those a real write would use, not the
  // real ones.
  return ErrnoOf(faccessat(directory, name.c_str(), W_OK, AT_EACCESS));
}

int PosixFileSystem::TakeReadLease(int descriptor) {
  // Linux grants a read lease only on a descriptor opened read only, so kRead and kReadEntry fit
  // and kReadWrite does not. When another program's open breaks the lease the holder gets SIGIO,
  // whose default action ends the process.
  return ErrnoOf(fcntl(descriptor, F_SETLEASE, F_RDLCK));
}

int PosixFileSystem::StampNow(int directory, FileTime& now) {
  // O_TMPFILE needs write access, hence O_WRONLY though nothing is written. The file vanishes when
  // its only descriptor is closed.
  const int descriptor =
      openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) return errno;
  struct stat info;
  const int error = ErrnoOf(fstat(descriptor, &info));
  close(descriptor);
  // On failure now keeps its old value.
  if (error == 0) now = TimeOf(info.st_mtim);
  return error;
}

}  // namespace ferrow
