#include "run/journal_replay.h"

#include <optional>
#include <vector>

#include "os/signals.h"
#include "outputs/area_listing.h"
#include "run/file_announcement.h"
#include "run/notices.h"
#include "text/run_error.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"

namespace ferrow {

namespace {

// The record's file as the stopped run left it, moved into its area when it
// is still in the inbound directory: the record is written before the
// listing line and the line before the move, so the stop came between
// them. Gives whether the file is placed.
bool CompletePlacement(Run& run, const JournalRecord& record) {
  Files& files = run.files;
  const DosPath target = files.Resolve(record.placedName, NameUse::kNewFile);
  // A file placed under an alias came under its long name.
  const std::string* longName = run.aliases.LongNameOf(
      record.target.listingName, record.tic.fileName.TrimmedView());
  const DosPath received = longName != nullptr
                               ? files.ResolveExact(*longName)
                               : FindReceivedFile(files, record.tic.fileName);
  if (target.exists) {
    // A move onto another mount stopped after the copy took its name and
    // before the source went: the source goes now. A file of other bytes
    // that arrived since under the name is another file, and stays.
    if (received.exists && received.entry.isRegular && target.entry.isRegular &&
        SameBytes(files, received, target)) {
      files.DeleteFile(received);
    }
    return true;
  }
  if (!received.exists) {
    Notify(run, "the journal names " + record.placedName + " (ticket " +
                    record.ticketName + "), but the file is neither there " +
                    "nor in " + files.CurrentDirectory() +
                    "; it is not announced");
    return false;
  }
  // Opened by its entry, as a ticket's file is: what is moved is the file
  // looked at, and a link or a file of several links is never published.
  const EntryFile checked = files.OpenEntry(received);
  if (!checked.file || checked.status.links > 1) {
    Notify(run, "the journal names " + record.placedName + " (ticket " +
                    record.ticketName + "), but " + received.name +
                    " is no longer a file of its own; it is not announced");
    return false;
  }
  std::optional<SharedAppend::Point> line;
  if (!ListingHoldsLineAt(files, record.target.listingName, record.tic,
                          record.listingOffset)) {
    line = AppendListingLine(run.listings.Open(record.target.listingName),
                             record.tic);
  }
  try {
    MoveReceivedFile(files, received, target, checked);
  } catch (const RunError&) {
    // The record stays for the next run, which would not find this line
    // where it says.
    if (line) TakeBackListingLine(run.channels, *line);
    throw;
  }
  run.listings.Close();
  return true;
}

}  // namespace

void TakeJournalRecords(Run& run, QueuedCommands& queued) {
  const std::vector<JournalRecord> records = run.journal.TakeRecords();
  for (const JournalRecord& record : records) {
    CheckInterrupt();
    if (!CompletePlacement(run, record)) continue;
    AnnounceFile(run, record.slot, record.target, record.tic, queued);
    ++run.state.journalCount;
    run.placed.AddRecord(record);
  }
}

}  // namespace ferrow
