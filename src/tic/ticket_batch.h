// TicketBatch: the placed tickets whose files are not yet known to be on the
// disk. A ticket is deleted only once its file's bytes, its journal record,
// its listing line and the directory entries are durable, and that is made
// so for a whole batch of tickets at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os/file_system.h"
#include "platform/files.h"

namespace ferrow {

// A batch is closed after this many tickets, or once it has been open this
// many seconds, whichever comes first, and at the finish.
constexpr std::size_t kBatchTickets = 1000;
constexpr std::int64_t kBatchSeconds = 2;

class TicketBatch {
 public:
  // True when a received file of this status may have bytes that no close
  // of a batch made durable: its last change lies after the last barrier
  // began (or there was none yet). Such a file is placed only after a
  // barrier, so that a power cut never leaves it placed short or empty.
  bool NeedsBarrierFor(const FileStatus& received) const;
  // Keeps a placed ticket, to be deleted when the batch closes; closes it
  // when it is full or old (see kBatchTickets, kBatchSeconds). Raises what
  // Close raises.
  void Keep(Files& files, DosPath ticket);
  // Makes everything of the run durable (Files::MakeDurable), then deletes
  // the batch's tickets. Raises what those raise; a ticket not deleted stays
  // in the batch, and so do the ones after it.
  void Close(Files& files);
  // The tickets waiting for the barrier.
  std::size_t size() const { return tickets_.size(); }

 private:
  std::vector<DosPath> tickets_;
  // The coarse clock when the first ticket came into the open batch.
  FileTime openedAt_;
  // Read before the last barrier began; nothing is known durable before the
  // first.
  bool durable_ = false;
  FileTime durableBefore_;
};

}  // namespace ferrow
