#include "os/terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string_view>

#include "os/console.h"
#include "os/terminal_renderer.h"

namespace ferrow {

namespace {

// Set when the renderer has written to the terminal since the last restore.
std::atomic<bool> restoreDue{false};
// The renderer of the last attach, kept after a detach so that a restore from
// an exit handler still finds it.
TerminalRenderer* renderer = nullptr;
bool attached = false;
Console* attachedConsole = nullptr;

// The input mode before PollKey changed it.
termios savedMode{};
volatile sig_atomic_t modeChanged = 0;

// Writes all bytes to a descriptor. The screen and the standard streams raise
// nothing: a write that fails for good is given up, and false says so.
bool WriteAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{descriptor, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
    } else {
      return false;
    }
  }
  return true;
}

void RegisterRestoreAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  atexit(RestoreTerminal);
}

// Appends the decimal digits of a small positive number without allocating.
char* AppendDigits(char* out, int n) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 12);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Resets the colours, shows the cursor and puts it where the model's cursor
// stands (below what was drawn). Allocates nothing, so that it works from a
// signal handler too.
void RestoreScreen() {
  if (renderer == nullptr || !restoreDue.exchange(false)) return;
  int row = renderer->console().row();
  int column = renderer->console().column();
  if (column > kScreenColumns) {
    ++row;
    column = 1;
  }
  char sequence[48];
  char* out = sequence;
  for (char c : std::string_view("\x1b[0m\x1b[?25h\x1b[")) *out++ = c;
  out = AppendDigits(out, row);
  *out++ = ';';
  out = AppendDigits(out, column);
  *out++ = 'H';
  WriteAll(STDOUT_FILENO, sequence, static_cast<std::size_t>(out - sequence));
  renderer->MarkStale();
}

// Writes what the console has drawn that the terminal does not show yet, so
// that the screen is complete before anyone looks at it for long.
void ShowDrawing() {
  if (attached) renderer->Flush();
}

// False when the descriptor is the controlling terminal and this process
// stands in the background of it. A run there would be stopped by the
// terminal for changing its mode or reading from it, so there it has none.
// A terminal that is not the controlling one (tcgetpgrp fails) stops nobody.
bool InForeground(int descriptor) {
  const pid_t group = tcgetpgrp(descriptor);
  return group == -1 || group == getpgrp();
}

// Puts the keyboard into non-canonical mode without echo, so that a key is
// readable at once and not shown; RestoreTerminal undoes it.
void EnterKeyMode() {
  // A run moved into the background meanwhile leaves the mode alone.
  if (modeChanged || !InForeground(STDIN_FILENO)) return;
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
  savedMode = mode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  RegisterRestoreAtExit();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) modeChanged = 1;
}

// Gives the keyboard back the mode it had before EnterKeyMode.
void LeaveKeyMode() {
  if (!modeChanged) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  modeChanged = 0;
}

}  // namespace

// A terminal whose type draws nothing (dumb) or that names no type counts as
// none: it gets no escape codes and no box characters.
bool TerminalTypeDraws() {
  const char* type = getenv("TERM");
  return type != nullptr && *type != '\0' && std::string_view(type) != "dumb";
}

std::optional<WindowSize> SmallTerminal() {
  if (isatty(STDOUT_FILENO) != 1 || !InForeground(STDOUT_FILENO) ||
      !TerminalTypeDraws()) {
    return std::nullopt;
  }
  winsize window{};
  // A terminal that tells no size (a serial line, a bare pseudo-terminal)
  // is drawn on as before.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 ||
      window.ws_row == 0) {
    return std::nullopt;
  }
  if (window.ws_col >= kScreenColumns && window.ws_row >= kScreenRows) {
    return std::nullopt;
  }
  return WindowSize{window.ws_col, window.ws_row};
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1 && InForeground(STDOUT_FILENO) &&
         TerminalTypeDraws() && !SmallTerminal();
}

bool KeyWaitPossible() {
  return isatty(STDIN_FILENO) == 1 && InForeground(STDIN_FILENO) &&
         StandardOutputIsTerminal();
}

void AttachTerminal(Console& console) {
  if (attached) return;
  if (!StandardOutputIsTerminal()) {
    // Attached at start or never: what is drawn from now on nobody sees.
    console.SetUnseen();
    return;
  }
  // Each attach draws its own console; the renderer of an earlier one, which
  // is not attached any more, goes.
  delete renderer;
  renderer = new TerminalRenderer(console, [](std::string_view bytes) {
    restoreDue.store(true);
    WriteStandardOutput(bytes);
  });
  RegisterRestoreAtExit();
  attached = true;
  // The terminal would echo keys typed during the run (and ^C) where its
  // cursor happens to stand: over the screen, behind the renderer's back, so
  // that what is drawn next lands beside its place. Keys wait unseen instead.
  if (KeyWaitPossible()) EnterKeyMode();
  // The terminal starts cleared, as the blank model is.
  renderer->Start();
  console.SetListener(renderer);
  attachedConsole = &console;
}

void DetachTerminal() {
  if (!attached) return;
  ShowDrawing();
  attachedConsole->SetListener(nullptr);
  attached = false;
  // Outside programs get the terminal as the user had it.
  LeaveKeyMode();
  RestoreScreen();
}

void RestoreTerminal() {
  ShowDrawing();
  LeaveKeyMode();
  RestoreScreen();
}

std::string PollKey() {
  if (!KeyWaitPossible()) return "";
  EnterKeyMode();
  // A key without a character code arrives as one escape sequence; one read
  // takes it whole.
  char bytes[16];
  ssize_t count;
  do {
    count = read(STDIN_FILENO, bytes, sizeof bytes);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) return "";
  return std::string(bytes, static_cast<std::size_t>(count));
}

void WaitForKey() {
  ShowDrawing();
  if (!KeyWaitPossible()) return;
  EnterKeyMode();
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    // A signal ends the wait too: the run is being stopped.
    if (poll(&ready, 1, -1) < 0) return;
    if (!PollKey().empty()) return;
    if ((ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return;
  }
}

void DrainKeys() {
  if (!KeyWaitPossible()) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  while (!PollKey().empty()) {
  }
}

bool WriteStandardOutput(std::string_view bytes) {
  return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

bool WriteStandardError(std::string_view bytes) {
  return WriteAll(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace ferrow
