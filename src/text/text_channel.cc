#include "text/text_channel.h"

#include <algorithm>
#include <span>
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

// Input is read this much at a time.
constexpr std::size_t kReadChunk = 64 * 1024;

HostFileMode ModeOf(ChannelKind kind) {
  switch (kind) {
    case ChannelKind::kInput:
      return HostFileMode::kInput;
    case ChannelKind::kOutput:
      return HostFileMode::kOutput;
    case ChannelKind::kAppend:
      return HostFileMode::kAppend;
  }
  return HostFileMode::kInput;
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
// read on the way tell what the file ends with.
void TextChannel::PlaceAppendPosition() {
  const std::uint64_t from = end_ > kEndMarkWindow ? end_ - kEndMarkWindow : 0;
  std::string tail = file_->ReadAt(from, static_cast<std::size_t>(end_ - from));
  const std::size_t mark = std::min(tail.find(kEndOfText), tail.size());
  start_ = from + mark;
  written_ = 0;
  before_ = tail.substr(0, mark);
  beyond_ = tail.substr(mark);
  file_->SeekWrite(start_);
}

void TextChannel::TrackAppended(std::string_view bytes) {
  before_.append(bytes);
  if (before_.size() > 2 * kEndMarkWindow) {
    before_.erase(0, before_.size() - kEndMarkWindow);
  }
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
  return Point{position(), end_, column_, wroteEndMark_, before_, beyond_};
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
  before_ = point.before;
  beyond_ = point.beyond;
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

bool TextChannel::EndsWithLine(std::string_view line) {
  RequireWritable();
  const std::uint64_t at = position();
  // The byte before the line tells whether the line starts one.
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(at, line.size() + 1));
  if (before_.size() < wanted) {
    WriteOut();
    std::string bytes = file_->ReadAt(at - wanted, wanted);
    if (bytes.size() < wanted) return false;
    before_ = std::move(bytes);
  }
  if (!std::string_view(before_).ends_with(line)) return false;
  if (before_.size() == line.size()) return at == line.size();
  const char previous = before_[before_.size() - line.size() - 1];
  return previous == '\n' || previous == '\r';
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
  // The bytes kept from before the write position stay those of the file.
  const std::uint64_t from = position() - before_.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (offset + i >= from && offset + i < position()) {
      before_[static_cast<std::size_t>(offset + i - from)] = bytes[i];
    }
  }
}

// Reads the next chunk behind what is buffered, dropping what has been taken.
// The first read asks for one byte more than the file had when it was opened,
// so that a small file is read, and its end found, in one read.
bool TextChannel::Fill() {
  if (inputEnded_) return false;
  bytes_.erase(0, readPosition_);
  readPosition_ = 0;
  const std::size_t want =
      readOffset_ == 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(
                             file_->Size() + 1, kReadChunk))
                       : kReadChunk;
  // Read straight in behind what is kept.
  const std::size_t kept = bytes_.size();
  bytes_.resize(kept + want);
  const std::size_t got =
      file_->ReadAt(readOffset_, std::span<char>(bytes_).subspan(kept));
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

bool TextChannel::Available() {
  while (readPosition_ >= bytes_.size()) {
    if (!Fill()) return false;
  }
  return true;
}

std::string TextChannel::ReadLine() {
  RequireReadable();
  if (!Available()) throw RunError(kInputPastEnd);
  std::string line;
  lineCut_ = false;
  while (Available()) {
    char byte = bytes_[readPosition_++];
    if (byte == '\r') {
      if (Available() && bytes_[readPosition_] == '\n') ++readPosition_;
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

bool TextChannel::AtEnd() {
  RequireReadable();
  return !Available();
}

void TextChannel::Close() {
  if (!IsOpen()) return;
  if (kind_ != ChannelKind::kInput) WriteOut();
  if (!IsOpen()) return;
  std::unique_ptr<HostFile> closing = std::move(file_);
  closing->Close();
}

TextChannel& Channels::Open(std::string_view name, int number,
                            ChannelKind kind) {
  // Blanks only fill a name, so a name of blanks is an empty one.
  bool emptyName = name.find_first_not_of(' ') == std::string_view::npos;
  if (number < 1 || number > kLastChannel || emptyName) {
    throw RunError(kBadFileNumber);
  }
  if (IsOpen(number)) throw RunError(kFileAlreadyOpen);
  return Open(files_.Resolve(name, NameUse::kFile), number, kind);
}

TextChannel& Channels::Open(const DosPath& file, int number, ChannelKind kind) {
  if (number < 1 || number > kLastChannel) throw RunError(kBadFileNumber);
  if (IsOpen(number)) throw RunError(kFileAlreadyOpen);
  // Tested before opening, because opening for output empties the file.
  RequireFree(file.hostPath, kind);
  auto kept = kept_.find(file.hostPath);
  if (kept != kept_.end()) {
    std::unique_ptr<TextChannel> channel = std::move(kept->second);
    kept_.erase(kept);
    if (number == kListingChannel && kind == ChannelKind::kAppend &&
        file.exists && channel->Holds(file.target)) {
      channel->Reopen();
      open_[number] = std::move(channel);
      return *open_[number];
    }
    // The listing's file is wanted otherwise, or is another file now.
    channel->Close();
  }
  open_[number] =
      std::make_unique<TextChannel>(kind, files_.Open(file, ModeOf(kind)));
  return *open_[number];
}

TextChannel& Channels::At(int number) {
  if (!IsOpen(number)) throw RunError(kBadFileNumber);
  return *open_[number];
}

bool Channels::IsOpen(int number) const {
  return number >= 1 && number <= kLastChannel && open_[number] &&
         open_[number]->IsOpen();
}

void Channels::Close(int number) {
  if (!IsOpen(number)) return;
  TextChannel& closing = *open_[number];
  if (number == kListingChannel && closing.kind() == ChannelKind::kAppend) {
    // The listing's bytes go to its file now; the file stays open for the
    // next line of the same listing.
    closing.WriteOut();
    if (!closing.IsOpen()) return;
    const std::string hostPath = closing.hostPath();
    kept_.insert_or_assign(hostPath, std::move(open_[number]));
    return;
  }
  try {
    closing.Close();
  } catch (const RunError&) {
    // A channel whose pending bytes could not be written out stays open, so
    // that closing it again still closes its file.
    if (!closing.IsOpen()) open_[number].reset();
    throw;
  }
  open_[number].reset();
}

void Channels::CloseAll() {
  for (int number = 1; number <= kLastChannel; ++number) {
    try {
      Close(number);
    } catch (const RunError&) {
      // Closing is done on every way out of the run, a failed one included;
      // one file that cannot be written out must not keep the others open.
      open_[number].reset();
    }
  }
  for (auto& [hostPath, channel] : kept_) {
    try {
      channel->Close();
    } catch (const RunError&) {
      // As above: the other files still close.
    }
  }
  kept_.clear();
}

// Raises 55 when another channel holds the file, unless both only read it.
void Channels::RequireFree(const std::string& hostPath,
                           ChannelKind kind) const {
  for (const std::unique_ptr<TextChannel>& open : open_) {
    if (!open || !open->IsOpen() || open->hostPath() != hostPath) continue;
    if (kind == ChannelKind::kInput && open->kind() == ChannelKind::kInput) {
      continue;
    }
    throw RunError(kFileAlreadyOpen);
  }
}

}  // namespace ferrow
