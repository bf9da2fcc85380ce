// The bulletin display file on channel 3: the run's received files in the
// BBS's colour codes, with a framed title and a closing count.
#pragma once

#include "channels/channels.h"
#include "os/clock.h"
#include "text/fixed_field.h"
#include "tic/tic_record.h"

namespace ferrow {

// When bull starts with a blank, touches no file and gives false. Otherwise
// creates (or empties) the file bull trimmed names, relative to the current
// directory, as channel 3, writes the six header lines and gives true. Raises
// the open errors of Channels::Open (55, 70, 75, 76, ...), 61, 57.
bool OpenBulletin(Channels& channels, const FixedField& bull);
// Writes the ticket's line: "@0B@", the file name padded to 12, blanks up to
// column 24, "@0D@", the description trimmed, CR LF; control bytes of the
// ticket's are written as blanks (BlankControlBytes). Raises 61, 57.
void WriteBulletinLine(BufferedOutput& bulletin, const TicRecord& tic);
// Writes an empty line, the rule line and "Recieved: ", the count of files
// placed as a number, "files, on " and the date MM-DD-YY. Raises 61, 57.
void WriteBulletinFooter(BufferedOutput& bulletin, long long placedCount,
                         const Clock& clock);

}  // namespace ferrow
