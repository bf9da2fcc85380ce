#include "tic/file_placement.h"

#include "platform/files.h"
#include "text/text_channel.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

void WriteListingLine() {
  const TicRecord& tic = CurrentTic();
  OpenChannel(CurrentTarget().listingName, kListingChannel,
              ChannelKind::kAppend);
  WriteText(kListingChannel,
            tic.fileName.Padded() + " " + tic.description.Padded());
  EndLine(kListingChannel);
}

void MoveReceivedFile() {
  const std::string name = CurrentTic().fileName.Trimmed();
  RenameFile(name, CurrentTarget().path.Trimmed() + name);
}

void SetAsideTicket(const std::string& ticketName) {
  const std::string::size_type dot = ticketName.rfind('.');
  const std::string badName =
      (dot == std::string::npos ? ticketName : ticketName.substr(0, dot)) +
      ".bad";
  if (FileExists(badName)) DeleteFile(badName);
  RenameFile(ticketName, badName);
}

}  // namespace ferrow
