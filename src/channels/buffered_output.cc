#include "channels/buffered_output.h"

#include <algorithm>
#include <utility>

#include "text/text_ops.h"

namespace ferrow {

namespace {

// Every file output is this wide, which means no line is ever broken.
constexpr long kChannelWidth = 255;
// Output is held back until this much is pending, or the output closes.
constexpr std::size_t kBufferSize = 64 * 1024;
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

BufferedOutput::BufferedOutput(std::unique_ptr<OutputSink> sink)
    : sink_(std::move(sink)), hostPath_(sink_->hostPath()) {}

void BufferedOutput::RequireOpen() const {
  if (!IsOpen()) throw RunError(kBadFileNumber);
}

// Runs one write to the sink. A disk that cannot take the bytes closes the
// output: nothing more can be written to it.
template <typename WriteStep>
void BufferedOutput::WriteToSink(WriteStep step) {
  try {
    step(*sink_);
  } catch (const RunError& error) {
    if (error.number() == kDiskFull) sink_->Drop();
    throw;
  }
}

// Hands the pending bytes to the sink. They leave the buffer first, so that a
// failed write is not repeated when the output closes later.
void BufferedOutput::WriteOut() {
  if (pending_.empty()) return;
  std::string pending = TakePending();
  WriteToSink([&](OutputSink& sink) { sink.Hand(pending); });
  GiveBack(pending);
}

void BufferedOutput::HandPendingOr(
    const std::function<std::optional<RunError>(const RunError&)>& recover) {
  if (pending_.empty()) return;
  std::string pending = TakePending();
  try {
    sink_->Hand(pending);
    GiveBack(pending);
  } catch (const RunError& error) {
    std::optional<RunError> instead = recover(error);
    if (error.number() == kDiskFull) sink_->Drop();
    if (!instead) throw;
    throw *instead;
  }
}

std::string BufferedOutput::TakePending() {
  CountColumn();
  counted_ = 0;
  return std::exchange(pending_, std::string());
}

void BufferedOutput::GiveBack(std::string& written) {
  written.clear();
  if (pending_.empty()) pending_.swap(written);
}

void BufferedOutput::DropPending(long column) {
  pending_.clear();
  column_ = column;
  counted_ = 0;
}

void BufferedOutput::RestartColumn() {
  column_ = 0;
  counted_ = pending_.size();
}

void BufferedOutput::CountColumn() {
  AdvanceColumn(column_, std::string_view(pending_).substr(counted_));
  counted_ = pending_.size();
}

long BufferedOutput::column() const {
  long column = column_;
  AdvanceColumn(column, std::string_view(pending_).substr(counted_));
  return column;
}

void BufferedOutput::Put(std::string_view bytes) {
  RequireOpen();
  pending_.append(bytes);
  if (pending_.size() >= kBufferSize) WriteOut();
}

void BufferedOutput::Write(std::string_view text) { Put(text); }

void BufferedOutput::WriteNumber(long long n) { Put(NumberText(n)); }

void BufferedOutput::MoveToColumn(long c) {
  RequireOpen();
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

void BufferedOutput::EndLine() { Put(kLineEnd); }

std::string_view BufferedOutput::PendingSince(std::uint64_t offset) const {
  const std::uint64_t handed = sink_->position();
  if (offset < handed || offset > position()) return {};
  return std::string_view(pending_).substr(
      static_cast<std::size_t>(offset - handed));
}

bool BufferedOutput::DropLinesSince(std::uint64_t offset) {
  const std::uint64_t handed = sink_->position();
  if (offset < handed || offset > position()) return false;
  pending_.resize(static_cast<std::size_t>(offset - handed));
  // A line begins at offset: the column there is 0.
  column_ = 0;
  counted_ = pending_.size();
  return true;
}

void BufferedOutput::OverwriteAt(std::uint64_t offset, std::string_view bytes) {
  RequireOpen();
  WriteOut();
  WriteToSink([&](OutputSink& sink) { sink.WriteAt(offset, bytes); });
}

void BufferedOutput::Close() {
  if (!IsOpen()) return;
  WriteOut();
  if (!IsOpen()) return;
  sink_->Close();
}

}  // namespace ferrow
