// TextChannel: one open file written in items with a tracked current column,
// with a point to go back to when what follows it cannot be kept, or read
// line by line. Bytes are written and read as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "channels/line_reader.h"
#include "platform/host_file.h"

namespace ferrow {

enum class ChannelKind { kInput, kOutput, kAppend };

// One open file. Output is held back until enough is pending or the channel
// closes; input is read on as its lines are taken.
class TextChannel {
 public:
  // Takes over an open file. Append continues at the first Ctrl-Z among its
  // last 128 bytes (or at its end).
  TextChannel(ChannelKind kind, std::unique_ptr<HostFile> file);
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;

  ChannelKind kind() const { return kind_; }
  const std::string& hostPath() const { return hostPath_; }
  // False once a full disk has closed the channel.
  bool IsOpen() const { return file_ != nullptr; }
  // The current column: characters on the current line so far.
  long column() const { return column_; }
  // The file offset at which the next written byte lands.
  std::uint64_t position() const { return start_ + written_; }

  // Writes the bytes as they are. Raises 52 (closed), 54 (input channel),
  // 61 (disk full; the channel is then closed) or 57.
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

  // Where an append channel stands, to go back to when what is written after
  // it cannot be kept: the write position, the file's length, and the
  // file's bytes from the position to its end within the end window.
  struct Point {
    std::uint64_t position = 0;
    std::uint64_t end = 0;
    long column = 0;
    bool wroteEndMark = false;
    std::string beyond;
  };
  // Hands what is pending to the file and gives the point the channel
  // stands at. Raises 52, 54, 61, 57.
  Point Mark();
  // Takes back all that was written since point: what is pending is dropped,
  // the file is cut back to the length it had then, and the bytes written
  // over since (an end-of-text mark) are put back. Raises 52, 54 and the
  // errors of truncating, reading and writing.
  void GoBackTo(const Point& point);
  // Cuts an append channel's file to its first length bytes, which hold no
  // Ctrl-Z, and writes on from there, as if the file had always ended
  // there. Raises what GoBackTo raises.
  void CutBackTo(std::uint64_t length);
  // Hands what is pending to the file at once. When the file does not take
  // it all, the channel goes back to point first and then raises what the
  // write raised; 61 closes the channel, as any write does.
  void WriteThrough(const Point& point);
  // The next line of an input channel (see LineReader). Raises 62 at the
  // end, 52, 54.
  std::string ReadLine();
  // True when the last line read was longer than what it kept, and not only
  // by blanks.
  bool LineWasCut() const { return reader_.LineWasCut(); }
  static constexpr std::size_t kLineKept = LineReader::kLineKept;
  // True when an input channel has no further line. Raises 52, 54.
  bool AtEnd();

  // Writes out what is pending and closes the file; raises what the final
  // write raises. A closed channel is left as it is.
  void Close();
  // Hands what is pending to the file. Raises 61, 57.
  void WriteOut();
  // Starts the append channel again as if its file had just been opened: at
  // column 0, writing at the first Ctrl-Z among the file's last 128 bytes or
  // at its end.
  void Reopen();
  // True when the channel's file is the entry a status describes, with the
  // length the channel left it at.
  bool Holds(const FileStatus& status) const;

 private:
  void RequireWritable() const;
  void RequireReadable() const;
  void Put(std::string_view bytes);
  void PlaceAppendPosition();
  void TrackAppended(std::string_view bytes);
  template <typename WriteStep>
  void WriteToFile(WriteStep step);

  ChannelKind kind_;
  std::unique_ptr<HostFile> file_;
  std::string hostPath_;
  long column_ = 0;
  // Where writing started in the file, and the bytes written since.
  std::uint64_t start_ = 0;
  std::uint64_t written_ = 0;
  // Append: the file's length as far as the channel knows it, and whether a
  // Ctrl-Z was written into it.
  std::uint64_t end_ = 0;
  bool wroteEndMark_ = false;
  // Append: the file's bytes from the write position to its end, within the
  // end window.
  std::string beyond_;
  // Output and append: bytes written but not yet handed to the file.
  std::string pending_;
  // Input: the lines read on as they are taken.
  LineReader reader_;
};

}  // namespace ferrow
