/*
 * Opens host files by name and reads and writes their raw bytes through a POSIX descriptor.
 * HostFile::Open resolves the name, refuses what the mode does not allow, opens the descriptor and
 * hands it to a PosixHostFile, which owns it from then on. Sequential writes follow a write
 * position that is kept apart from the host's own, while reads and writes at an offset touch
 * neither. Failed host calls are raised through the errno table, and interrupted opens, reads and
 * writes are tried again.
 */
#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_error.h"
#include "platform/name_cache.h"
#include "platform/names.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

class PosixHostFile : public HostFile {
 public:
  PosixHostFile(int descriptor, std::string hostPath, std::uint64_t position)
      : descriptor_(descriptor),
        hostPath_(std::move(hostPath)),
        position_(position) {}

  ~PosixHostFile() override {
    if (descriptor_ >= 0) close(descriptor_);
  }

  const std::string& hostPath() const override { return hostPath_; }

  std::uint64_t Size() override {
    struct stat info;
    if (fstat(Descriptor(), &info) != 0) RaiseHostError();
    return static_cast<std::uint64_t>(info.st_size);
  }

  std::string ReadAt(std::uint64_t offset, std::size_t n) override {
    // The buffer starts at full size and is cut to what arrived: 20 bytes asked at offset 90 of a
    // 100-byte file give 10. pread leaves the host's position alone, so offset_ stays true.
    std::string bytes(n, '\0');
    std::size_t done = 0;
    while (done < n) {
      ssize_t got = pread(Descriptor(), bytes.data() + done, n - done,
                          static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        RaiseHostError();
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
  }

  void Write(std::string_view bytes) override {
    // The host's own file position serves sequential writes, so that files
    // without positions (pipes, terminals) can be written too.
    if (offset_ != position_) {
      // Appending to a 100-byte file starts with position_ 100 and offset_ 0, so the first write
      // seeks. ESPIPE means the file has no positions, and the write goes ahead without one.
      if (lseek(Descriptor(), static_cast<off_t>(position_), SEEK_SET) < 0 &&
          errno != ESPIPE) {
        RaiseHostError();
      }
      offset_ = position_;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t put =
          write(Descriptor(), bytes.data() + done, bytes.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        RaiseHostError();
      }
      if (put == 0) throw RunError(kDiskFull);
      done += static_cast<std::size_t>(put);
      // Both positions move with each partial write, so after a failure they stand behind the
      // bytes that did get out.
      position_ += static_cast<std::size_t>(put);
      offset_ = position_;
    }
  }

  void SeekWrite(std::uint64_t offset) override { position_ = offset; }

  void WriteAt(std::uint64_t offset, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // pwrite does not move the host's position, so a later Write needs no seek on its account.
      ssize_t put =
          pwrite(Descriptor(), bytes.data() + done, bytes.size() - done,
                 static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        RaiseHostError();
      }
      if (put == 0) throw RunError(kDiskFull);
      done += static_cast<std::size_t>(put);
    }
  }

  void Close() override {
    // The member is cleared before closing, so neither a second Close nor the destructor closes
    // the same number again, even when this raises. An interrupted close counts as done and is not
    // repeated, since the number may already belong to another file.
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (descriptor >= 0 && close(descriptor) != 0 && errno != EINTR) {
      RaiseHostError();
    }
  }

 private:
  // After Close, a host call through here raises kBadFileNumber instead of passing -1 to the host.
  int Descriptor() const {
    if (descriptor_ < 0) throw RunError(kBadFileNumber);
    return descriptor_;
  }

  int descriptor_;
  std::string hostPath_;
  // Where the next Write goes, and where the host's file position stands.
  std::uint64_t position_;
  std::uint64_t offset_ = 0;
};

bool IsEmptyName(std::string_view name) {
  // A name of blanks only counts as empty too.
  return name.find_first_not_of(' ') == std::string_view::npos;
}

int OpenDescriptor(const std::string& path, HostFileMode mode) {
  for (;;) {
    int descriptor = -1;
    switch (mode) {
      case HostFileMode::kInput:
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        break;
      case HostFileMode::kOutput:
        descriptor =
            open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        break;
      // Opened without O_APPEND, under which Linux's pwrite would put WriteAt's bytes at the end
      // whatever the offset.
      case HostFileMode::kAppend:
        // Read access lets the channel look for a Ctrl-Z at the end; a file
        // that may only be written is still appended to.
        descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EACCES) {
          descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        }
        break;
    }
    if (descriptor >= 0) return descriptor;
    if (errno != EINTR) RaiseHostError();
  }
}

}  // namespace

std::unique_ptr<HostFile> HostFile::Open(std::string_view name,
                                         HostFileMode mode) {
  if (IsEmptyName(name)) throw RunError(kBadFileNumber);
  ResolvedName resolved = ResolveName(name, NameUse::kFile);
  if (!resolved.directoryExists) throw RunError(kPathNotFound);
  if (resolved.finalPart.empty()) throw RunError(kPathFileAccessError);
  if (!resolved.exists && mode == HostFileMode::kInput) {
    throw RunError(kFileNotFound);
  }
  if (resolved.exists && mode != HostFileMode::kInput) {
    // A file without any write permission is read-only, even for a user
    // whom the host would let write it.
    struct stat info;
    // Mode 0444 has none of the 0222 bits and is refused; 0644 keeps 0200 and passes. When stat
    // fails, the open below is left to report the error.
    if (stat(resolved.hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0222) == 0) {
      throw RunError(kPathFileAccessError);
    }
  }

  int descriptor = OpenDescriptor(resolved.hostPath, mode);
  struct stat info;
  if (fstat(descriptor, &info) != 0) {
    // close may overwrite errno, so the code of the failed fstat is saved first.
    int error = errno;
    close(descriptor);
    RaiseHostErrorFor(error);
  }
  // The host lets a directory be opened for reading, so input needs this check.
  if (S_ISDIR(info.st_mode)) {
    close(descriptor);
    throw RunError(kPathFileAccessError);
  }
  // Reached only after a successful open, so a file that could not be created is never noted as an
  // entry.
  if (!resolved.exists) {
    NoteEntryAdded(resolved.hostDirectory, resolved.finalPart);
  }
  std::uint64_t position = mode == HostFileMode::kAppend
                               ? static_cast<std::uint64_t>(info.st_size)
                               : 0;
  return std::make_unique<PosixHostFile>(descriptor, resolved.hostPath,
                                         position);
}

}  // namespace ferrow
