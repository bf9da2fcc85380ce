/*
 * Adds one placed file to the run's outputs in a fixed order, reaching each through its channel;
 * the bulletin takes part only while it is open.
 */
#include "run/file_announcement.h"

#include "outputs/bulletin.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"

namespace ferrow {

void AnnounceFile(Run& run, int slot, const RouteTarget& target,
                  const TicRecord& tic, QueuedCommands& queued) {
  Channels& channels = run.channels;
  QueueFileCommand(channels.At(kBatchChannel), queued, slot, target,
                   run.settings.UPLOADER);
  if (run.state.bulletinOpen) {
    WriteBulletinLine(channels.At(kBulletinChannel), tic);
  }
  WriteMessageEntry(channels.At(kMessageChannel), tic, target);
  WriteScanLine(channels.At(kScanListChannel), target, tic);
  // Comes last, so a file whose announcement raised an error is not counted.
  ++run.state.placedCount;
}

}  // namespace ferrow
