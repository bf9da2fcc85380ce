// FileSystemWrapper: a file system that hands every call to another one, so
// that a file system made on top of it overrides only the calls it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/file_system.h"

namespace ferrow {

// Each method passes its arguments on unchanged and returns what the target returns, so a subclass
// can change one call and leave the rest alone. Calls the target makes on itself do not come back
// here: when PosixFileSystem::Append falls back to WriteAt, it uses its own, and a subclass that
// overrides only WriteAt does not see that write.
class FileSystemWrapper : public FileSystem {
 public:
  // Keeps a reference and owns nothing, so the target must outlive the wrapper. To put one wrapper
  // on another, pass the inner one as a FileSystem&; passed by its own type it selects the copy
  // constructor, and both then share one target.
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}

  // The file system every call is handed to.
  FileSystem& target() const { return target_; }

  int StatAt(int directory, const std::string& name, bool follow,
             FileStatus& status) override {
    return target_.StatAt(directory, name, follow, status);
  }
  int Stat(int descriptor, FileStatus& status) override {
    return target_.Stat(descriptor, status);
  }
  // An override that makes an open fail can return an errno value without calling the target; then
  // nothing was opened and nothing needs closing.
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override {
    return target_.OpenAt(directory, name, mode, descriptor);
  }
  int Close(int descriptor) override { return target_.Close(descriptor); }
  // An override that answers by itself must set got when it returns 0, since 0 bytes read means
  // the end of the file.
  int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
             std::size_t size, std::size_t& got) override {
    return target_.ReadAt(descriptor, offset, bytes, size, got);
  }
  int Read(int descriptor, char* bytes, std::size_t size,
           std::size_t& got) override {
    return target_.Read(descriptor, bytes, size, got);
  }
  int Write(int descriptor, const char* bytes, std::size_t size,
            std::size_t& put) override {
    return target_.Write(descriptor, bytes, size, put);
  }
  int WriteAt(int descriptor, std::uint64_t offset, const char* bytes,
              std::size_t size, std::size_t& put) override {
    return target_.WriteAt(descriptor, offset, bytes, size, put);
  }
  int Append(int descriptor, const char* bytes, std::size_t size,
             std::size_t& put) override {
    return target_.Append(descriptor, bytes, size, put);
  }
  int Seek(int descriptor, std::uint64_t offset) override {
    return target_.Seek(descriptor, offset);
  }
  int Sync(int descriptor) override { return target_.Sync(descriptor); }
  int Truncate(int descriptor, std::uint64_t length) override {
    return target_.Truncate(descriptor, length);
  }
  int SyncDirectory(int directory) override {
    return target_.SyncDirectory(directory);
  }
  int SyncFileSystem(int descriptor) override {
    return target_.SyncFileSystem(descriptor);
  }
  int CopyModeAndTimes(int descriptor, const FileStatus& from) override {
    return target_.CopyModeAndTimes(descriptor, from);
  }
  int ChangeOwnerAt(int directory, const std::string& name, std::uint32_t owner,
                    std::uint32_t group) override {
    return target_.ChangeOwnerAt(directory, name, owner, group);
  }
  int ChangeModeAt(int directory, const std::string& name,
                   unsigned mode) override {
    return target_.ChangeModeAt(directory, name, mode);
  }
  // The two clocks return a time and no errno, so an override has no way to report a failure.
  FileTime CoarseNow() override { return target_.CoarseNow(); }
  FileTime FineNow() override { return target_.FineNow(); }
  int UnlinkAt(int directory, const std::string& name) override {
    return target_.UnlinkAt(directory, name);
  }
  // An override sees one call even where PosixFileSystem tries two renames inside it.
  int RenameAt(int fromDirectory, const std::string& from, int toDirectory,
               const std::string& to) override {
    return target_.RenameAt(fromDirectory, from, toDirectory, to);
  }
  int ReplaceAt(int fromDirectory, const std::string& from, int toDirectory,
                const std::string& to) override {
    return target_.ReplaceAt(fromDirectory, from, toDirectory, to);
  }
  int ExchangeAt(int fromDirectory, const std::string& from, int toDirectory,
                 const std::string& to) override {
    return target_.ExchangeAt(fromDirectory, from, toDirectory, to);
  }
  // The target calls the visitor directly. An override that hides or changes entries has to pass a
  // visitor of its own that calls this one.
  int List(int directory, const EntryVisitor& each) override {
    return target_.List(directory, each);
  }
  int ChangeWorkingDirectory(int directory) override {
    return target_.ChangeWorkingDirectory(directory);
  }
  int CanEnter(int directory) override { return target_.CanEnter(directory); }
  int CanWrite(int directory, const std::string& name) override {
    return target_.CanWrite(directory, name);
  }
  int TakeReadLease(int descriptor) override {
    return target_.TakeReadLease(descriptor);
  }
  int StampNow(int directory, FileTime& now) override {
    return target_.StampNow(directory, now);
  }

 private:
  // Set once by the constructor; a reference cannot be pointed elsewhere, so wrappers cannot be
  // assigned to each other.
  FileSystem& target_;
};

}  // namespace ferrow
