// The framed start screen of a run.
#pragma once

#include "os/console.h"

namespace ferrow {

// Draws the frame, the title, the labels and the status line with the count
// through the console operations as one frame; leaves the foreground colour
// at 7.
void DrawStartScreen(Console& console, long long ticCount);

}  // namespace ferrow
