#include "os/host_file.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "os/host_error.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

class PosixHostFile : public HostFile {
 public:
  // dosName names the file, with its host path, in the details of failing
  // reads and writes.
  PosixHostFile(FileSystem& system, int descriptor, std::string hostPath,
                std::string dosName, const FileStatus& status)
      : system_(system),
        descriptor_(descriptor),
        hostPath_(std::move(hostPath)),
        dosName_(std::move(dosName)),
        size_(status.size),
        device_(status.device),
        inode_(status.inode),
        changedUpTo_(status.modified) {}

  ~PosixHostFile() override {
    if (descriptor_ >= 0) system_.Close(descriptor_);
  }

  const std::string& hostPath() const override { return hostPath_; }

  std::uint64_t Size() override { return size_; }

  bool IsEntry(const FileStatus& status) const override {
    return status.device == device_ && status.inode == inode_;
  }

  bool Is(const FileStatus& status) const override {
    // A modification time after the file's own last write is another
    // program's.
    return status.device == device_ && status.inode == inode_ &&
           !(changedUpTo_ < status.modified);
  }

  std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
    // One read: a file gives fewer bytes than asked only at its end.
    std::size_t got = 0;
    Check("read",
          system_.ReadAt(Descriptor(), offset, into.data(), into.size(), got));
    return got;
  }

  void Write(std::string_view bytes) override {
    // The host's own file position serves sequential writes, so that files
    // without positions (pipes, terminals) can be written too.
    if (offset_ != position_) {
      const int error = system_.Seek(Descriptor(), position_);
      if (error != ESPIPE) Check("write", error);
      offset_ = position_;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      std::size_t put = 0;
      Check("write", system_.Write(Descriptor(), bytes.data() + done,
                                   bytes.size() - done, put));
      if (put == 0) RaiseFull();
      done += put;
      position_ += put;
      offset_ = position_;
    }
    changedUpTo_ = system_.FineNow();
  }

  void SeekWrite(std::uint64_t offset) override { position_ = offset; }

  void Append(std::string_view bytes, std::size_t& put) override {
    put = 0;
    while (put < bytes.size()) {
      std::size_t got = 0;
      Check("write", system_.Append(Descriptor(), bytes.data() + put,
                                    bytes.size() - put, got));
      if (got == 0) RaiseFull();
      put += got;
    }
    changedUpTo_ = system_.FineNow();
  }

  void WriteAt(std::uint64_t offset, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      std::size_t put = 0;
      Check("write",
            system_.WriteAt(Descriptor(), offset + done, bytes.data() + done,
                            bytes.size() - done, put));
      if (put == 0) RaiseFull();
      done += put;
    }
    changedUpTo_ = system_.FineNow();
  }

  void Truncate(std::uint64_t length) override {
    Check("truncate", system_.Truncate(Descriptor(), length));
    changedUpTo_ = system_.FineNow();
  }

  FileStatus Status() override {
    FileStatus status;
    Check("stat", system_.Stat(Descriptor(), status));
    return status;
  }

  void Sync() override { Check("sync", system_.Sync(Descriptor())); }

  void Close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (descriptor >= 0) Check("close", system_.Close(descriptor));
  }

 private:
  void Check(std::string_view operation, int error) const {
    if (error != 0) {
      RaiseHostFailure(error, FailureDetail(operation, Named(), error));
    }
  }
  // A write that the disk takes nothing of.
  [[noreturn]] void RaiseFull() const {
    throw RunError(kDiskFull).With(FailureDetail("write", Named(), ENOSPC));
  }
  // Built only for a failure: most files never need it.
  std::string Named() const { return NamedPath(dosName_, hostPath_); }

  int Descriptor() const {
    if (descriptor_ < 0) throw RunError(kBadFileNumber);
    return descriptor_;
  }

  FileSystem& system_;
  int descriptor_;
  std::string hostPath_;
  std::string dosName_;
  std::uint64_t size_;
  std::uint64_t device_;
  std::uint64_t inode_;
  // The latest modification time the file can carry from its own writes.
  FileTime changedUpTo_;
  // Where the next Write goes, and where the host's file position stands.
  std::uint64_t position_ = 0;
  std::uint64_t offset_ = 0;
};

}  // namespace

std::unique_ptr<HostFile> MakeHostFile(FileSystem& system, int descriptor,
                                       std::string hostPath,
                                       std::string dosName,
                                       const FileStatus& status) {
  return std::make_unique<PosixHostFile>(
      system, descriptor, std::move(hostPath), std::move(dosName), status);
}

std::string HostFile::ReadAt(std::uint64_t offset, std::size_t n) {
  std::string bytes(n, '\0');
  bytes.resize(ReadAt(offset, std::span<char>(bytes)));
  return bytes;
}

std::string HostFile::ReadRest(std::uint64_t offset) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string bytes;
  for (;;) {
    const std::string piece = ReadAt(offset + bytes.size(), kPiece);
    bytes += piece;
    if (piece.size() < kPiece) return bytes;
  }
}

}  // namespace ferrow
