// SharedAppend: a buffered output appended to a file that other programs
// share, handing its bytes over where the file ends at the moment of the
// write, with a point to go back to when what follows it cannot be kept.
#pragma once

#include <cstdint>
#include <memory>

#include "channels/buffered_output.h"
#include "channels/shared_append_file.h"
#include "os/host_file.h"

namespace ferrow {

// Never writes at an offset it remembers, so that lines another program
// appends meanwhile are kept whole.
class SharedAppend : public BufferedOutput {
 public:
  // Takes over an open file. Writing continues at the first Ctrl-Z among its
  // last 128 bytes (or at its end).
  explicit SharedAppend(std::unique_ptr<HostFile> file);

  using Point = AppendPoint;
  // Hands what is pending to the file and gives the point the output stands
  // at. Raises 52, 61, 57.
  Point Mark();
  // Takes back what the output wrote since its last Mark, which gave point:
  // what is pending is dropped and, while the file still ends where the
  // output's own bytes end (nobody wrote after them), the file is cut back
  // to the length it had before them and the bytes written over since (an
  // end-of-text mark) are put back. Gives false, and leaves the file as it
  // is, when another program wrote after them; the output then goes on at
  // the file's end as found. Raises 52 and the errors of truncating, reading
  // and writing.
  bool GoBackTo(const Point& point);
  // Cuts the file to its first length bytes, which hold no Ctrl-Z, and
  // writes on from there, as if the file had always ended there. Raises 52
  // and the errors of truncating.
  void CutBackTo(std::uint64_t length);
  // Hands what is pending to the file at once. When the file does not take
  // it all, the output goes back to point first and then raises what the
  // write raised (its detail saying so when the part written had to stay);
  // 61 closes the output, as any write does.
  void WriteThrough(const Point& point);
  // Starts again as if the file had just been opened: at column 0, writing
  // at the first Ctrl-Z among the file's last 128 bytes or at its end. For a
  // file whose end the caller has just found where the output left it (see
  // Holds).
  void Reopen();
  // True when the file is the entry a status describes, with the length the
  // output left it at and nothing pending.
  bool Holds(const FileStatus& status) const;
  // True when the file is the entry a status describes, whoever wrote to it
  // since: its name still names the file the output writes to.
  bool IsEntry(const FileStatus& status) const;
  // True when the file holds the bytes at the offset. Raises the errors of
  // reading.
  bool HoldsAt(std::uint64_t offset, std::string_view bytes);
  // Says that the file's end is looked for only when it is opened: each
  // later write lands at the end as it is at the moment of the write, where
  // another program's appended lines stay whole, without a look at the file
  // first, so an end-of-text mark another program writes meanwhile is not
  // written over. For a file nobody else writes (the run's own, under its
  // lock), or one written once a ticket, where that look would double the
  // cost of the write.
  void FindEndOnlyAtOpen() { File().FindEndOnlyAtOpen(); }

 private:
  SharedAppendFile& File() { return static_cast<SharedAppendFile&>(sink()); }
  const SharedAppendFile& File() const {
    return static_cast<const SharedAppendFile&>(sink());
  }
};

}  // namespace ferrow
