#include "run/journal_replay.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/signals.h"
#include "outputs/area_listing.h"
#include "platform/mount_move.h"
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

// The directory part of a DOS name, its final backslash included.
std::string DirectoryOf(const std::string& name) {
  const std::size_t part = name.find_last_of("\\/:");
  return part == std::string::npos ? "" : name.substr(0, part + 1);
}

// Removes the entry when it is there. Raises the errors of deleting.
void DeleteIfThere(Files& files, const std::string& name) {
  const DosPath path = files.Resolve(name, NameUse::kFile);
  if (path.exists) files.DeleteFile(path);
}

// The record's listing changed again from the listing as it stands: the
// rewrite drops every line of the file's name and adds the ticket's, so it
// gives the same listing whether the stopped run's change was made or not.
// Then the file, when change is given, takes the old one's place.
void ReplaceListingLines(Run& run, const JournalRecord& record,
                         const std::function<void()>& change) {
  AreaListingEdit listing(run.files, run.listings, record.target, record.tic);
  try {
    listing.ReplaceLines();
    try {
      if (change) change();
    } catch (const RunError&) {
      listing.Undo();
      throw;
    }
  } catch (const RunError&) {
    listing.Close();
    throw;
  }
  listing.Close();
}

// A replacement the stopped run had begun and not recorded as done, as its
// intent record says: finished when it can be (the new file in the old one's
// place, the listing rewritten, nothing hidden left beside them), otherwise
// undone (the listing as it was, the old file kept) and told. Gives whether
// the file is placed; it is then recorded as placed.
bool FinishReplacement(Run& run, const JournalRecord& record) {
  Files& files = run.files;
  const DosPath area = files.Resolve(record.placedName, NameUse::kFile);
  const DosPath received = files.Resolve(record.receivedName, NameUse::kFile);
  const ListingRewrite stopped =
      StoppedRewrite(files, record.target.listingName);
  const std::string spelling = record.tic.fileName.Trimmed();
  const std::string moveCopy =
      DirectoryOf(record.placedName) + MoveCopyName(spelling);
  const bool oldStands = area.exists && area.entry.device == record.oldDevice &&
                         area.entry.inode == record.oldInode;
  if (area.exists && !oldStands) {
    // The new file has its place. The old one may still stand under the
    // received file's name (the exchange's other half), or the source of a
    // copy onto another mount under it: either goes now.
    if (received.exists && received.entry.isRegular &&
        ((received.entry.device == record.oldDevice &&
          received.entry.inode == record.oldInode) ||
         SameBytes(files, received, area))) {
      files.DeleteFile(received);
    }
    DiscardListingFiles(files, stopped);
    DeleteIfThere(files, moveCopy);
    ReplaceListingLines(run, record, {});
  } else {
    // Opened by its entry, as a ticket's file is: what takes the old file's
    // place is the file looked at.
    EntryFile checked;
    if (oldStands && received.exists) checked = files.OpenEntry(received);
    if (!checked.file || checked.status.links > 1) {
      // The rewritten listing goes back where it was published.
      if (stopped.copy.exists && !stopped.rewritten.exists) {
        RestoreListing(files, stopped);
      }
      DiscardListingFiles(files, stopped);
      DeleteIfThere(files, moveCopy);
      Notify(run,
             "the journal names the replacement of " + record.placedName +
                 " (ticket " + record.ticketName + "), but " +
                 (oldStands ? "its file is not in " + files.CurrentDirectory() +
                                  " as a file of its own"
                            : std::string("the old file has gone")) +
                 "; the old file and its listing stay as they were");
      return false;
    }
    DiscardListingFiles(files, stopped);
    DeleteIfThere(files, moveCopy);
    ReplaceListingLines(run, record, [&] {
      files.ReplaceFile(received, area, spelling, &checked);
    });
  }
  JournalRecord done = record;
  done.kind = JournalKind::kPlaced;
  run.journal.Append(done);
  return true;
}

// For each record, whether a later one records the same ticket's file as
// placed under the same name: a replacement's intent is done then.
std::vector<bool> DoneLater(const std::vector<JournalRecord>& records) {
  std::vector<bool> done(records.size(), false);
  std::set<std::string> placed;
  for (std::size_t i = records.size(); i-- > 0;) {
    const JournalRecord& record = records[i];
    // Neither name holds a tab: the journal escapes it.
    const std::string key = record.ticketName + '\t' + record.placedName;
    if (record.kind == JournalKind::kReplacing) {
      done[i] = placed.contains(key);
    } else if (record.kind == JournalKind::kPlaced) {
      placed.insert(key);
    }
  }
  return done;
}

// For each record, whether a later one gives the same ticket's log bytes
// again: only the last one says where they went.
std::vector<bool> LoggedLater(const std::vector<JournalRecord>& records) {
  std::vector<bool> later(records.size(), false);
  std::set<std::string> logged;
  for (std::size_t i = records.size(); i-- > 0;) {
    if (records[i].kind != JournalKind::kLogged) continue;
    later[i] = !logged.insert(records[i].ticketName).second;
  }
  return later;
}

// A ticket's activity-log bytes that the stopped run had not written where
// the record says go into this run's log, recorded again with their new
// offset before they are written out, so that they are in the log once
// whenever a run stops.
void TakeLogLines(Run& run, const JournalRecord& record) {
  run.placed.MarkLogged(record.ticketName);
  SharedAppend& log = run.channels.Appending(kActivityLogChannel);
  if (log.HoldsAt(record.listingOffset, record.logBytes)) return;
  const std::uint64_t at = log.position();
  run.journal.AppendLog(record.ticketName, at, record.logBytes);
  log.Write(record.logBytes);
}

}  // namespace

void TakeJournalRecords(Run& run, QueuedCommands& queued) {
  const std::vector<JournalRecord> records = run.journal.TakeRecords();
  const std::vector<bool> doneLater = DoneLater(records);
  const std::vector<bool> loggedLater = LoggedLater(records);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const JournalRecord& record = records[i];
    CheckInterrupt();
    switch (record.kind) {
      case JournalKind::kLogged:
        if (!loggedLater[i]) TakeLogLines(run, record);
        continue;
      case JournalKind::kReplacing:
        if (doneLater[i] || !FinishReplacement(run, record)) continue;
        break;
      case JournalKind::kPlaced:
        if (!CompletePlacement(run, record)) continue;
        break;
    }
    AnnounceFile(run, record.slot, record.target, record.tic, queued);
    ++run.state.journalCount;
    run.placed.AddRecord(record);
  }
}

}  // namespace ferrow
