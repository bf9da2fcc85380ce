// MemoryFileSystem: a file system of one directory whose files are strings
// in memory, so that the readers of outside input can be run on bytes
// without touching a disk: every directory opened by path is that one
// directory, and Files resolves a bare name in it once the drive of the
// current directory is mapped onto the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/file_system.h"

namespace ferrow {

class MemoryFileSystem : public FileSystem {
 public:
  // Makes or replaces a file of the directory.
  void Put(const std::string& name, std::string bytes);
  // The bytes of a file; empty when there is none.
  const std::string& Get(const std::string& name) const;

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
  FileTime CoarseNow() override { return {}; }
  FileTime FineNow() override { return {}; }
  // Nobody else writes a file in memory: a lease is always granted.
  int TakeReadLease(int) override { return 0; }
  int StampNow(int, FileTime& now) override {
    now = FineNow();
    return 0;
  }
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

 private:
  // An open file: its name ("" for the directory) and its host position.
  struct Opened {
    std::string name;
    std::uint64_t position = 0;
  };
  std::string* FileOf(int descriptor);
  // Writes at offset, growing the file as needed.
  int WriteBytes(int descriptor, std::uint64_t offset, const char* bytes,
                 std::size_t size, std::size_t& put);

  std::map<std::string, std::string> files_;
  std::unordered_map<int, Opened> opened_;
  int nextDescriptor_ = 1000;
};

}  // namespace ferrow
