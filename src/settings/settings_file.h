// Reading ferrow.cfg into the settings record, with its defaults, and the
// run's check of what was read.
#pragma once

#include "channels/channels.h"
#include "platform/files.h"
#include "settings/settings.h"

namespace ferrow {

// Reads ferrow.cfg from the current directory on channel 1 into settings,
// by the key table of settings_keys.h: keys only at the start of a line in
// their exact case, the value from the column after the equals sign cut to
// the characters its key takes, the last occurrence winning, its length as
// written kept in its field; then stores the defaults into fields whose
// first byte is a blank.
// Raises kSettingsFileMissing when the file is missing, and the errors of
// reading a line.
void ReadSettings(Files& files, Channels& channels, Settings& settings);

// Refuses settings that cannot work: in the order of the keys, the first
// required one that is blank throughout raises its own number
// (kBbsidNotSet, kInboundNotSet, kReportNotSet); then the first key refused
// when longer that was given longer than it takes raises kValueTooLong, its
// detail such as "INBOUND in ferrow.cfg is longer than 30 characters.".
void CheckSettings(const Settings& settings);

}  // namespace ferrow
