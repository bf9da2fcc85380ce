/*
 * Tells a reply packet written during the run from an earlier one by comparing two looks at the
 * file's status.
 */
#include "outputs/packet_written.h"

namespace ferrow {

std::optional<FileStatus> PacketNow(Files& files, const std::string& packet) {
  const DosPath path = files.Resolve(packet, NameUse::kFile);
  if (!path.exists || !path.target.isRegular) return std::nullopt;
  return path.target;
}

bool PacketWritten(const std::optional<FileStatus>& before,
                   const std::optional<FileStatus>& now) {
  if (!now) return false;
  if (!before) return true;
  // The device is compared too, since an inode number is unique only within one device.
  return now->size != before->size || now->inode != before->inode ||
         now->device != before->device || now->modified != before->modified;
}

}  // namespace ferrow
