// Reading ferrow.bbs into the slots of the area table, and the run's
// check of what was read.
#pragma once

#include "channels/channels.h"
#include "platform/files.h"
#include "settings/area_keys.h"
#include "settings/area_table.h"
#include "settings/key_lines.h"

namespace ferrow {

// Reads ferrow.bbs from the current directory on channel 1 into the table,
// by the key table of area_keys.h: the keys "<name> N=" for N = 1 to kAreaSlots
// (99), in their exact case at the start of a line, each value cut to its
// field's width, the last occurrence winning, its length as written kept in its
// field. With lines, also tells there which line gave each key of each slot
// and which lines gave none. Raises kAreaFileMissing when the file is
// missing, and the errors of reading a line.
void ReadAreas(Files& files, Channels& channels, AreaTable& table,
               KeyLines* lines = nullptr);
// The line of lines, as ReadAreas told them, that gave the key of a slot
// (1 to kAreaSlots).
const KeyLine& AreaLine(const KeyLines& lines, const AreaKey& key, int slot);

// Refuses an area table that cannot route a ticket or whose values would be
// cut: one whose tags are all blank raises kNoAreaSet; then, for slots 1
// to kAreaSlots and within a slot in the order of the keys, the first key
// refused when longer that was given longer than its field raises
// kValueTooLong, its detail such as "Path 1 in ferrow.bbs is longer than 25
// characters.".
void CheckAreas(const AreaTable& table);
// Refuses, for slots 1 to kAreaSlots and within a slot in the order of the
// keys, the first value given without its key's form where the form is one a
// run refuses (see Refused): kValueRefused, its detail such as "Path 1 in
// ferrow.bbs does not end in \." or "File Area 1 in ferrow.bbs is not a
// number.".
void CheckAreaForms(const AreaTable& table);
// The key and slot those checks refuse: the first value given longer than
// its key takes, and the first given without its form; no key when there is
// none.
AreaKeyLine TooLongAreaValue(const AreaTable& table);
AreaKeyLine AreaValueWithoutForm(const AreaTable& table);

}  // namespace ferrow
