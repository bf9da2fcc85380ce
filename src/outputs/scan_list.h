// The scan list on channel 8: the new path and name of every file a run
// placed, one per line, written anew by each run.
#pragma once

namespace ferrow {

// Stores "runlater.txt" into SCANLIST when its first character is a blank,
// then creates (or empties) the file SCANLIST trimmed names as channel 8.
// Raises the open errors of OpenChannel (55, 64, 70, 75, 76, ...).
void OpenScanList();
// Writes the target's path trimmed and upper-cased, at once followed by the
// current file name padded to 12, CR LF. Raises 52 (channel 8 not open), 61,
// 57.
void WriteScanLine();

}  // namespace ferrow
