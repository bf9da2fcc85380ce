// The error log ferrow.err on channel 6: the fatal stops of all runs, under a
// header written while the log holds nothing else.
#pragma once

#include <string_view>

#include "channels/channels.h"
#include "os/clock.h"

namespace ferrow {

inline constexpr char kErrorLogName[] = "ferrow.err";

// Makes sure ferrow.err exists in the current directory, tests its content (a
// line that does not begin with ten asterisks means it has some), opens it
// for appending as channel 6 and, when it has no content, writes the header:
// "Ferrow v1.00 Error Log", an empty line, the column titles and 80
// asterisks, each ended by CR LF. Gives whether the log had content. Raises
// the open errors of Channels::Open (55, 70, 75, ...), 61, 57.
bool PrepareErrorLog(Channels& channels);
// Writes one line of a fatal stop's entry, lines 1 to 4: an empty line; the
// date MM-DD-YY, two blanks, the time HH:MM:SS, five blanks and the message;
// the cause under the message (23 blanks and the cause), or an empty line
// when there is none; 80 asterisks. Each ends with CR LF; the control bytes
// of a message or cause, which may quote names from outside, are written as
// blanks (BlankControlBytes). Raises 5 for
// another line number, 61, 57.
void WriteErrorEntryLine(BufferedOutput& log, int line,
                         std::string_view message, std::string_view cause,
                         const Clock& clock);
// Writes the four lines of an entry. Raises 61, 57.
void WriteErrorEntry(BufferedOutput& log, std::string_view message,
                     std::string_view cause, const Clock& clock);

}  // namespace ferrow
