/*
 * Holds back the deletion of placed tickets until one barrier covers the whole batch. Keep gathers
 * them and calls Close at a limit; the time Close records is what NeedsBarrierFor compares with.
 */
#include "tic/ticket_batch.h"

#include <utility>

#include "text/run_error.h"

namespace ferrow {

bool TicketBatch::NeedsBarrierFor(const FileStatus& received) const {
  // An equal time counts as not covered, since the change may have followed the barrier's start
  // within one clock tick.
  return !durable_ || received.changed >= durableBefore_;
}

void TicketBatch::Keep(Files& files, DosPath ticket) {
  const FileTime now = files.system().CoarseNow();
  if (tickets_.empty()) openedAt_ = now;
  tickets_.push_back(std::move(ticket));
  if (tickets_.size() >= kBatchTickets ||
      now.seconds - openedAt_.seconds >= kBatchSeconds) {
    Close(files);
  }
}

void TicketBatch::Close(Files& files) {
  durableBefore_ = files.MakeDurable();
  durable_ = true;
  std::size_t deleted = 0;
  try {
    for (; deleted < tickets_.size(); ++deleted) {
      files.DeleteFile(tickets_[deleted]);
    }
  } catch (const RunError&) {
    // Drops just the deleted tickets: if the third of five fails, three stay for the next Close.
    tickets_.erase(tickets_.begin(),
                   tickets_.begin() + static_cast<std::ptrdiff_t>(deleted));
    throw;
  }
  tickets_.clear();
}

}  // namespace ferrow
