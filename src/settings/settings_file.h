// Reading ferrow.cfg into the settings record, with its defaults, and the
// run's check of what was read.
#pragma once

#include "channels/channels.h"
#include "platform/files.h"
#include "settings/key_lines.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace ferrow {

// Reads ferrow.cfg from the current directory on channel 1 into settings,
// by the key table of settings_keys.h: keys only at the start of a line in
// their exact case, the value from the column after the equals sign cut to
// the characters its key takes, the last occurrence winning, its length as
// written kept in its field; then stores the defaults into fields whose
// first byte is a blank. With lines, also tells there which line gave each
// key and which lines gave none.
// Raises kSettingsFileMissing when the file is missing, and the errors of
// reading a line.
void ReadSettings(Files& files, Channels& channels, Settings& settings,
                  KeyLines* lines = nullptr);
// The line of lines, as ReadSettings told them, that gave the key.
const KeyLine& SettingLine(const KeyLines& lines, const SettingKey& key);

// Refuses settings that cannot work: in the order of the keys, the first
// required one that is blank throughout raises its own number
// (kBbsidNotSet, kInboundNotSet, kReportNotSet); then the first key refused
// when longer that was given longer than it takes raises kValueTooLong, its
// detail such as "INBOUND in ferrow.cfg is longer than 30 characters.".
void CheckSettings(const Settings& settings);
// Refuses, in the order of the keys, the first value given without its
// key's form where the form is one a run refuses (see Refused): kValueRefused,
// its detail such as "QWKDIR in ferrow.cfg does not end in \." or "CONF in
// ferrow.cfg is not a number.". A value a run takes as not given is passed
// over.
void CheckSettingForms(const Settings& settings);
// The keys those checks refuse: the first given longer than it takes, and
// the first given without its form; null when there is none.
const SettingKey* TooLongSetting(const Settings& settings);
const SettingKey* SettingWithoutForm(const Settings& settings);

}  // namespace ferrow
