// Where a received file's CRC-32 is taken: by its check, or by the copy that
// moves it onto another file system, so that a large file is read once.
#pragma once

#include "platform/files.h"
#include "settings/area_table.h"
#include "tic/received_file_check.h"
#include "tic/tic_record.h"

namespace ferrow {

// kByCopy when the ticket claims a CRC and its file, received, will be
// copied into the slot's directory: that directory lies on another drive or
// file system, and the file's name there is free or taken by an old file
// the file replaces. kByCheck otherwise, and while the slot has no path or
// its directory is missing (the target's own look reports that). Raises
// 64, 68 for a name the slot's path cannot make.
CrcTaking CrcTakingFor(Files& files, const AreaSlot& slot, const TicRecord& tic,
                       const DosPath& received);

}  // namespace ferrow
