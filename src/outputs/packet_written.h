// Whether the reply packet under its name is one this run's packer wrote,
// or one an earlier run left.
#pragma once

#include <optional>
#include <string>

#include "os/file_system.h"
#include "platform/files.h"

namespace ferrow {

// What stands under the packet's name now: its status, or nothing when no
// regular file does. Raises 64, 68.
std::optional<FileStatus> PacketNow(Files& files, const std::string& packet);
// True when the packet was written between the two looks: a regular file
// now that was not there before, or whose size, inode or modification time
// has changed since.
bool PacketWritten(const std::optional<FileStatus>& before,
                   const std::optional<FileStatus>& now);

}  // namespace ferrow
