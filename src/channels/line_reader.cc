#include "channels/line_reader.h"

#include <algorithm>
#include <span>

#include "text/run_error.h"

namespace ferrow {

namespace {

// Input is read this much at a time.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr char kEndOfText = 0x1A;

}  // namespace

// Reads the next chunk behind what is buffered, dropping what has been taken.
// The first read asks for one byte more than the file had when it was opened,
// so that a small file is read, and its end found, in one read.
bool LineReader::Fill(HostFile& file) {
  if (inputEnded_) return false;
  bytes_.erase(0, readPosition_);
  readPosition_ = 0;
  const std::size_t want =
      readOffset_ == 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(
                             file.Size() + 1, kReadChunk))
                       : kReadChunk;
  // Read straight in behind what is kept.
  const std::size_t kept = bytes_.size();
  bytes_.resize(kept + want);
  const std::size_t got =
      file.ReadAt(readOffset_, std::span<char>(bytes_).subspan(kept));
  bytes_.resize(kept + got);
  readOffset_ += got;
  if (got < want) inputEnded_ = true;
  const std::size_t mark = bytes_.find(kEndOfText, kept);
  if (mark != std::string::npos) {
    bytes_.resize(mark);
    inputEnded_ = true;
  }
  return bytes_.size() > kept;
}

bool LineReader::Available(HostFile& file) {
  while (readPosition_ >= bytes_.size()) {
    if (!Fill(file)) return false;
  }
  return true;
}

std::string LineReader::ReadLine(HostFile& file) {
  if (!Available(file)) throw RunError(kInputPastEnd);
  std::string line;
  lineCut_ = false;
  while (Available(file)) {
    char byte = bytes_[readPosition_++];
    if (byte == '\r') {
      if (Available(file) && bytes_[readPosition_] == '\n') ++readPosition_;
      return line;
    }
    if (byte == '\n') return line;
    if (byte == '\0') continue;
    if (line.size() < kLineKept) {
      line.push_back(byte);
    } else if (byte != ' ') {
      lineCut_ = true;
    }
  }
  return line;
}

}  // namespace ferrow
