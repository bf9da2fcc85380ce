#include "tic/file_placement.h"

namespace ferrow {

void WriteListingLine(Channels& channels, const RouteTarget& target,
                      const TicRecord& tic) {
  TextChannel& listing =
      channels.Open(target.listingName, kListingChannel, ChannelKind::kAppend);
  listing.Write(tic.fileName.Padded() + " " + tic.description.Padded());
  listing.EndLine();
}

void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target) {
  files.RenameFile(received, target);
}

std::string SetAsideTicket(Files& files, const std::string& ticketName) {
  const std::string::size_type dot = ticketName.rfind('.');
  const std::string badName =
      (dot == std::string::npos ? ticketName : ticketName.substr(0, dot)) +
      ".bad";
  if (files.FileExists(badName)) files.DeleteFile(badName);
  files.RenameFile(ticketName, badName);
  return badName;
}

}  // namespace ferrow
