// Notices: lines for the standard error that tell a sysop what a run did
// about a ticket or why it stopped. They never land on the drawn screen.
#pragma once

#include <string_view>

#include "run/run.h"

namespace ferrow {

// Writes "ferrow: ", the line with every byte but printable ASCII escaped
// (EscapedText) and a line end to the standard error at once when no screen
// is drawn; keeps it while one is.
void Notify(Run& run, std::string_view line);
// Writes the kept lines, once the terminal has been given back.
void FlushNotices(Run& run);

}  // namespace ferrow
