// The activity log on channel 4: every run appends a dated start line, a line
// per ticket, lines for files it could not place, and a closing rule.
#pragma once

namespace ferrow {

// Opens the file REPORT trimmed names for appending as channel 4 (created when
// missing) and writes the start line: the date MM-DD-YY, two blanks, the time
// HH:MM:SS, CR LF. Raises the open errors of OpenChannel (52 for an empty name,
// 55, 64, 70, 75, 76, ...), 61, 57.
void WriteLogStart();
// Writes the current ticket's line of 79 characters: the area tag padded to 8,
// two blanks, the file name padded to 12, ": ", the first 55 characters of the
// description field, CR LF. Raises 52 (channel 4 not open), 61, 57.
void WriteLogLine();
// Writes blanks up to column 11, the current file name padded to 12,
// ": Not found in ", INBOUND trimmed, CR LF. Raises 52, 61, 57.
void WriteNotFoundLine();
// Writes blanks up to column 11, the current file name padded to 12,
// ": Unknown area ", the area tag trimmed, CR LF. Raises 52, 61, 57.
void WriteUnknownAreaLine();
// Writes blanks up to column 11, the current file name padded to 12,
// ": Bad file name", CR LF. Raises 52, 61, 57.
void WriteBadFileNameLine();
// Writes the closing rule: 80 bytes 196, CR LF. Raises 52, 61, 57.
void WriteLogRule();

}  // namespace ferrow
