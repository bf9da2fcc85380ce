// Reading ferrow.bbs into the five slots of the area table.
#pragma once

#include "platform/files.h"
#include "settings/area_table.h"
#include "text/text_channel.h"

namespace ferrow {

// Reads ferrow.bbs from the current directory on channel 1 into the table: the
// keys "Area N=", "Comment N=", "Path N=" and "File Area N=" for N = 1 to 5, in
// their exact case at the start of a line, each value cut to its field's width,
// the last occurrence winning. Raises kAreaFileMissing when the file is
// missing, and the errors of reading a line.
void ReadAreas(Files& files, Channels& channels, AreaTable& table);

}  // namespace ferrow
