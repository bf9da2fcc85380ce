#include "run/finish_run.h"

#include <optional>
#include <string>

#include "os/terminal.h"
#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/earlier_packet.h"
#include "outputs/packet_written.h"
#include "outputs/reply_packet.h"
#include "outputs/upload_message.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// The outputs a run completes only at its finish: until then their names
// keep what they held.
constexpr int kOutputsCompletedAtFinish[] = {kBulletinChannel, kBatchChannel,
                                             kMessageChannel, kScanListChannel};

// Says that no reply packet was made and why; the message stays for the
// sysop.
bool MessageKept(Files& files, const Settings& settings,
                 const std::string& why) {
  WriteStandardError("ferrow: " + why + "; the message " +
                     files.HostPathOf(MessageFileName(settings)) +
                     " is kept.\n");
  return false;
}

// Makes the reply packet without an outside packer. A packet that cannot be
// made is what a failing packer is: the message stays, and the run ends
// with 3.
bool PackBuiltIn(Files& files, const Settings& settings, const Clock& clock) {
  try {
    WriteReplyPacket(files, settings, clock);
  } catch (const RunError& error) {
    return MessageKept(files, settings,
                       "the reply packet was not made (" +
                           (error.detail().empty() ? std::string(error.what())
                                                   : error.detail()) +
                           ")");
  }
  // The packet is on the disk before the message it holds goes.
  files.MakeDurable();
  files.DeleteFile(MessageFileName(settings));
  return true;
}

// Packs the message, with the configured packer or without one; deletes the
// message only when the packer exited 0 and wrote the reply packet, so the
// message is never lost. A packet an earlier run left is kept first under
// its numbered name.
// Gives true when it was packed.
bool PackUploadMessage(Files& files, const Settings& settings,
                       CommandRunner& commands, const Clock& clock,
                       const std::optional<FileTime>& journalLeftAt) {
  // A packet the BBS has not taken yet holds an earlier run's announcements:
  // it is kept, never packed over. One made after the last record of the
  // journal this run finished was made by the run that left it, from
  // announcements this run's message holds again: this packet takes its
  // place, so that none is uploaded twice.
  const std::optional<FileStatus> left =
      PacketNow(files, ReplyPacketName(settings));
  const bool superseded =
      left && journalLeftAt && !(left->modified < *journalLeftAt);
  try {
    if (const std::optional<std::string> kept =
            superseded ? std::nullopt : KeepEarlierPacket(files, settings)) {
      WriteStandardError("ferrow: kept the reply packet of an earlier run as " +
                         *kept + ".\n");
    }
  } catch (const RunError& error) {
    return MessageKept(
        files, settings,
        error.detail().empty() ? std::string(error.what()) : error.detail());
  }
  if (settings.PACKER.StartsBlank()) return PackBuiltIn(files, settings, clock);
  const std::string packet = ReplyPacketName(settings);
  const std::string message = MessageFileName(settings);
  const std::string command = settings.PACKER.Trimmed() + " " +
                              ShellQuote(files.HostPathOf(packet)) + " " +
                              ShellQuote(files.HostPathOf(message));
  const std::optional<FileStatus> before = PacketNow(files, packet);
  const int status = commands.Run(command);
  if (status == 0 && PacketWritten(before, PacketNow(files, packet))) {
    files.MakeDurable();
    files.DeleteFile(message);
    return true;
  }
  return MessageKept(
      files, settings,
      status != 0 ? "the packer exited with status " + std::to_string(status)
      : before    ? "the packer made no reply packet (the one there is older "
                    "than this run)"
                  : "the packer made no reply packet");
}

}  // namespace

bool FinishRun(Run& run) {
  const RunState& state = run.state;
  Channels& channels = run.channels;
  // A run that placed no file announces nothing: its message has no entry.
  const bool announce = state.placedCount > 0;
  // First the last batch's tickets go, once their files, listing lines and
  // records are on the disk.
  run.batch.Close(run.files);
  if (state.bulletinOpen) {
    WriteBulletinFooter(channels.At(kBulletinChannel), state.placedCount,
                        run.clock);
  }
  WriteLogRule(channels.At(kActivityLogChannel));
  WriteBatchClosing(channels.At(kBatchChannel), state.startDrive,
                    state.startDirectory);
  if (announce) WriteMessageClosing(channels.At(kMessageChannel), run.settings);
  // From here on a stop leaves them complete under their names.
  MarkOutputsWhole(channels);
  // The outputs are written whole under their hidden names and made durable
  // before they take their names. One by one, so that a channel whose last
  // bytes cannot be written out stops the finish stage before the message
  // is packed and deleted.
  for (int channel = kConfigChannel; channel <= kScanListChannel; ++channel) {
    channels.WriteOut(channel);
  }
  run.files.MakeDurable();
  for (int channel = kConfigChannel; channel <= kScanListChannel; ++channel) {
    channels.Close(channel);
  }
  run.listings.CloseAll();
  run.journal.Close();
  run.aliases.Close();
  // The outputs under their names and the last tickets' deletions are on
  // the disk before anything is packed.
  run.files.MakeDurable();
  run.files.ChangeDirectory(state.startDirectory);
  if (!announce) run.files.DeleteFile(MessageFileName(run.settings));
  Console& console = run.console;
  console.SetColour(0);
  console.ClearScreen();
  console.SetColour(7);
  // From here on outside programs write to the terminal; what they show stays.
  DetachTerminal();
  const bool packed =
      !announce || PackUploadMessage(run.files, run.settings, run.commands,
                                     run.clock, run.journal.LeftAt());
  // Only now is every file of the journal announced: the batch is complete
  // and the reply packet made, or none was needed. A run stopped before this
  // point leaves the journal, and the next run announces its files.
  if (packed) {
    run.journal.Remove();
    // Gone for good before the run says it is done: a journal that came
    // back after a power cut would announce its files again.
    run.files.MakeDurable();
  }
  console.ClearScreen();
  console.ClearScreen();
  console.SetColour(7);
  return packed;
}

void MarkOutputsWhole(Channels& channels) {
  for (const int channel : kOutputsCompletedAtFinish) {
    channels.MarkWhole(channel);
  }
}

void DiscardUnfinishedOutputs(Channels& channels) {
  for (const int channel : kOutputsCompletedAtFinish) {
    channels.DiscardUnfinished(channel);
  }
}

}  // namespace ferrow
