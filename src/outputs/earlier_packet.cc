/*
 * Moves a leftover reply packet out of the way by renaming it, trying the numbered names from 1
 * upwards. It has to run before a new packet is created under the same name.
 */
#include "outputs/earlier_packet.h"

#include "outputs/upload_message.h"
#include "text/run_error.h"

namespace ferrow {

// Number 7 gives ".r07" and 42 gives ".r42". Each digit is one character, so a number above 99
// would not give digits.
std::string KeptPacketName(const Settings& settings, int number) {
  std::string name = ReplyPacketName(settings);
  // ".rep" becomes ".r" and two digits.
  name.resize(name.size() - 2);
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

std::optional<std::string> KeepEarlierPacket(Files& files,
                                             const Settings& settings) {
  const DosPath packet =
      files.Resolve(ReplyPacketName(settings), NameUse::kFile);
  if (!packet.exists) return std::nullopt;
  // The lowest free number wins, so a gap is filled again and the numbers need not follow the
  // packets' age.
  for (int number = 1; number <= kKeptPacketNumbers; ++number) {
    const DosPath kept =
        files.Resolve(KeptPacketName(settings, number), NameUse::kNewFile);
    // Any entry of the name keeps it: an older kept packet, or whatever
    // else stands there.
    if (kept.exists) continue;
    files.RenameFile(packet, kept);
    return kept.hostPath;
  }
  throw RunError(kFileAlreadyExists)
      .With("the reply packet " + packet.hostPath +
            " of an earlier run is still there, and " +
            files.HostPathOf(KeptPacketName(settings, 1)) + " to " +
            files.HostPathOf(KeptPacketName(settings, kKeptPacketNumbers)) +
            " are all taken; it is not overwritten");
}

}  // namespace ferrow
