// MemoryFile: a host file kept in a string, so that a channel can be
// tested without a directory. The bytes live in a string the test owns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "channels/file_sink.h"
#include "os/host_file.h"

namespace ferrow {

class MemoryFile : public HostFile {
 public:
  explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}

  const std::string& hostPath() const override { return path_; }
  std::uint64_t Size() override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
    if (offset >= bytes_.size()) return 0;
    return bytes_.copy(into.data(), into.size(),
                       static_cast<std::size_t>(offset));
  }
  void Write(std::string_view bytes) override {
    WriteAt(position_, bytes);
    position_ += bytes.size();
  }
  void SeekWrite(std::uint64_t offset) override { position_ = offset; }
  void Append(std::string_view bytes, std::size_t& put) override {
    WriteAt(bytes_.size(), bytes);
    put = bytes.size();
  }
  void WriteAt(std::uint64_t offset, std::string_view bytes) override {
    const std::size_t at = static_cast<std::size_t>(offset);
    if (bytes_.size() < at + bytes.size()) bytes_.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + at);
  }
  void Truncate(std::uint64_t length) override {
    bytes_.resize(static_cast<std::size_t>(length));
  }
  FileStatus Status() override {
    FileStatus status;
    status.isRegular = true;
    status.size = bytes_.size();
    status.links = 1;
    return status;
  }
  void Sync() override {}
  void Close() override {}
  bool Is(const FileStatus&) const override { return false; }
  bool IsEntry(const FileStatus&) const override { return false; }

 private:
  std::string& bytes_;
  std::string path_ = "memory";
  std::uint64_t position_ = 0;
};

// Channels over bytes in memory: an output starts them anew, an append
// continues after them, an input reads them.
inline BufferedOutput MemoryOutput(std::string& bytes) {
  bytes.clear();
  return BufferedOutput(
      std::make_unique<FileSink>(std::make_unique<MemoryFile>(bytes)));
}
inline SharedAppend MemoryAppend(std::string& bytes) {
  auto file = std::make_unique<MemoryFile>(bytes);
  file->SeekWrite(bytes.size());
  return SharedAppend(std::move(file));
}
inline TextInput MemoryInput(std::string& bytes) {
  return TextInput(std::make_unique<MemoryFile>(bytes));
}

}  // namespace ferrow
