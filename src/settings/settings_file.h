// Reading ferrow.cfg into the settings record, with its defaults.
#pragma once

#include "platform/files.h"
#include "settings/settings.h"
#include "channels/channels.h"

namespace ferrow {

// Reads ferrow.cfg from the current directory on channel 1 into settings:
// keys only at the start of a line in their exact case, the value from the
// column after the equals sign cut to the key's count, the last occurrence
// winning, its length as written kept in settings.given; then stores the
// defaults into fields whose first byte is a blank.
// Raises kSettingsFileMissing when the file is missing, and the errors of
// reading a line.
void ReadSettings(Files& files, Channels& channels, Settings& settings);

// Refuses settings that cannot work: a BBSID, INBOUND or REPORT that is blank
// throughout raises kBbsidNotSet, kInboundNotSet or kReportNotSet, checked in
// that order. Then, in the order of the keys, a BBSID, UPLOADER, CONF, PACKER,
// INBOUND, QWKDIR, SCANLIST, REPORT or BULL given longer than the characters
// its key takes raises kValueTooLong for the first such key, its detail
// "INBOUND in ferrow.cfg is longer than 30 characters.".
void CheckSettings(const Settings& settings);

}  // namespace ferrow
