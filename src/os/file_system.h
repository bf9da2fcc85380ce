// FileSystem: the host's file and directory calls, one virtual function each,
// so that tests can wrap them and make a chosen call fail. Names are relative
// to an open directory; every call gives 0 or the host's errno and raises
// nothing. The DOS-name layer (Files) is built on top of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ferrow {

// Stands for the host's current working directory in the calls below.
constexpr int kWorkingDirectory = -100;

// The host's limit on a path's length, its final NUL included: a longer path
// names nothing.
extern const std::size_t kHostPathLimit;

// No open ever waits: a pipe or a device opens at once (or is refused). No
// open for writing follows a symbolic link.
enum class OpenMode {
  kRead,       // read only
  kReadEntry,  // read only, the entry itself: a symbolic link is not followed
  kCreate,     // write only; a new file: EEXIST when the name holds any entry,
               // a link or a pipe included
  kReadWrite,  // read and write; create when missing, never empty; ELOOP for
               // a symbolic link
  kWrite,      // write only; create when missing, never empty; ELOOP for a
               // symbolic link, ENXIO for a pipe nobody reads
  kDevice,     // write only, a device that is there: nothing is created,
               // ELOOP for a symbolic link
  kDirectory,  // a directory, to work relative to
};

// A point in time to the nanosecond.
struct FileTime {
  std::int64_t seconds = 0;
  long nanoseconds = 0;
  auto operator<=>(const FileTime&) const = default;
};

struct FileStatus {
  bool isDirectory = false;
  bool isRegular = false;
  bool isLink = false;
  bool isPipe = false;
  bool isDevice = false;  // a character or block device
  unsigned mode = 0;      // permission bits
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  FileTime modified;
  FileTime accessed;
  // The last change of the entry itself (its bytes, name, links or mode),
  // stamped by the host: no program can set it back.
  FileTime changed;
};

struct DirectoryEntry {
  // Valid only while the listing hands the entry over.
  std::string_view name;
  // What the listing says the entry is; a link or an unknown kind needs a
  // look of its own.
  enum class Kind { kRegular, kDirectory, kOther, kLinkOrUnknown };
  Kind kind = Kind::kLinkOrUnknown;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // fstatat: follow decides whether a final symbolic link is followed.
  virtual int StatAt(int directory, const std::string& name, bool follow,
                     FileStatus& status) = 0;
  virtual int Stat(int descriptor, FileStatus& status) = 0;
  virtual int OpenAt(int directory, const std::string& name, OpenMode mode,
                     int& descriptor) = 0;
  virtual int Close(int descriptor) = 0;
  // pread; got is what was read (0 at the end).
  virtual int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
                     std::size_t size, std::size_t& got) = 0;
  // read at the host's file position.
  virtual int Read(int descriptor, char* bytes, std::size_t size,
                   std::size_t& got) = 0;
  // write at the host's file position; put is what was written.
  virtual int Write(int descriptor, const char* bytes, std::size_t size,
                    std::size_t& put) = 0;
  virtual int WriteAt(int descriptor, std::uint64_t offset, const char* bytes,
                      std::size_t size, std::size_t& put) = 0;
  // pwritev2 with RWF_APPEND: writes at the file's end as it is at the moment
  // of the write, whatever another program appended meanwhile.
  virtual int Append(int descriptor, const char* bytes, std::size_t size,
                     std::size_t& put) = 0;
  // lseek to an offset from the start; ESPIPE for pipes and terminals.
  virtual int Seek(int descriptor, std::uint64_t offset) = 0;
  virtual int Sync(int descriptor) = 0;
  // ftruncate: the open file cut to length bytes (or made that long).
  virtual int Truncate(int descriptor, std::uint64_t length) = 0;
  // Flushes an open directory's entries to the disk.
  virtual int SyncDirectory(int directory) = 0;
  // syncfs: everything written to the file system that holds the open file
  // or directory, by any program, reaches the disk: file bytes and
  // directory entries alike.
  virtual int SyncFileSystem(int descriptor) = 0;
  // Gives an open file the permission bits and dates of another.
  virtual int CopyModeAndTimes(int descriptor, const FileStatus& from) = 0;
  // fchownat without following a final link: gives an entry an owner and a
  // group; EPERM when the run may not.
  virtual int ChangeOwnerAt(int directory, const std::string& name,
                            std::uint32_t owner, std::uint32_t group) = 0;
  // fchmodat: gives a file its permission bits.
  virtual int ChangeModeAt(int directory, const std::string& name,
                           unsigned mode) = 0;
  // The coarse clock that stamps changes to directories, to its tick.
  virtual FileTime CoarseNow() = 0;
  // The fine clock: every time the host stamped on a file or directory during
  // a call that has returned lies at or before it.
  virtual FileTime FineNow() = 0;
  virtual int UnlinkAt(int directory, const std::string& name) = 0;
  // renameat2 that never replaces an existing target (plain renameat where
  // the file system lacks the flag).
  virtual int RenameAt(int fromDirectory, const std::string& from,
                       int toDirectory, const std::string& to) = 0;
  // renameat, which puts the file in the place of an existing target in one
  // step.
  virtual int ReplaceAt(int fromDirectory, const std::string& from,
                        int toDirectory, const std::string& to) = 0;
  // renameat2 with RENAME_EXCHANGE: the two entries trade places in one
  // step.
  virtual int ExchangeAt(int fromDirectory, const std::string& from,
                         int toDirectory, const std::string& to) = 0;
  // Hands each entry of an open directory to each, one at a time in the
  // order the directory lists them, "." and ".." left out; nothing of the
  // listing is kept, so that a directory of any size costs the same memory.
  // A failure may come after some entries have been handed over.
  using EntryVisitor = std::function<void(const DirectoryEntry&)>;
  virtual int List(int directory, const EntryVisitor& each) = 0;
  // Makes an open directory the host's working directory.
  virtual int ChangeWorkingDirectory(int directory) = 0;
  // Whether the directory may be entered (search permission).
  virtual int CanEnter(int directory) = 0;
  // Whether the user running the program may write the entry of the name in
  // the directory, or for "." make and remove files in the directory itself
  // (write permission, on a mount that is not read-only).
  virtual int CanWrite(int directory, const std::string& name) = 0;
  // fcntl F_SETLEASE F_RDLCK: a read lease on an open file, which lasts
  // until the descriptor is closed; while it lasts another program's open
  // for writing waits for it. EAGAIN while any program holds the file open
  // for writing; EACCES or EPERM when the run neither owns the file nor may
  // lease others' (CAP_LEASE); EINVAL where the file system has no leases.
  virtual int TakeReadLease(int descriptor) = 0;
  // The time the file system stamps on a file made in the directory now: a
  // nameless file (O_TMPFILE) made there, looked at and let go, which
  // leaves no entry behind.
  virtual int StampNow(int directory, FileTime& now) = 0;
};

// The real calls.
class PosixFileSystem : public FileSystem {
 public:
  int StatAt(int directory, const std::string& name, bool follow,
             FileStatus& status) override;
  int Stat(int descriptor, FileStatus& status) override;
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override;
  int Close(int descriptor) override;
  int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
             std::size_t size, std::size_t& got) override;
  int Read(int descriptor, char* bytes, std::size_t size,
           std::size_t& got) override;
  int Write(int descriptor, const char* bytes, std::size_t size,
            std::size_t& put) override;
  int WriteAt(int descriptor, std::uint64_t offset, const char* bytes,
              std::size_t size, std::size_t& put) override;
  int Append(int descriptor, const char* bytes, std::size_t size,
             std::size_t& put) override;
  int Seek(int descriptor, std::uint64_t offset) override;
  int Sync(int descriptor) override;
  int Truncate(int descriptor, std::uint64_t length) override;
  int SyncDirectory(int directory) override;
  int SyncFileSystem(int descriptor) override;
  int CopyModeAndTimes(int descriptor, const FileStatus& from) override;
  int ChangeOwnerAt(int directory, const std::string& name, std::uint32_t owner,
                    std::uint32_t group) override;
  int ChangeModeAt(int directory, const std::string& name,
                   unsigned mode) override;
  FileTime CoarseNow() override;
  FileTime FineNow() override;
  int UnlinkAt(int directory, const std::string& name) override;
  int RenameAt(int fromDirectory, const std::string& from, int toDirectory,
               const std::string& to) override;
  int ReplaceAt(int fromDirectory, const std::string& from, int toDirectory,
                const std::string& to) override;
  int ExchangeAt(int fromDirectory, const std::string& from, int toDirectory,
                 const std::string& to) override;
  int List(int directory, const EntryVisitor& each) override;
  int ChangeWorkingDirectory(int directory) override;
  int CanEnter(int directory) override;
  int CanWrite(int directory, const std::string& name) override;
  int TakeReadLease(int descriptor) override;
  int StampNow(int directory, FileTime& now) override;
};

}  // namespace ferrow
