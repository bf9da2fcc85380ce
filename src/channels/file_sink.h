// FileSink: a file of the run's own, written from its start (or from where
// it was opened at) onward, byte after byte; a file written whole takes its
// name when the sink is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "channels/output_sink.h"
#include "os/host_file.h"

namespace ferrow {

class FileSink : public OutputSink {
 public:
  // Takes over a file open for output; writing goes on where it stands.
  explicit FileSink(std::unique_ptr<HostFile> file);

  const std::string& hostPath() const override { return hostPath_; }
  bool IsOpen() const override { return file_ != nullptr; }
  std::uint64_t position() const override { return at_; }
  void Hand(std::string_view bytes) override;
  void WriteAt(std::uint64_t offset, std::string_view bytes) override;
  void Close() override;
  // A file the disk filled under never takes its name, which keeps the file
  // it held: what was written of it is removed.
  void Drop() override;

 private:
  std::unique_ptr<HostFile> file_;
  std::string hostPath_;
  // Where the next byte handed to the file goes.
  std::uint64_t at_ = 0;
};

}  // namespace ferrow
