#include "channels/file_sink.h"

#include <utility>

#include "text/run_error.h"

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
  std::unique_ptr<HostFile> dropped = std::move(file_);
  try {
    dropped->Close();
  } catch (const RunError&) {
    // The full disk is what the run reports; a file that cannot take its
    // name then keeps the one it had.
  }
}

}  // namespace ferrow
