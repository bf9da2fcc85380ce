// Placing a routed ticket's file: its line in the area's listing file and the
// move into the area's directory; and setting aside a ticket that cannot be
// placed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "platform/files.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// True when two existing files hold the same bytes; read a piece at a time.
// Raises the errors of opening and reading.
bool SameBytes(Files& files, const DosPath& one, const DosPath& other);
// Moves the received file, as it was checked, into the target's directory
// under the ticket's spelling of its name (see Files::RenameFile). Raises 53
// when it has gone, 58 when the target exists, 74, 76, 249 when it is still
// being written, 250 when its name held another entry.
void MoveReceivedFile(Files& files, const DosPath& received,
                      const DosPath& target, const EntryFile& checked);
// Renames the ticket in its directory to its stem (as the directory holds
// it) with the extension .bad, so that it is kept but not taken again; when
// any entry holds that name in any case, to the first free of .b01 to .b99,
// so that no file is ever replaced. Returns the new name. Raises 67 with a
// detail when every one is taken, leaving the ticket unchanged, and the
// errors of renaming.
std::string SetAsideTicket(Files& files, const DosPath& ticket);
// True when the name is one a set-aside ticket takes: its extension .bad, or
// .b01 to .b99, in any case.
bool IsSetAsideName(std::string_view name);

}  // namespace ferrow
