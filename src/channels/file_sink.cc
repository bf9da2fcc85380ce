#include "channels/file_sink.h"

#include <utility>

namespace ferrow {

FileSink::FileSink(std::unique_ptr<HostFile> file)
    : file_(std::move(file)), hostPath_(file_->hostPath()) {}

void FileSink::Hand(std::string_view bytes) {
  file_->Write(bytes);
  at_ += bytes.size();
}

void FileSink::WriteAt(std::uint64_t offset, std::string_view bytes) {
  file_->WriteAt(offset, bytes);
}

void FileSink::Close() {
  std::unique_ptr<HostFile> closing = std::move(file_);
  closing->Close();
}

void FileSink::Drop() {
  // Let go without Close: a file written under a hidden name is removed.
  file_.reset();
}

}  // namespace ferrow
