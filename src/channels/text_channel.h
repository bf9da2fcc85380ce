// TextChannel: one open file written in items with a tracked current column,
// with a point to go back to when what follows it cannot be kept, or read
// line by line. Bytes are written and read as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "channels/line_reader.h"
#include "os/host_file.h"

namespace ferrow {

enum class ChannelKind { kInput, kOutput, kAppend };

// One open file. Output is held back until enough is pending or the channel
// closes; input is read on as its lines are taken. An append channel hands
// its bytes to the file where the file ends at the moment of the write,
// never at an offset it remembers, so that lines another program appends
// meanwhile are kept whole.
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
  long column() const;
  // The file offset at which the next written byte lands, as far as the
  // channel knows: an append channel finds the file's end again when it
  // hands its bytes over.
  std::uint64_t position() const { return at_ + pending_.size(); }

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
  // Takes back what the channel wrote since its last Mark, which gave point:
  // what is pending is dropped and, while the file still ends where the
  // channel's own bytes end (nobody wrote after them), the file is cut back
  // to the length it had before them and the bytes written over since (an
  // end-of-text mark) are put back. Gives false, and leaves the file as it
  // is, when another program wrote after them; the channel then goes on at
  // the file's end as found. Raises 52, 54 and the errors of truncating,
  // reading and writing.
  bool GoBackTo(const Point& point);
  // Cuts an append channel's file to its first length bytes, which hold no
  // Ctrl-Z, and writes on from there, as if the file had always ended
  // there. Raises 52, 54 and the errors of truncating.
  void CutBackTo(std::uint64_t length);
  // Hands what is pending to the file at once. When the file does not take
  // it all, the channel goes back to point first and then raises what the
  // write raised (its detail saying so when the part written had to stay);
  // 61 closes the channel, as any write does.
  void WriteThrough(const Point& point);
  // The next line of an input channel (see LineReader). Raises 62 at the
  // end, 52, 54. The second form puts it into line.
  std::string ReadLine();
  void ReadLine(std::string& line);
  // True when the last line read was longer than what it kept, and not only
  // by blanks.
  bool LineWasCut() const { return reader_.LineWasCut(); }
  static constexpr std::size_t kLineKept = LineReader::kLineKept;
  // True when an input channel has no further line. Raises 52, 54.
  bool AtEnd();

  // Writes out what is pending and closes the file; raises what the final
  // write raises. A closed channel is left as it is.
  void Close();
  // Hands what is pending to the file. An append channel first finds the
  // file's end again: when another program has changed its length, writing
  // goes on at the first Ctrl-Z among its last 128 bytes as they are now, or
  // at its end. Raises 61, 57.
  void WriteOut();
  // Starts the append channel again as if its file had just been opened: at
  // column 0, writing at the first Ctrl-Z among the file's last 128 bytes or
  // at its end. For a file whose end the caller has just found where the
  // channel left it (see Holds).
  void Reopen();
  // True when the channel's file is the entry a status describes, with the
  // length the channel left it at.
  bool Holds(const FileStatus& status) const;
  // Says that the file's end is looked for only when it is opened: each
  // later write lands at the end as it is at the moment of the write, where
  // another program's appended lines stay whole, without a look at the file
  // first, so an end-of-text mark another program writes meanwhile is not
  // written over. For a file nobody else writes (the run's own, under its
  // lock), or one written once a ticket, where that look would double the
  // cost of the write.
  void FindEndOnlyAtOpen() { endOnlyAtOpen_ = true; }

 private:
  // The bytes an append channel handed to the file since its last Mark,
  // and what the file was before them.
  struct Handed {
    std::uint64_t from = 0;
    std::uint64_t sizeBefore = 0;
    std::string overwritten;
    // The file's length right after them; exact unless a write over an end
    // mark failed, when it is the most it can be.
    std::uint64_t endAfter = 0;
    bool exact = true;
    // Another program wrote between two of them.
    bool interleaved = false;
  };

  void RequireWritable() const;
  void RequireReadable() const;
  void Put(std::string_view bytes);
  // Brings column_ up to the end of the pending bytes.
  void CountColumn();
  // Takes the pending bytes out of the buffer, so that a failed write is not
  // repeated when the channel closes later; GiveBack returns the buffer's
  // room once they are written.
  std::string TakePending();
  void GiveBack(std::string& written);
  void PlaceAppendPosition();
  void HandOut(std::string& pending);
  void HandOutAppended(const std::string& pending);
  void NoteHandedOver(std::string_view bytes);
  template <typename WriteStep>
  void WriteToFile(WriteStep step);

  ChannelKind kind_;
  std::unique_ptr<HostFile> file_;
  std::string hostPath_;
  // The column after the first counted_ pending bytes (all bytes before them
  // included): the rest is counted only when the column is asked for or the
  // bytes leave, so that writing a line costs no pass over its bytes.
  long column_ = 0;
  std::size_t counted_ = 0;
  // Where the next byte handed to the file goes.
  std::uint64_t at_ = 0;
  // Append: the file's length as the channel last left or found it, and
  // whether a Ctrl-Z was written into it.
  std::uint64_t fileEnd_ = 0;
  bool wroteEndMark_ = false;
  // Append: the file's end was found since the channel last wrote, by its
  // open or by the caller of Reopen.
  bool endFound_ = false;
  // Append: see FindEndOnlyAtOpen.
  bool endOnlyAtOpen_ = false;
  // Append: the file's bytes from at_ to its end, within the end window.
  std::string beyond_;
  std::optional<Handed> handed_;
  // Output and append: bytes written but not yet handed to the file.
  std::string pending_;
  // Input: the lines read on as they are taken.
  LineReader reader_;
};

}  // namespace ferrow
