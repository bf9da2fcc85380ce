#include "testing/tmux_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

#include "os/command_runner.h"

namespace ferrow {

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

// Runs a shell command and gives its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    out.append(buffer, count);
  }
  pclose(pipe);
  return out;
}

std::string WithoutFinalNewline(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A socket name that no other test running at the same time picks.
std::string UniqueSocketName() {
  static int sessions = 0;
  std::random_device random;
  std::ostringstream name;
  name << "ferrow-test-" << std::hex << random() << random() << "-"
       << ++sessions;
  return name.str();
}

// Applies the parameters of one SGR sequence to the cell style.
void ApplySgr(std::string_view parameters, StyledCell& style) {
  std::vector<int> codes;
  std::string number;
  for (char c : parameters) {
    if (c == ';' || c == ':') {
      codes.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
      number.clear();
    } else {
      number += c;
    }
  }
  codes.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      style = StyledCell{};
    } else if (code == 5) {
      style.blink = true;
    } else if (code == 25) {
      style.blink = false;
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) ||
               code == 39) {
      style.foreground = code;
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) ||
               code == 49) {
      style.background = code;
    } else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
      // Extended colours are recorded as 1000 + index or 2000 (true colour);
      // the console never sends them, so a test only needs to see them apart.
      int value = 2000;
      if (codes[i + 1] == 5 && i + 2 < codes.size()) {
        value = 1000 + codes[i + 2];
        i += 2;
      } else {
        i += 4;
      }
      (code == 38 ? style.foreground : style.background) = value;
    }
  }
}

}  // namespace

StyledCell CellAt(const StyledScreen& screen, int row, int column) {
  if (row < 1 || column < 1 || static_cast<std::size_t>(row) > screen.size()) {
    return StyledCell{};
  }
  const std::vector<StyledCell>& cells =
      screen[static_cast<std::size_t>(row - 1)];
  if (static_cast<std::size_t>(column) > cells.size()) return StyledCell{};
  return cells[static_cast<std::size_t>(column - 1)];
}

StyledScreen ParseEscapedScreen(std::string_view escaped) {
  StyledScreen screen(1);
  // The capture carries the colours on from one row to the next.
  StyledCell style;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(escaped[i]);
    if (byte == 0x1b && i + 1 < escaped.size() && escaped[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < escaped.size() &&
             !(escaped[end] >= 0x40 && escaped[end] <= 0x7e)) {
        ++end;
      }
      if (end < escaped.size() && escaped[end] == 'm') {
        ApplySgr(escaped.substr(i + 2, end - i - 2), style);
      }
      i = end;
    } else if (byte == '\n') {
      screen.emplace_back();
    } else if ((byte & 0xC0) == 0x80 && !screen.back().empty()) {
      screen.back().back().glyph.push_back(static_cast<char>(byte));
    } else {
      StyledCell cell = style;
      cell.glyph = std::string(1, static_cast<char>(byte));
      screen.back().push_back(cell);
    }
  }
  if (screen.back().empty()) screen.pop_back();
  return screen;
}

bool TmuxSession::Available() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& directory,
                         const std::string& command)
    : socket_(UniqueSocketName()) {
  // The shell in the pane notes the exit status in a server option, which
  // writes nothing on the screen, and then keeps the pane open so that its
  // screen and cursor can still be read. remain-on-exit only keeps what a
  // shell that died early left, for the failure message.
  const std::string script = command +
                             "\ntmux set-option -g @exit-status $?"
                             "\nexec sleep 3600";
  Tmux(
      "start-server \\; set-option -g remain-on-exit on \\; "
      "set-option -g status off \\; new-session -d -x 80 -y 25 "
      "-e TERM=xterm-256color -c " +
      ShellQuote(directory) + " " + ShellQuote(script));
  socketPath_ = Display("#{socket_path}");
  if (Display("#{pane_height}x#{pane_width}") != "25x80") {
    ADD_FAILURE() << "tmux session " << socket_ << " did not start";
  }
}

TmuxSession::~TmuxSession() {
  // Asked again while the server still answers, so that no server outlives
  // its test; the server leaves its socket behind.
  for (int attempt = 0; attempt < 50 && !Display("x").empty(); ++attempt) {
    Tmux("kill-server");
    std::this_thread::sleep_for(kPollInterval);
  }
  if (!socketPath_.empty()) std::remove(socketPath_.c_str());
}

bool TmuxSession::WaitForText(std::string_view text,
                              std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (const std::string& row : CaptureRows()) {
      if (row.find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::vector<std::string> TmuxSession::CaptureRows() const {
  std::vector<std::string> rows;
  std::istringstream lines(Tmux("capture-pane -p"));
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

std::string TmuxSession::CaptureEscaped() const {
  return Tmux("capture-pane -p -e");
}

void TmuxSession::SendKeys(const std::string& keys) const {
  Tmux("send-keys " + ShellQuote(keys));
}

std::string TmuxSession::Display(const std::string& format) const {
  return WithoutFinalNewline(Tmux("display-message -p " + ShellQuote(format)));
}

bool TmuxSession::Running() const { return Display("#{@exit-status}").empty(); }

int TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string status = Display("#{@exit-status}");
    if (!status.empty()) return std::atoi(status.c_str());
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxSession::Tmux(const std::string& arguments) const {
  // A test run inside tmux must not reach the tmux it runs in.
  return Output("env -u TMUX tmux -L " + ShellQuote(socket_) +
                " -f /dev/null " + arguments + " 2>/dev/null");
}

}  // namespace ferrow
