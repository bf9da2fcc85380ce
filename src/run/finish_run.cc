// The finish stage of a run.
#include "outputs/activity_log.h"
#include "outputs/bulletin.h"
#include "outputs/command_batch.h"
#include "outputs/upload_message.h"
#include "platform/command_runner.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/terminal.h"
#include "run/run_sequence.h"
#include "run/run_state.h"
#include "settings/settings.h"
#include "text/text_channel.h"

namespace ferrow {

namespace {

// Runs the packer on the message; deletes the message only when the packer
// exited 0 and the reply packet is there, so the message is never lost.
void PackUploadMessage() {
  const std::string packet = ReplyPacketName();
  const std::string message = MessageFileName();
  const std::string command = TheSettings().PACKER.Trimmed() + " " +
                              ShellQuote(HostPathOf(packet)) + " " +
                              ShellQuote(HostPathOf(message));
  const int status = TheCommandRunner().Run(command);
  if (status == 0 && FileExists(packet)) {
    DeleteFile(message);
    return;
  }
  const std::string why =
      status != 0 ? "the packer exited with status " + std::to_string(status)
                  : "the packer made no reply packet";
  WriteStandardError("ferrow: " + why + "; the message " + HostPathOf(message) +
                     " is kept.\n");
}

}  // namespace

void FinishRun() {
  const RunState& run = TheRunState();
  if (run.bulletinOpen) WriteBulletinFooter();
  WriteLogRule();
  WriteBatchClosing();
  WriteMessageClosing();
  // One by one, so that a channel whose last bytes cannot be written out
  // stops the finish stage before the message is packed and deleted.
  for (int channel = kConfigChannel; channel <= kScanListChannel; ++channel) {
    CloseChannel(channel);
  }
  ChangeDirectory(run.startDirectory);
  SetColour(0);
  ClearScreen();
  SetColour(7);
  // From here on outside programs write to the terminal; what they show stays.
  DetachTerminal();
  PackUploadMessage();
  ClearScreen();
  ClearScreen();
  SetColour(7);
}

}  // namespace ferrow
