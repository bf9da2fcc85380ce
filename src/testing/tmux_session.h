// TmuxSession: a command run on a real terminal, the one 80 x 25 window of a
// private tmux server, whose screen a test reads back as text and colours.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// One cell of a captured screen with the colours the terminal holds for it.
struct StyledCell {
  std::string glyph = " ";  // its character in UTF-8
  int foreground = 39;      // SGR code: 30-37, 90-97; 39 is the default
  int background = 49;      // SGR code: 40-47, 100-107; 49 is the default
  bool blink = false;
  bool operator==(const StyledCell&) const = default;
};

// Rows from 1, each a vector of cells from column 1; cells that the capture
// left out (trailing blanks) are not there: use CellAt.
using StyledScreen = std::vector<std::vector<StyledCell>>;
// The cell at row, column (from 1); a default blank beyond what was captured.
StyledCell CellAt(const StyledScreen& screen, int row, int column);
// Reads the text of capture-pane -p -e: UTF-8 characters and SGR sequences.
StyledScreen ParseEscapedScreen(std::string_view escaped);

class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kTimeout{5000};

  // True when a tmux client can be run at all.
  static bool Available();

  // Starts a server of its own (a socket name no other test uses) with one
  // 80 x 25 window whose shell runs the shell command in directory with
  // TERM=xterm-256color. When the command ends, the shell notes its exit
  // status and keeps the pane open, its screen and cursor as they were.
  TmuxSession(const std::string& directory, const std::string& command);
  // Kills the server, whatever state the command is in.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Polls the plain screen until some row holds text; false after timeout.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = kTimeout);
  // The screen's 25 rows as UTF-8 text, trailing blanks dropped by tmux.
  std::vector<std::string> CaptureRows() const;
  // The screen with its colours as SGR sequences (capture-pane -p -e).
  std::string CaptureEscaped() const;
  StyledScreen CaptureCells() const {
    return ParseEscapedScreen(CaptureEscaped());
  }
  // Types keys, in tmux's send-keys notation ("Enter", "x", "C-c").
  void SendKeys(const std::string& keys) const;
  // The value of a tmux format for the pane, such as "#{cursor_flag}".
  std::string Display(const std::string& format) const;
  // True while the command has not ended.
  bool Running() const;
  // Waits for the command to end; its exit status, or -1 after timeout.
  int WaitForExit(std::chrono::milliseconds timeout = kTimeout) const;

 private:
  // Runs tmux on this server's socket with the (shell-quoted) arguments and
  // gives its standard output.
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
  std::string socketPath_;
};

}  // namespace ferrow
