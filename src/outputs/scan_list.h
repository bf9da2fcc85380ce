// The scan list on channel 8: the new path and name of every file a run
// placed, one per line, written anew by each run.
#pragma once

#include "channels/channels.h"
#include "text/fixed_field.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// Stores kDefaultScanList into scanList when its first character is a blank,
// then creates (or empties) the file scanList trimmed names as channel 8.
// Raises the open errors of Channels::Open (55, 64, 70, 75, 76, ...).
void OpenScanList(Channels& channels, FixedField& scanList);
// Writes the target's path trimmed and upper-cased, at once followed by the
// file name padded to 12 (its control bytes blanks, BlankControlBytes), CR
// LF. Raises 61, 57.
void WriteScanLine(BufferedOutput& scan, const RouteTarget& target,
                   const TicRecord& tic);

}  // namespace ferrow
