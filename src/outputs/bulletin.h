// The bulletin display file on channel 3: the run's received files in the
// BBS's colour codes, with a framed title and a closing count.
#pragma once

namespace ferrow {

// Clears bulletinOpen; when BULL starts with a blank, stops there and touches
// no file. Otherwise creates (or empties) the file BULL trimmed names, relative
// to the current directory, as channel 3, sets bulletinOpen and writes the six
// header lines. Raises the open errors of OpenChannel (55, 70, 75, 76, ...),
// 61, 57.
void OpenBulletin();
// Writes the current ticket's line: "@0B@", the file name padded to 12, blanks
// up to column 24, "@0D@", the description trimmed, CR LF. Does nothing while
// no bulletin is open. Raises 61, 57.
void WriteBulletinLine();
// Writes an empty line, the rule line and "Recieved: ", the ticket count as a
// number, "files, on " and the date MM-DD-YY. Does nothing while no bulletin
// is open. Raises 61, 57.
void WriteBulletinFooter();

}  // namespace ferrow
