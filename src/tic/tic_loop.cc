#include "tic/tic_loop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/scan_list.h"
#include "outputs/upload_message.h"
#include "platform/signals.h"
#include "run/error_dispatch.h"
#include "run/notices.h"
#include "text/text_ops.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/received_file_check.h"
#include "tic/tic_queue.h"
#include "tic/tic_reader.h"

namespace ferrow {

namespace {

// Which slots have had their file-database command written in this run.
using QueuedCommands = std::array<bool, kAreaSlots>;

// The ticket's name with the directory it lies in, the current one.
std::string TicketPath(const Files& files, const std::string& name) {
  const std::string directory = files.CurrentDirectory();
  return directory.ends_with('\\') ? directory + name : directory + "\\" + name;
}

std::string Hex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int at = 7; at >= 0; --at, value >>= 4) text[at] = kDigits[value & 0xFu];
  return text;
}

// Why a ticket is set aside, for the sysop who has to mend it.
std::string SetAsideReason(const TicRecord& tic, TicketProblem problem,
                           const ReceivedFileCheck& check) {
  switch (problem) {
    case TicketProblem::kUnknownArea:
      if (tic.areaValue.empty()) return "no area tag";
      if (tic.areaValue.size() > tic.areaTag.width()) {
        return "unknown area " + tic.areaValue + " (longer than " +
               std::to_string(tic.areaTag.width()) + " characters)";
      }
      return "unknown area " + tic.areaValue;
    case TicketProblem::kBadFileName:
      if (tic.fileValue.empty()) return "no file name";
      if (tic.fileValue.size() > tic.fileName.width()) {
        return "bad file name " + tic.fileValue + " (longer than " +
               std::to_string(tic.fileName.width()) + " characters)";
      }
      return "bad file name " + tic.fileValue;
    case TicketProblem::kBadSize:
      return "bad size (ticket " + std::to_string(tic.sizeClaim.value_or(0)) +
             " bytes, file " + std::to_string(check.size) + " bytes)";
    case TicketProblem::kBadCrc:
      return "bad CRC (ticket " + Hex8(tic.crcClaim.value_or(0)) + ", file " +
             Hex8(check.crc.value_or(0)) + ")";
    case TicketProblem::kNone:
      break;
  }
  return "";
}

// A ticket whose area or file name cannot be used, or whose received file
// disagrees with it, is kept as .bad; its received file stays where it is.
// The activity log and the standard error say why.
void SetAsideTicketFor(Run& run, const std::string& name, TicketProblem problem,
                       const ReceivedFileCheck& check = {}) {
  const std::string badName = SetAsideTicket(run.files, name);
  TextChannel& log = run.channels.At(kActivityLogChannel);
  switch (problem) {
    case TicketProblem::kUnknownArea:
      WriteUnknownAreaLine(log, run.tic);
      break;
    case TicketProblem::kBadFileName:
      WriteBadFileNameLine(log, run.tic);
      break;
    case TicketProblem::kBadSize:
      WriteBadSizeLine(log, run.tic);
      break;
    case TicketProblem::kBadCrc:
      WriteBadCrcLine(log, run.tic);
      break;
    case TicketProblem::kNone:
      break;
  }
  Notify(run, "set aside " + TicketPath(run.files, name) + " as " + badName +
                  ": " + SetAsideReason(run.tic, problem, check));
}

// A received file that is there, and how it compares with the ticket.
struct ArrivedFile {
  DosPath path;
  ReceivedFileCheck check;
};

// Finds the received file and checks it against the ticket's claims: when it
// is not there, the error dispatch reports it and the ticket waits for a
// later run.
std::optional<ArrivedFile> FindArrivedFile(Run& run) {
  try {
    DosPath received = FindReceivedFile(run.files, run.tic.fileName);
    const ReceivedFileCheck check =
        CheckReceivedFile(run.files, received, run.tic);
    return ArrivedFile{std::move(received), check};
  } catch (const RunError& error) {
    ResumeOrStop(run, error);
    return std::nullopt;
  }
}

// Routes the ticket to its slot: shows the target and writes the slot's
// file-database command the first time the slot is used in the run.
void RouteTicket(Run& run, int slot, QueuedCommands& queued) {
  const AreaSlot& area = run.areas.slots[slot - 1];
  run.target = RouteTo(area);
  run.progress.ShowTarget(run.target, run.tic);
  if (!queued[slot - 1]) {
    WriteFileCommand(run.channels.At(kBatchChannel),
                     UpperCase(run.target.listingName), area.fileArea.Trimmed(),
                     run.settings.UPLOADER);
    queued[slot - 1] = true;
  }
}

void PlaceReceivedFile(Run& run, const DosPath& received,
                       const DosPath& target) {
  Channels& channels = run.channels;
  WriteListingLine(channels, run.target, run.tic);
  WriteMessageEntry(channels.At(kMessageChannel), run.tic, run.target);
  WriteScanLine(channels.At(kScanListChannel), run.target, run.tic);
  channels.Close(kListingChannel);
  try {
    MoveReceivedFile(run.files, received, target);
  } catch (const RunError& error) {
    // A file that vanished since it was checked is reported; the next
    // ticket follows.
    ResumeOrStop(run, error);
  }
}

void HandleTicket(Run& run, const DosPath& ticket, QueuedCommands& queued) {
  const std::string& name = ticket.finalPart;
  Channels& channels = run.channels;
  channels.Open(ticket, kConfigChannel, ChannelKind::kInput);
  run.progress.ShowTicName(name);
  ReadTicket(channels, run.tic);
  if (run.state.bulletinOpen) {
    WriteBulletinLine(channels.At(kBulletinChannel), run.tic);
  }
  WriteLogLine(channels.At(kActivityLogChannel), run.tic);
  run.progress.ShowTicEntry(run.tic);
  const int slot = FindTicketSlot(run.areas, run.tic);
  const TicketProblem problem = FindTicketProblem(slot, run.tic);
  if (problem != TicketProblem::kNone) {
    SetAsideTicketFor(run, name, problem);
    run.progress.AdvanceRow();
    return;
  }
  const std::optional<ArrivedFile> arrived = FindArrivedFile(run);
  if (!arrived) {
    run.progress.AdvanceRow();
    return;
  }
  if (arrived->check.problem != TicketProblem::kNone) {
    SetAsideTicketFor(run, name, arrived->check.problem, arrived->check);
    run.progress.AdvanceRow();
    return;
  }
  const DosPath target =
      FindTarget(run.files, run.areas.slots[slot - 1], run.tic.fileName);
  if (target.exists) {
    const std::string badName = SetAsideTicket(run.files, name);
    Notify(run, "set aside " + TicketPath(run.files, name) + " as " + badName +
                    ": " + target.name + " exists already");
    throw RunError(kFileAlreadyExists);
  }
  RouteTicket(run, slot, queued);
  run.files.DeleteFile(ticket);
  run.progress.AdvanceRow();
  PlaceReceivedFile(run, arrived->path, target);
}

}  // namespace

void ProcessTics(Run& run) {
  RunState& state = run.state;
  run.progress.ShowTicCount(state.ticCount);
  state.bulletinOpen = OpenBulletin(run.channels, run.settings.BULL);
  state.startDrive.Store(LeftPart(run.files.CurrentDirectory(), 2));
  run.progress.Restart();
  QueuedCommands queued{};
  TicQueue queue(run.files, TrimRight(state.ticPattern.Padded()));
  for (std::optional<DosPath> ticket = queue.Next(); ticket;
       ticket = queue.Next()) {
    CheckInterrupt();
    HandleTicket(run, *ticket, queued);
  }
}

}  // namespace ferrow
