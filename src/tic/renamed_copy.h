// A file a mailer renamed: when a name is taken in the inbound directory,
// mailers store a new file of that name under another one, and its ticket
// would wait for a name that never comes. The copy is found by the names
// mailers make and known by the ticket's size and CRC-32.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channels.h"
#include "platform/files.h"
#include "tic/ticket_context.h"

namespace ferrow {

// The names a mailer stores a file of this name under when the name is
// taken, in the order they are tried: the name with its extension's last
// character replaced by 0 to 9 (none without an extension, and never the
// name itself), then the name followed by .1 to .9.
std::vector<std::string> RenamedForms(std::string_view name);

// The ticket's renamed copy in the current directory, when the ticket has a
// Crc line: the first of RenamedForms of its file name, in any case, that
// is a regular file of one link whose size (when the ticket has a Size
// line) and CRC-32 are the ticket's, and that no other ticket of the
// pattern in the current directory names in its File line (any case). A
// form that is a file the run writes, a ticket's or a set-aside ticket's
// name is never taken. None when there is no such file. Raises 64 and the
// errors of listing the directory, opening and reading.
std::optional<DosPath> FindRenamedCopy(Files& files, Channels& channels,
                                       std::string_view ticketPattern,
                                       const TicketContext& ticket);

}  // namespace ferrow
