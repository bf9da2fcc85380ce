/*
 * Decides whether a ticket's file may go into its area, in two stages that hand their findings on
 * through TicketContext. CheckTicketNames settles the slot, the received file and the name it will
 * carry; CheckAreaFile then compares that name with what the area holds. The second stage needs
 * the slot's directory and, when the name is taken, a received file whose check has been filled
 * in, because SameSizeAndCrc reads its size and CRC or its open descriptor.
 */
#include "tic/ticket_checks.h"

#include <optional>
#include <utility>

#include "os/entry_file.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/received_file_check.h"
#include "tic/renamed_copy.h"
#include "tic/ticket_alias.h"

namespace ferrow {

TicketOutcome CheckTicketNames(Files& files, Channels& channels,
                               const AreaTable& areas, const AreaIndex& index,
                               const PlacedFiles& placed, AliasFile& aliases,
                               std::string_view ticketPattern,
                               TicketContext& ticket) {
  ticket.slot = FindTicketSlot(index, ticket.tic);
  const TicketOutcome outcome = FindTicketProblem(ticket.slot, ticket.tic);
  if (outcome != TicketOutcome::kNone) return outcome;
  // The check part starts empty; only the path is known here, and it may name a file that does not
  // exist.
  ticket.received = ReceivedFile{FindTicketFile(files, ticket.tic), {}};
  if (!ticket.received->path.exists) {
    if (std::optional<DosPath> copy =
            FindRenamedCopy(files, channels, ticketPattern, ticket)) {
      ticket.wasName = copy->finalPart;
      ticket.received->path = std::move(*copy);
    }
  }
  // Must come before the two tests below: they read tic.fileName, which from here on is the alias,
  // the name the file would have been placed under.
  if (HasLongName(ticket.tic)) {
    const TicketOutcome aliased =
        TakeAlias(files, aliases, areas.slots[ticket.slot - 1], ticket);
    if (aliased != TicketOutcome::kNone) return aliased;
  }
  const DosPath& received = ticket.received->path;
  ticket.ownFile = OwnFileNamed(channels, areas.slots[ticket.slot - 1],
                                ticket.tic, received);
  if (!ticket.ownFile.empty()) return TicketOutcome::kBadFileName;
  // Its file was taken by an earlier ticket: it is announced once.
  if (!received.exists && placed.HasFile(ticket.tic.fileName)) {
    return TicketOutcome::kDuplicate;
  }
  return TicketOutcome::kNone;
}

std::string_view OwnFileNamed(const Channels& channels, const AreaSlot& slot,
                              const TicRecord& tic, const DosPath& received) {
  if (channels.HoldsFile(received.hostPath)) return "a file the run writes";
  if (IsSetAsideName(tic.fileName.TrimmedView())) {
    return "a set-aside ticket's name";
  }
  if (NamesTheListing(slot, tic.fileName)) return "the area's listing";
  return {};
}

TicketOutcome CheckAreaFile(Files& files, const AreaSlot& slot,
                            TicketContext& ticket) {
  // A failure while looking into the directory leaves the step at kAreaLookUp, so it is counted
  // against the area and not the run.
  ticket.areaFile = AtStep(ticket, WayStep::kAreaLookUp, [&] {
    return FindTarget(files, slot, ticket.tic.fileName);
  });
  if (!ticket.areaFile.exists) return TicketOutcome::kNone;
  // A directory or other special entry is not replaced even when the ticket asks for it;
  // SameSizeAndCrc then answers false for it, which gives kExistsInArea.
  if (ticket.areaFile.entry.isRegular && ReplacesOldFile(ticket.tic, slot)) {
    return TicketOutcome::kReplaced;
  }
  return SameSizeAndCrc(files, *ticket.received, ticket.areaFile)
             ? TicketOutcome::kDuplicate
             : TicketOutcome::kExistsInArea;
}

bool SameSizeAndCrc(Files& files, const ReceivedFile& received,
                    const DosPath& old) {
  // Comparing sizes first spares reading either file when they differ.
  if (!old.entry.isRegular || old.entry.size != received.check.size) {
    return false;
  }
  if (received.check.crc) return FileCrc(files, old) == *received.check.crc;
  // With no CRC kept from the check, both files are read in full, the received one through the
  // descriptor the check holds open.
  return FileCrc(files, old) == FileCrc(*received.check.file.file);
}

}  // namespace ferrow
