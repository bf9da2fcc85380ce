#include "channels/text_channel.h"

#include <algorithm>
#include <utility>

#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// Every file channel is this wide, which means no line is ever broken.
constexpr long kChannelWidth = 255;
// Output is held back until this much is pending, or the channel closes.
constexpr std::size_t kBufferSize = 64 * 1024;
// An appended file is searched for its end-of-text mark this far back.
constexpr std::uint64_t kEndMarkWindow = 128;
constexpr char kEndOfText = 0x1A;
constexpr char kLineEnd[] = "\r\n";

void AdvanceColumn(long& column, std::string_view bytes) {
  for (char byte : bytes) {
    if (byte == '\r') {
      column = 0;
    } else if (static_cast<unsigned char>(byte) >= 0x20) {
      ++column;
    }
  }
}

}  // namespace

TextChannel::TextChannel(ChannelKind kind, std::unique_ptr<HostFile> file)
    : kind_(kind), file_(std::move(file)), hostPath_(file_->hostPath()) {
  if (kind == ChannelKind::kAppend) {
    end_ = file_->Size();
    PlaceAppendPosition();
  }
}

// Writing goes on at the first end-of-text mark among the file's last bytes,
// overwriting it, or at the end of the file when there is none. The bytes
// from there on are kept, to be put back when a write is taken back.
void TextChannel::PlaceAppendPosition() {
  const std::uint64_t from = end_ > kEndMarkWindow ? end_ - kEndMarkWindow : 0;
  std::string tail = file_->ReadAt(from, static_cast<std::size_t>(end_ - from));
  const std::size_t mark = std::min(tail.find(kEndOfText), tail.size());
  start_ = from + mark;
  written_ = 0;
  beyond_ = tail.substr(mark);
  file_->SeekWrite(start_);
}

void TextChannel::TrackAppended(std::string_view bytes) {
  beyond_.erase(0, std::min(bytes.size(), beyond_.size()));
}

bool TextChannel::Holds(const FileStatus& status) const {
  // A file of another length has been written by someone else since.
  return IsOpen() && file_->Is(status) && status.size == end_;
}

void TextChannel::Reopen() {
  column_ = 0;
  const std::uint64_t at = position();
  written_ = 0;
  // When the channel wrote the file's end itself, without a Ctrl-Z, its last
  // 128 bytes hold none: the file goes on where the channel stopped, and
  // the channel knows what it ends with.
  if (at == end_ && !wroteEndMark_) {
    start_ = at;
    file_->SeekWrite(at);
    return;
  }
  PlaceAppendPosition();
  wroteEndMark_ = false;
}

TextChannel::Point TextChannel::Mark() {
  RequireWritable();
  WriteOut();
  return Point{position(), end_, column_, wroteEndMark_, beyond_};
}

void TextChannel::GoBackTo(const Point& point) {
  RequireWritable();
  pending_.clear();
  file_->Truncate(point.end);
  // Only what was written over is put back, so that a disk without room for
  // a single byte more still takes it.
  if (!point.beyond.empty() &&
      file_->ReadAt(point.position, point.beyond.size()) != point.beyond) {
    file_->WriteAt(point.position, point.beyond);
  }
  file_->SeekWrite(point.position);
  start_ = point.position;
  written_ = 0;
  end_ = point.end;
  column_ = point.column;
  wroteEndMark_ = point.wroteEndMark;
  beyond_ = point.beyond;
}

void TextChannel::CutBackTo(std::uint64_t length) {
  Point point;
  point.position = length;
  point.end = length;
  GoBackTo(point);
}

void TextChannel::WriteThrough(const Point& point) {
  RequireWritable();
  std::string pending = std::move(pending_);
  pending_.clear();
  if (pending.empty()) return;
  try {
    file_->Write(pending);
  } catch (const RunError& error) {
    GoBackTo(point);
    if (error.number() == kDiskFull) file_.reset();
    throw;
  }
}

void TextChannel::RequireWritable() const {
  if (!IsOpen()) throw RunError(kBadFileNumber);
  if (kind_ == ChannelKind::kInput) throw RunError(kBadFileMode);
}

void TextChannel::RequireReadable() const {
  if (!IsOpen()) throw RunError(kBadFileNumber);
  if (kind_ != ChannelKind::kInput) throw RunError(kBadFileMode);
}

// Runs one write to the file. A disk that cannot take the bytes closes the
// channel: nothing more can be written to it.
template <typename WriteStep>
void TextChannel::WriteToFile(WriteStep step) {
  try {
    step(*file_);
  } catch (const RunError& error) {
    if (error.number() == kDiskFull) file_.reset();
    throw;
  }
}

// Hands the pending bytes to the file. They leave the buffer first, so that a
// failed write is not repeated when the channel closes later.
void TextChannel::WriteOut() {
  std::string pending = std::move(pending_);
  pending_.clear();
  if (pending.empty()) return;
  WriteToFile([&](HostFile& file) { file.Write(pending); });
}

void TextChannel::Put(std::string_view bytes) {
  RequireWritable();
  pending_.append(bytes);
  written_ += bytes.size();
  if (position() > end_) end_ = position();
  if (bytes.find(kEndOfText) != std::string_view::npos) wroteEndMark_ = true;
  if (kind_ == ChannelKind::kAppend) TrackAppended(bytes);
  AdvanceColumn(column_, bytes);
  if (pending_.size() >= kBufferSize) WriteOut();
}

void TextChannel::Write(std::string_view text) { Put(text); }

void TextChannel::WriteNumber(long long n) { Put(NumberText(n)); }

void TextChannel::MoveToColumn(long c) {
  RequireWritable();
  if (c < 0) c = 0;
  if (c > kChannelWidth) c %= kChannelWidth;
  long target = c > 1 ? c - 1 : 0;
  if (column_ > target) Put(kLineEnd);
  if (target > column_) Put(RepeatByte(target - column_, ' '));
}

void TextChannel::EndLine() { Put(kLineEnd); }

void TextChannel::OverwriteAt(std::uint64_t offset, std::string_view bytes) {
  RequireWritable();
  WriteOut();
  WriteToFile([&](HostFile& file) { file.WriteAt(offset, bytes); });
}

std::string TextChannel::ReadLine() {
  RequireReadable();
  return reader_.ReadLine(*file_);
}

bool TextChannel::AtEnd() {
  RequireReadable();
  return reader_.AtEnd(*file_);
}

void TextChannel::Close() {
  if (!IsOpen()) return;
  if (kind_ != ChannelKind::kInput) WriteOut();
  if (!IsOpen()) return;
  std::unique_ptr<HostFile> closing = std::move(file_);
  closing->Close();
}

}  // namespace ferrow
