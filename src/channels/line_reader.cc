#include "channels/line_reader.h"

#include <algorithm>
#include <array>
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

// Where the bytes from the read position on stop being the line's text: at
// the first CR, LF or NUL, or at the window's end. Lines are short: one pass
// over their bytes, each looked up once, beats a search for each of the three.
std::size_t LineReader::LineStop() const {
  static constexpr auto kStops = [] {
    std::array<bool, 256> stops{};
    stops['\r'] = stops['\n'] = stops['\0'] = true;
    return stops;
  }();
  std::size_t at = readPosition_;
  while (at < bytes_.size() &&
         !kStops[static_cast<unsigned char>(bytes_[at])]) {
    ++at;
  }
  return at;
}

// Adds a run of the line's text, up to what a line keeps; a cut-off rest
// that holds more than blanks marks the line as cut.
void LineReader::Keep(std::string& line, std::string_view run) {
  const std::size_t room = kLineKept - line.size();
  if (run.size() <= room) {
    line.append(run);
    return;
  }
  line.append(run.substr(0, room));
  if (run.find_first_not_of(' ', room) != std::string_view::npos) {
    lineCut_ = true;
  }
}

std::string LineReader::ReadLine(HostFile& file) {
  std::string line;
  ReadLine(file, line);
  return line;
}

void LineReader::ReadLine(HostFile& file, std::string& line) {
  if (!Available(file)) throw RunError(kInputPastEnd);
  line.clear();
  lineCut_ = false;
  while (Available(file)) {
    const std::size_t stop = LineStop();
    Keep(line,
         std::string_view(bytes_).substr(readPosition_, stop - readPosition_));
    readPosition_ = stop;
    // A line the window ends in goes on in the next read.
    if (stop == bytes_.size()) continue;
    const char byte = bytes_[readPosition_++];
    if (byte == '\0') continue;
    if (byte == '\r' && Available(file) && bytes_[readPosition_] == '\n') {
      ++readPosition_;
    }
    return;
  }
}

}  // namespace ferrow
