// Runs the built ferrow binary in a TempTree, as a sysop's cron job would:
// no terminal, standard input from /dev/null, the clock pinned by faketime.
#pragma once

#include <string>

#include "testing/ferrow_command.h"
#include "testing/temp_tree.h"

namespace ferrow {

FerrowResult RunFerrow(const TempTree& tree, const FerrowOptions& options = {});

// The settings and area table most end-to-end tests start from: drive C: is
// the tree; the program starts in C:\FERROW; tickets arrive in C:\IN; slot 1
// UTILS goes to C:\FILES\UTIL\ (area 12), slot 2 GAMES to the directory
// C:\FILES\GAMES\ (area 14). extraSettings and extraAreas are appended (later
// keys win).
void WriteStandardSetup(const TempTree& tree,
                        const std::string& extraSettings = "",
                        const std::string& extraAreas = "");
// Writes a ticket with CR LF lines into C:\IN.
void WriteTicket(const TempTree& tree, const std::string& ticketName,
                 const std::string& area, const std::string& file,
                 const std::string& description);

}  // namespace ferrow
