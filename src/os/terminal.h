// The real terminal behind the console: whether there is one, drawing the
// console model on it, the keyboard, and the plain standard streams.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/console.h"

namespace ferrow {

// The size of a terminal window in character cells.
struct WindowSize {
  int columns = 0;
  int rows = 0;
};

// The window of the terminal on the standard output when it is one smaller
// than the 80 x 25 screen; nothing otherwise (no terminal, one whose TERM is
// unset, empty or "dumb", one the run is in the background of, one large
// enough, or one that tells no size, which is taken as large enough).
std::optional<WindowSize> SmallTerminal();
// True when the standard output is a terminal that the screen fits, whose
// TERM draws (set, and not "dumb") and on which the run stands in the
// foreground process group: a small or dumb one, or one the run is in the
// background of, counts as no terminal,
// so that nothing of the screen is drawn on it, no key is waited for and the
// stop messages go to the standard error.
bool StandardOutputIsTerminal();
// True when the standard input is a terminal the run stands in the
// foreground of and the standard output is one that the screen fits: only
// then does the program wait for a key.
bool KeyWaitPossible();

// When the standard output is a terminal the screen fits (see
// StandardOutputIsTerminal), draws the console on it from now on,
// incrementally, on the normal screen, at the end of a frame (at most one
// write in TerminalRenderer::kFrameInterval) and before a key is waited for
// or the terminal is given back; otherwise nothing of the screen is ever
// written and the console is set unseen (Console::SetUnseen). When the standard
// input is a terminal too, keys typed from now on are not echoed (they would
// land on the screen) but wait for PollKey. Safe to call once at start.
void AttachTerminal(Console& console);
// Stops drawing the console: resets the colours, shows the cursor where the
// drawing left it and gives the keyboard its own mode back, so that outside
// programs get the terminal as the user had it and what they write stays
// visible. The console model goes on; nothing more of it is drawn.
void DetachTerminal();
// Shows what is drawn and not shown yet, then leaves the terminal sane:
// colours reset, cursor shown, input mode restored. Safe to call more than
// once and from any way out.
void RestoreTerminal();

// When a keystroke is waiting, takes it and gives its bytes; otherwise the
// empty text at once. Always empty when no key wait is possible.
std::string PollKey();
// Shows what is drawn and not shown yet, then waits for one key when a key
// wait is possible; returns at once otherwise.
void WaitForKey();
// Empties the keyboard buffer.
void DrainKeys();

// Plain writes to the standard streams, bypassing the console model. False
// when the stream did not take every byte (a closed pipe, a full disk).
bool WriteStandardOutput(std::string_view bytes);
bool WriteStandardError(std::string_view bytes);

}  // namespace ferrow
