#include "run/finish_run.h"

#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/upload_message.h"
#include "platform/terminal.h"

namespace ferrow {

namespace {

// Runs the packer on the message; deletes the message only when the packer
// exited 0 and the reply packet is there, so the message is never lost.
// Gives true when it was packed.
bool PackUploadMessage(Files& files, const Settings& settings,
                       CommandRunner& commands) {
  const std::string packet = ReplyPacketName(settings);
  const std::string message = MessageFileName(settings);
  const std::string command = settings.PACKER.Trimmed() + " " +
                              ShellQuote(files.HostPathOf(packet)) + " " +
                              ShellQuote(files.HostPathOf(message));
  const int status = commands.Run(command);
  if (status == 0 && files.FileExists(packet)) {
    files.DeleteFile(message);
    return true;
  }
  const std::string why =
      status != 0 ? "the packer exited with status " + std::to_string(status)
                  : "the packer made no reply packet";
  WriteStandardError("ferrow: " + why + "; the message " +
                     files.HostPathOf(message) + " is kept.\n");
  return false;
}

}  // namespace

bool FinishRun(Run& run) {
  const RunState& state = run.state;
  Channels& channels = run.channels;
  if (state.bulletinOpen) {
    WriteBulletinFooter(channels.At(kBulletinChannel), state.ticCount,
                        run.clock);
  }
  WriteLogRule(channels.At(kActivityLogChannel));
  WriteBatchClosing(channels.At(kBatchChannel), state.startDrive,
                    state.startDirectory);
  WriteMessageClosing(channels.At(kMessageChannel), run.settings);
  // One by one, so that a channel whose last bytes cannot be written out
  // stops the finish stage before the message is packed and deleted.
  for (int channel = kConfigChannel; channel <= kScanListChannel; ++channel) {
    channels.Close(channel);
  }
  run.listings.CloseAll();
  run.journal.Close();
  run.files.ChangeDirectory(state.startDirectory);
  Console& console = run.console;
  console.SetColour(0);
  console.ClearScreen();
  console.SetColour(7);
  // From here on outside programs write to the terminal; what they show stays.
  DetachTerminal();
  const bool packed = PackUploadMessage(run.files, run.settings, run.commands);
  // Only now is every file of the journal announced: the batch is complete
  // and the reply packet made. A run stopped before this point leaves the
  // journal, and the next run announces its files.
  if (packed) run.journal.Remove();
  console.ClearScreen();
  console.ClearScreen();
  console.SetColour(7);
  return packed;
}

}  // namespace ferrow
