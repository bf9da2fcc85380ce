// The error log ferrow.err on channel 6: the fatal stops of all runs, under a
// header written while the log holds nothing else.
#pragma once

#include <string_view>

namespace ferrow {

// Makes sure ferrow.err exists in the current directory, tests its content
// (errorLogHasContent is set when a line does not begin with ten asterisks),
// opens it for appending as channel 6 and, when it has no content, writes the
// header: "Ferrow v1.00 Error Log", an empty line, the column titles and 80
// asterisks, each ended by CR LF. Raises the open errors of OpenChannel (55,
// 70, 75, ...), 61, 57.
void PrepareErrorLog();
// Writes one line of a fatal stop's entry, lines 1 to 4: an empty line; the
// date MM-DD-YY, two blanks, the time HH:MM:SS, five blanks and the message;
// an empty line; 80 asterisks. Each ends with CR LF. Raises 5 for another line
// number, 52 (channel 6 not open), 61, 57.
void WriteErrorEntryLine(int line, std::string_view message);
// Writes the four lines of an entry. Raises 52, 61, 57.
void WriteErrorEntry(std::string_view message);

}  // namespace ferrow
