// BufferedOutput: an output file written in items with a tracked current
// column, its bytes held back in a buffer and handed to an OutputSink.
// Bytes are written as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "channels/output_sink.h"
#include "text/run_error.h"

namespace ferrow {

// What every output writes into. Output is held back until enough is pending
// or the output closes.
class BufferedOutput {
 public:
  explicit BufferedOutput(std::unique_ptr<OutputSink> sink);
  virtual ~BufferedOutput() = default;
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  const std::string& hostPath() const { return hostPath_; }
  // False once closed, or once a full disk has closed it.
  bool IsOpen() const { return sink_->IsOpen(); }
  // The current column: characters on the current line so far.
  long column() const;
  // The file offset at which the next written byte lands, as far as the
  // output knows.
  std::uint64_t position() const { return sink_->position() + pending_.size(); }
  // The bytes written from offset on while none of them has been handed to
  // the file yet; empty otherwise.
  std::string_view PendingSince(std::uint64_t offset) const;

  // Drops the bytes written from offset on, where a line begins, while none
  // of them has been handed to the file; gives whether it did.
  bool DropLinesSince(std::uint64_t offset);

  // Writes the bytes as they are. Raises 52 (closed), 61 (disk full; the
  // output is then closed) or 57.
  void Write(std::string_view text);
  // Writes n in the number form.
  void WriteNumber(long long n);
  // Moves to the 1-based column c: CR LF first when already past it, then
  // blanks.
  void MoveToColumn(long c);
  // Writes CR LF.
  void EndLine();
  // Overwrites bytes already written, at a byte offset from the start of the
  // file, and leaves the write position and column as they were.
  void OverwriteAt(std::uint64_t offset, std::string_view bytes);

  // Hands what is pending to the file. Raises 61 (the output is then
  // closed), 57.
  void WriteOut();
  // Writes out what is pending and closes the file; raises what the final
  // write raises. A closed output is left as it is.
  void Close();

 protected:
  OutputSink& sink() { return *sink_; }
  const OutputSink& sink() const { return *sink_; }
  // Raises 52 when the output is closed.
  void RequireOpen() const;
  bool HasPending() const { return !pending_.empty(); }
  // Drops what is pending; the line goes on at column.
  void DropPending(long column);
  // Counts the column anew from 0 after the bytes pending now.
  void RestartColumn();
  // Hands what is pending to the sink at once. When the sink does not take it
  // all, recover runs first with the error and may give another to raise in
  // its place; then a full disk closes the output, and the error is raised.
  void HandPendingOr(
      const std::function<std::optional<RunError>(const RunError&)>& recover);

 private:
  void Put(std::string_view bytes);
  // Brings column_ up to the end of the pending bytes.
  void CountColumn();
  // Takes the pending bytes out of the buffer, so that a failed write is not
  // repeated when the output closes later; GiveBack returns the buffer's
  // room once they are written.
  std::string TakePending();
  void GiveBack(std::string& written);
  template <typename WriteStep>
  void WriteToSink(WriteStep step);

  std::unique_ptr<OutputSink> sink_;
  std::string hostPath_;
  // The column after the first counted_ pending bytes (all bytes before them
  // included): the rest is counted only when the column is asked for or the
  // bytes leave, so that writing a line costs no pass over its bytes.
  long column_ = 0;
  std::size_t counted_ = 0;
  // Bytes written but not yet handed to the sink.
  std::string pending_;
};

}  // namespace ferrow
