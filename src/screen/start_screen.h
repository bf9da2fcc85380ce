// The framed start screen of a run.
#pragma once

namespace ferrow {

// Draws the frame, the title, the labels and the status line with the count
// 0 through the console operations; leaves the foreground colour at 7.
void DrawStartScreen();

}  // namespace ferrow
