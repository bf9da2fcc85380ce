// SharedAppendFile: a file that other programs may append to as well,
// written where it ends at the moment of each write (after the end-of-text
// rule), with the undo of what it was handed since a mark.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "channels/output_sink.h"
#include "os/host_file.h"

namespace ferrow {

// Where an append stands, to go back to when what is written after it
// cannot be kept: the write position, the file's length, the output's
// column, and the file's bytes from the position to its end within the end
// window.
struct AppendPoint {
  std::uint64_t position = 0;
  std::uint64_t end = 0;
  long column = 0;
  bool wroteEndMark = false;
  std::string beyond;
};

class SharedAppendFile : public OutputSink {
 public:
  // Takes over an open file; writing goes on at the first Ctrl-Z among its
  // last 128 bytes (or at its end).
  explicit SharedAppendFile(std::unique_ptr<HostFile> file);

  const std::string& hostPath() const override { return hostPath_; }
  bool IsOpen() const override { return file_ != nullptr; }
  std::uint64_t position() const override { return at_; }
  // Hands the bytes to the file where it ends now. Unless the end is found
  // only at the open, another program's change of its length is looked for
  // first: writing then goes on at the first Ctrl-Z among its last 128
  // bytes as they are now, or at its end.
  void Hand(std::string_view bytes) override;
  void WriteAt(std::uint64_t offset, std::string_view bytes) override;
  void Close() override;
  void Drop() override { file_.reset(); }

  // Forgets what was handed before, and gives the point the file stands at
  // (its column 0).
  AppendPoint Mark();
  // Takes back what was handed since the last Mark, which gave point; see
  // SharedAppend::GoBackTo. Raises the errors of truncating, reading and
  // writing.
  bool TakeBack(const AppendPoint& point);
  // Cuts the file to its first length bytes, which hold no Ctrl-Z, and
  // writes on from there. Raises the errors of truncating.
  void CutBackTo(std::uint64_t length);
  // Places the write position as if the file had just been opened.
  void FindEndAgain();
  // True when the file is the entry a status describes, with the length
  // this run left it at.
  bool Holds(const FileStatus& status) const;
  // True when the file holds the bytes at the offset.
  bool HoldsAt(std::uint64_t offset, std::string_view bytes);
  // True when the file is the entry a status describes, whatever its length.
  bool IsEntry(const FileStatus& status) const {
    return IsOpen() && file_->IsEntry(status);
  }
  // See SharedAppend::FindEndOnlyAtOpen.
  void FindEndOnlyAtOpen() { endOnlyAtOpen_ = true; }

 private:
  // The bytes handed to the file since the last Mark, and what the file was
  // before them.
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

  void PlaceAppendPosition();
  void NoteHandedOver(std::string_view bytes);

  std::unique_ptr<HostFile> file_;
  std::string hostPath_;
  // Where the next byte handed to the file goes.
  std::uint64_t at_ = 0;
  // The file's length as this run last left or found it, and whether a
  // Ctrl-Z was written into it.
  std::uint64_t fileEnd_ = 0;
  bool wroteEndMark_ = false;
  // The file's end was found since the last write, by its open or by
  // FindEndAgain.
  bool endFound_ = false;
  bool endOnlyAtOpen_ = false;
  // The file's bytes from at_ to its end, within the end window.
  std::string beyond_;
  std::optional<Handed> handed_;
};

}  // namespace ferrow
