// Reading ferrow.bbs into the five slots of the area table.
#pragma once

#include "platform/files.h"
#include "settings/area_table.h"
#include "channels/channels.h"

namespace ferrow {

// Reads ferrow.bbs from the current directory on channel 1 into the table: the
// keys "Area N=", "Comment N=", "Path N=" and "File Area N=" for N = 1 to 5, in
// their exact case at the start of a line, each value cut to its field's width,
// the last occurrence winning, its length as written kept in the slot's given.
// Raises kAreaFileMissing when the file is missing, and the errors of reading
// a line.
void ReadAreas(Files& files, Channels& channels, AreaTable& table);

// Refuses an area table that cannot route a ticket or whose values would be
// cut: one whose five tags are all blank raises kNoAreaSet; then, for slots
// 1 to 5, each Area, Path and File Area in that order, the first given longer
// than its field (8, 25, 3) raises kValueTooLong, its detail such as "Path 1
// in ferrow.bbs is longer than 25 characters.".
void CheckAreas(const AreaTable& table);

}  // namespace ferrow
