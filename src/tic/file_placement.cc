#include "tic/file_placement.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// The numbered names a set-aside ticket may take after its .bad name.
constexpr int kSetAsideNumbers = 99;
// A set-aside ticket's extension: .bad, then .b01 to .b99.
std::string SetAsideExtension(int number) {
  if (number == 0) return ".bad";
  return ".b" + std::string(1, static_cast<char>('0' + number / 10)) +
         static_cast<char>('0' + number % 10);
}

// A ticket's name without its extension.
std::string StemOf(std::string_view name) {
  return std::string(name.substr(0, name.rfind('.')));
}

// The journal's record of the ticket's placed file, its listing line at the
// offset.
JournalRecord PlacedRecord(const TicketContext& ticket,
                           std::uint64_t listingOffset) {
  JournalRecord record;
  record.ticketName = ticket.ticket.finalPart;
  record.slot = ticket.slot;
  record.placedName = ticket.areaFile.name;
  record.listingOffset = listingOffset;
  record.target = ticket.target;
  record.tic = ticket.tic;
  return record;
}

// Files are compared this much at a time.
constexpr std::size_t kComparedPiece = 64 * 1024;

}  // namespace

bool SameBytes(Files& files, const DosPath& one, const DosPath& other) {
  const std::unique_ptr<HostFile> a = files.Open(one, HostFileMode::kInput);
  const std::unique_ptr<HostFile> b = files.Open(other, HostFileMode::kInput);
  if (a->Size() != b->Size()) return false;
  for (std::uint64_t offset = 0;; offset += kComparedPiece) {
    const std::string piece = a->ReadAt(offset, kComparedPiece);
    if (piece != b->ReadAt(offset, kComparedPiece)) return false;
    if (piece.size() < kComparedPiece) return true;
  }
}

void PlaceReceivedFile(Files& files, JournalFile& journal,
                       TicketContext& ticket, ListingEdit& listing) {
  const std::uint64_t lineOffset =
      AtStep(ticket, WayStep::kListing, [&] { return listing.LineOffset(); });
  const SharedAppend::Point record =
      journal.Append(PlacedRecord(ticket, lineOffset));
  AtStep(ticket, WayStep::kListing, [&] { listing.AppendLine(); });
  try {
    AtStep(ticket, WayStep::kMove, [&] {
      MoveReceivedFile(files, ticket.received->path, ticket.areaFile,
                       ticket.received->check.file,
                       CrcForCopy(ticket.received->check));
    });
  } catch (const RunError&) {
    AtStep(ticket, WayStep::kListing, [&] {
      ticket.lineStayed = !listing.Undo();
      listing.Close();
    });
    journal.TakeBack(record);
    // Undone, the failure stays the move's.
    ticket.step = WayStep::kMove;
    throw;
  }
  AtStep(ticket, WayStep::kListing, [&] { listing.Close(); });
}

void ReplaceOldFile(Files& files, JournalFile& journal, TicketContext& ticket,
                    ListingEdit& listing) {
  JournalRecord record = PlacedRecord(ticket, 0);
  record.kind = JournalKind::kReplacing;
  record.oldDevice = ticket.areaFile.entry.device;
  record.oldInode = ticket.areaFile.entry.inode;
  record.receivedName = ticket.received->path.finalPart;
  // What is about to happen is on the disk before its first step, so that
  // a run stopped at any step is finished by the next one.
  const SharedAppend::Point intent = journal.Append(record);
  WayStep failed = WayStep::kListing;
  try {
    AtStep(ticket, WayStep::kListing, [&] { listing.ReplaceLines(); });
    try {
      AtStep(ticket, WayStep::kMove, [&] {
        files.ReplaceFile(ticket.received->path, ticket.areaFile,
                          ticket.tic.fileName.Trimmed(),
                          &ticket.received->check.file,
                          CrcForCopy(ticket.received->check));
      });
    } catch (const RunError&) {
      failed = WayStep::kMove;
      AtStep(ticket, WayStep::kListing,
             [&] { ticket.lineStayed = !listing.Undo(); });
      throw;
    }
  } catch (const RunError&) {
    AtStep(ticket, WayStep::kListing, [&] { listing.Close(); });
    journal.TakeBack(intent);
    // Undone, the failure stays the step's that failed.
    ticket.step = failed;
    throw;
  }
  AtStep(ticket, WayStep::kListing, [&] { listing.Close(); });
  // The replacement is done: its record says so, and the next run finishes
  // the ticket from it.
  record.kind = JournalKind::kPlaced;
  journal.Append(record);
}

void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target, const EntryFile& checked,
                      CopyCrc* crc) {
  files.RenameFile(received, target, &checked, crc);
}

std::optional<std::string> SetAsideTicket(Files& files, const DosPath& ticket) {
  const std::string stem = StemOf(ticket.finalPart);
  for (int number = 0; number <= kSetAsideNumbers; ++number) {
    const DosPath candidate =
        files.Resolve(stem + SetAsideExtension(number), NameUse::kNewFile);
    // Any entry of the name, in any case, keeps it: an older set-aside
    // ticket, another ticket's received file, a directory, a link.
    if (candidate.exists) continue;
    files.RenameFile(ticket, candidate);
    return candidate.finalPart;
  }
  return std::nullopt;
}

std::string SetAsideNames(std::string_view ticketName) {
  const std::string stem = StemOf(ticketName);
  return stem + SetAsideExtension(0) + " and " + stem + SetAsideExtension(1) +
         " to " + stem + SetAsideExtension(kSetAsideNumbers);
}

bool IsSetAsideName(std::string_view name) {
  const std::string_view::size_type dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // ".bad", or ".b" and a number from 01 to the last one, in any case.
  const std::string extension = UpperCase(name.substr(dot));
  if (extension == UpperCase(SetAsideExtension(0))) return true;
  if (extension.size() != 4 || extension[1] != 'B') return false;
  const char tens = extension[2];
  const char ones = extension[3];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
  const int number = (tens - '0') * 10 + (ones - '0');
  return number >= 1 && number <= kSetAsideNumbers;
}

}  // namespace ferrow
