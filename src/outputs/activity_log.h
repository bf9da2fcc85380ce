// The activity log on channel 4: every run appends a dated start line, a line
// per ticket, lines for files it could not place, and a closing rule.
#pragma once

#include <string_view>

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
// description field, CR LF; the ticket's control bytes are written as
// blanks (BlankControlBytes), here and in the notes. Raises 61, 57.
void WriteLogLine(BufferedOutput& log, const TicRecord& tic);
// Writes a note about the ticket's file under its ticket line: blanks up to
// column 11, the file name padded to 12 and the note as it is (": Bad
// size"; tic/outcome_table.h has every outcome's), CR LF. Raises 61, 57.
void WriteFileNote(BufferedOutput& log, const TicRecord& tic,
                   std::string_view note);
// Writes the closing rule: 80 bytes 196, CR LF. Raises 61, 57.
void WriteLogRule(BufferedOutput& log);

}  // namespace ferrow
