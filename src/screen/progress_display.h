// The progress display: the ticket count, the ten progress rows and the
// moving line, written as the ticket loop goes.
#pragma once

#include <string_view>

namespace ferrow {

// Writes ticCount on the status line (row 4 from column 11, colour 14).
void ShowTicCount();
// Writes the ticket's name at column 3 of its progress row in rowColour.
void ShowTicName(std::string_view name);
// Writes the file name and description on the progress row, the file name on
// the moving line, and clears the moving line's target.
void ShowTicEntry();
// Writes the target (slot path upper-cased, file name padded) on the moving
// line from column 32.
void ShowTarget();

}  // namespace ferrow
