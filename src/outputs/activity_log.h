// The activity log on channel 4: every run appends a dated start line, a line
// per ticket, lines for files it could not place, and a closing rule.
#pragma once

#include "channels/channels.h"
#include "os/clock.h"
#include "text/fixed_field.h"
#include "tic/tic_record.h"

namespace ferrow {

// Opens the file report trimmed names for appending as channel 4 (created
// when missing) and writes the start line: the date MM-DD-YY, two blanks, the
// time HH:MM:SS, CR LF. Raises the open errors of Channels::Open (52 for an
// empty name, 55, 64, 70, 75, 76, ...), 61, 57.
void WriteLogStart(Channels& channels, const FixedField& report,
                   const Clock& clock);
// Writes the ticket's line of 79 characters: the area tag padded to 8, two
// blanks, the file name padded to 12, ": ", the first 55 characters of the
// description field, CR LF. Raises 61, 57.
void WriteLogLine(BufferedOutput& log, const TicRecord& tic);
// Writes blanks up to column 11, the file name padded to 12,
// ": Not found in ", inbound trimmed, CR LF. Raises 61, 57.
void WriteNotFoundLine(BufferedOutput& log, const TicRecord& tic,
                       const FixedField& inbound);
// Writes blanks up to column 11, the file name padded to 12,
// ": Unknown area ", the whole Area value as the ticket gives it (trailing
// blanks dropped), CR LF. Raises 61, 57.
void WriteUnknownAreaLine(BufferedOutput& log, const TicRecord& tic);
// Writes blanks up to column 11, the file name padded to 12,
// ": Bad file name", CR LF. Raises 61, 57.
void WriteBadFileNameLine(BufferedOutput& log, const TicRecord& tic);
// Writes blanks up to column 11, the file name padded to 12,
// ": Not a regular file", CR LF. Raises 61, 57.
void WriteNotRegularFileLine(BufferedOutput& log, const TicRecord& tic);
// Writes blanks up to column 11, the file name padded to 12, ": Bad size",
// CR LF. Raises 61, 57.
void WriteBadSizeLine(BufferedOutput& log, const TicRecord& tic);
// Writes blanks up to column 11, the file name padded to 12, ": Bad CRC",
// CR LF. Raises 61, 57.
void WriteBadCrcLine(BufferedOutput& log, const TicRecord& tic);
// The notes of a file whose name its area holds already: ": Replaced" when
// it took the old file's place, ": Duplicate" when it has the old file's
// bytes, ": File exists in area" when it has others. Raises 61, 57.
void WriteReplacedLine(BufferedOutput& log, const TicRecord& tic);
// The notes of a file that changed while it was checked and moved: ": Still
// being written" when its size or date moved (its ticket waits), ": Changed
// while checked" when its name held another entry (its ticket is set
// aside). Raises 61, 57.
void WriteStillBeingWrittenLine(BufferedOutput& log, const TicRecord& tic);
// The file's name was taken in its area by another program since it was
// looked for; the ticket waits.
void WriteTakenLine(BufferedOutput& log, const TicRecord& tic);
void WriteChangedWhileCheckedLine(BufferedOutput& log, const TicRecord& tic);
void WriteDuplicateLine(BufferedOutput& log, const TicRecord& tic);
void WriteExistsInAreaLine(BufferedOutput& log, const TicRecord& tic);
// Writes the closing rule: 80 bytes 196, CR LF. Raises 61, 57.
void WriteLogRule(BufferedOutput& log);

}  // namespace ferrow
