#include "tic/file_placement.h"

#include "platform/files.h"

namespace ferrow {

void WriteListingLine(Channels& channels, const RouteTarget& target,
                      const TicRecord& tic) {
  TextChannel& listing = channels.Open(target.listingName, kListingChannel,
                                       ChannelKind::kAppend);
  listing.Write(tic.fileName.Padded() + " " + tic.description.Padded());
  listing.EndLine();
}

void MoveReceivedFile(const RouteTarget& target, const TicRecord& tic) {
  const std::string name = tic.fileName.Trimmed();
  RenameFile(name, target.path.Trimmed() + name);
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
