// The reply packet made without an outside packer: a ZIP archive holding the
// message as its one member, <BBSID>.MSG in upper case, as QWK readers take
// it.
#pragma once

#include "os/clock.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace ferrow {

// Packs the message (MessageFileName) into the reply packet
// (ReplyPacketName): the archive is written under a hidden name beside it,
// put on the disk and then renamed over the packet, so a packet is never seen
// half made and whatever stood at its name is replaced, never written
// through. The member carries the clock's time. Leaves the message as it is.
// Raises the errors of reading the message and of writing, syncing and
// renaming the packet, and 57 when the archive cannot be made; the hidden
// file is removed then.
void WriteReplyPacket(Files& files, const Settings& settings,
                      const Clock& clock);

}  // namespace ferrow
