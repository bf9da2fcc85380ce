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

// Moves the column past the bytes: a CR goes back to the line's start, other
// control bytes take no column. Only the bytes after the last CR count, and
// that CR is found from the end.
void AdvanceColumn(long& column, std::string_view bytes) {
  const std::size_t lastReturn = bytes.rfind('\r');
  if (lastReturn != std::string_view::npos) {
    column = 0;
    bytes.remove_prefix(lastReturn + 1);
  }
  column += std::count_if(bytes.begin(), bytes.end(), [](char byte) {
    return static_cast<unsigned char>(byte) >= 0x20;
  });
}

}  // namespace

TextChannel::TextChannel(ChannelKind kind, std::unique_ptr<HostFile> file)
    : kind_(kind), file_(std::move(file)), hostPath_(file_->hostPath()) {
  if (kind == ChannelKind::kAppend) {
    fileEnd_ = file_->Size();
    PlaceAppendPosition();
    endFound_ = true;
  }
}

// Writing goes on at the first end-of-text mark among the file's last bytes,
// overwriting it, or at the end of the file when there is none. The bytes
// from there on are kept, to be put back when a write is taken back.
void TextChannel::PlaceAppendPosition() {
  const std::uint64_t from =
      fileEnd_ > kEndMarkWindow ? fileEnd_ - kEndMarkWindow : 0;
  std::string tail =
      file_->ReadAt(from, static_cast<std::size_t>(fileEnd_ - from));
  // A file cut shorter meanwhile ends where the read ends.
  fileEnd_ = from + tail.size();
  const std::size_t mark = std::min(tail.find(kEndOfText), tail.size());
  at_ = from + mark;
  beyond_ = tail.substr(mark);
}

void TextChannel::NoteHandedOver(std::string_view bytes) {
  beyond_.erase(0, std::min(bytes.size(), beyond_.size()));
  at_ += bytes.size();
  fileEnd_ = std::max(fileEnd_, at_);
}

void TextChannel::HandOutAppended(const std::string& pending) {
  // Another program may have written since the channel last did: its end as
  // found now counts, with the end-of-text rule. Right after an open the end
  // has just been found.
  bool moved = false;
  if (!endFound_ && !endOnlyAtOpen_) {
    const std::uint64_t size = file_->Status().size;
    moved = size != fileEnd_;
    if (moved) {
      fileEnd_ = size;
      PlaceAppendPosition();
    }
  }
  endFound_ = false;
  if (handed_) {
    handed_->interleaved = handed_->interleaved || moved;
  } else {
    handed_ = Handed{at_, fileEnd_, beyond_, fileEnd_, true, false};
  }
  if (at_ == fileEnd_) {
    // At the end as it is at the moment of the write, so that lines another
    // program appends at the same time are never written over.
    std::size_t put = 0;
    try {
      file_->Append(pending, put);
    } catch (const RunError&) {
      handed_->endAfter = fileEnd_ + put;
      throw;
    }
  } else {
    // Over an end-of-text mark and what follows it.
    try {
      file_->SeekWrite(at_);
      file_->Write(pending);
    } catch (const RunError&) {
      handed_->endAfter = std::max(fileEnd_, at_ + pending.size());
      handed_->exact = false;
      throw;
    }
  }
  NoteHandedOver(pending);
  handed_->endAfter = fileEnd_;
}

void TextChannel::HandOut(std::string& pending) {
  if (kind_ == ChannelKind::kAppend) {
    HandOutAppended(pending);
    return;
  }
  file_->Write(pending);
  at_ += pending.size();
}

bool TextChannel::Holds(const FileStatus& status) const {
  // A file of another length has been written by someone else since.
  return IsOpen() && pending_.empty() && file_->Is(status) &&
         status.size == fileEnd_;
}

void TextChannel::Reopen() {
  column_ = 0;
  counted_ = pending_.size();
  endFound_ = true;
  // When the channel wrote the file's end itself, without a Ctrl-Z, its last
  // 128 bytes hold none: the file goes on where the channel stopped, and
  // the channel knows what it ends with.
  if (at_ == fileEnd_ && !wroteEndMark_) return;
  PlaceAppendPosition();
  wroteEndMark_ = false;
}

TextChannel::Point TextChannel::Mark() {
  RequireWritable();
  WriteOut();
  handed_.reset();
  return Point{at_, fileEnd_, column_, wroteEndMark_, beyond_};
}

bool TextChannel::GoBackTo(const Point& point) {
  RequireWritable();
  pending_.clear();
  column_ = point.column;
  counted_ = 0;
  wroteEndMark_ = point.wroteEndMark;
  if (!handed_) return true;
  const Handed handed = std::move(*handed_);
  handed_.reset();
  const std::uint64_t size = file_->Status().size;
  const bool alone =
      !handed.interleaved &&
      (handed.exact ? size == handed.endAfter : size <= handed.endAfter);
  if (!alone) {
    // Another program wrote after these bytes: cutting them out would cut
    // its bytes too, so the file stays as it is.
    fileEnd_ = size;
    PlaceAppendPosition();
    return false;
  }
  file_->Truncate(handed.sizeBefore);
  // Only what was written over is put back, so that a disk without room for
  // a single byte more still takes it.
  if (!handed.overwritten.empty() &&
      file_->ReadAt(handed.from, handed.overwritten.size()) !=
          handed.overwritten) {
    file_->WriteAt(handed.from, handed.overwritten);
  }
  at_ = handed.from;
  fileEnd_ = handed.sizeBefore;
  beyond_ = handed.overwritten;
  return true;
}

void TextChannel::CutBackTo(std::uint64_t length) {
  RequireWritable();
  pending_.clear();
  handed_.reset();
  file_->Truncate(length);
  // The file now ends where the channel writes next, as after an open.
  at_ = length;
  fileEnd_ = length;
  endFound_ = true;
  column_ = 0;
  counted_ = 0;
  wroteEndMark_ = false;
  beyond_.clear();
}

void TextChannel::WriteThrough(const Point& point) {
  RequireWritable();
  if (pending_.empty()) return;
  std::string pending = TakePending();
  try {
    HandOut(pending);
    GiveBack(pending);
  } catch (const RunError& error) {
    const bool takenBack = GoBackTo(point);
    if (error.number() == kDiskFull) file_.reset();
    if (takenBack) throw;
    RunError kept = error;
    const std::string left =
        "what was written of it stays, since another program wrote after it";
    kept.With(error.detail().empty() ? left : error.detail() + "; " + left);
    throw kept;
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
  if (pending_.empty()) return;
  std::string pending = TakePending();
  WriteToFile([&](HostFile&) { HandOut(pending); });
  GiveBack(pending);
}

std::string TextChannel::TakePending() {
  CountColumn();
  counted_ = 0;
  return std::exchange(pending_, std::string());
}

void TextChannel::GiveBack(std::string& written) {
  written.clear();
  if (pending_.empty()) pending_.swap(written);
}

void TextChannel::CountColumn() {
  AdvanceColumn(column_, std::string_view(pending_).substr(counted_));
  counted_ = pending_.size();
}

long TextChannel::column() const {
  long column = column_;
  AdvanceColumn(column, std::string_view(pending_).substr(counted_));
  return column;
}

void TextChannel::Put(std::string_view bytes) {
  RequireWritable();
  pending_.append(bytes);
  if (bytes.find(kEndOfText) != std::string_view::npos) wroteEndMark_ = true;
  if (pending_.size() >= kBufferSize) WriteOut();
}

void TextChannel::Write(std::string_view text) { Put(text); }

void TextChannel::WriteNumber(long long n) { Put(NumberText(n)); }

void TextChannel::MoveToColumn(long c) {
  RequireWritable();
  if (c < 0) c = 0;
  if (c > kChannelWidth) c %= kChannelWidth;
  long target = c > 1 ? c - 1 : 0;
  CountColumn();
  if (column_ > target) {
    Put(kLineEnd);
    CountColumn();
  }
  if (target > column_) Put(RepeatByte(target - column_, ' '));
}

void TextChannel::EndLine() { Put(kLineEnd); }

void TextChannel::OverwriteAt(std::uint64_t offset, std::string_view bytes) {
  RequireWritable();
  WriteOut();
  WriteToFile([&](HostFile& file) { file.WriteAt(offset, bytes); });
  // The bytes kept from the write position on stay those of the file.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t byte = offset + i;
    if (byte >= at_ && byte < at_ + beyond_.size()) {
      beyond_[static_cast<std::size_t>(byte - at_)] = bytes[i];
    }
  }
}

std::string TextChannel::ReadLine() {
  RequireReadable();
  return reader_.ReadLine(*file_);
}

void TextChannel::ReadLine(std::string& line) {
  RequireReadable();
  reader_.ReadLine(*file_, line);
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
