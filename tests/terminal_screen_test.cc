// End-to-end runs on a real terminal: the built ferrow inside an 80 x 25 tmux
// window (or one made smaller), its screen read back as text and colours, the
// terminal checked after it ends.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "os/command_runner.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/tmux_session.h"

namespace ferrow {
namespace {

// SGR colour codes the terminal reports for the PC colours used below.
constexpr int kRed = 31;        // PC 4
constexpr int kCyan = 36;       // PC 3
constexpr int kLightGrey = 37;  // PC 7
constexpr int kLightBlue = 94;  // PC 9, the frame
constexpr int kYellow = 93;     // PC 14
constexpr int kWhite = 97;      // PC 15
constexpr int kBlack = 40;      // PC background 0
constexpr int kDefaultForeground = 39;
constexpr int kDefaultBackground = 49;

// An expected screen of 24 text rows as glyphs, so that a box-drawing
// character takes one column like on the terminal.
class ExpectedScreen {
 public:
  ExpectedScreen()
      : cells_(24, std::vector<std::string>(80, std::string(" "))) {}

  // Puts UTF-8 text from row, column on.
  void Put(int row, int column, const std::string& text) {
    std::vector<std::string>& cells =
        cells_.at(static_cast<std::size_t>(row - 1));
    std::size_t at = static_cast<std::size_t>(column - 1);
    for (std::size_t i = 0; i < text.size();) {
      std::size_t length = 1;
      while (i + length < text.size() &&
             (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      cells.at(at++) = text.substr(i, length);
      i += length;
    }
  }
  // Rows as capture-pane gives them: trailing blanks dropped.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const std::vector<std::string>& cells : cells_) {
      std::string row;
      for (const std::string& cell : cells) row += cell;
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::vector<std::vector<std::string>> cells_;
};

std::string Repeat(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

const std::string kHorizontal = "\u2550";
const std::string kVertical = "\u2551";

// The frame, the title, the labels and the count 0 of the start screen.
ExpectedScreen StartScreen() {
  ExpectedScreen s;
  const std::string long78 = Repeat(kHorizontal, 78);
  const std::string left14 = Repeat(kHorizontal, 14);
  const std::string right63 = Repeat(kHorizontal, 63);
  s.Put(1, 1, "\u2554" + long78 + "\u2557");
  s.Put(2, 1, kVertical);
  s.Put(2, 3, "-= VORN Software =-");
  s.Put(2, 42, "Ferrow version 1.0");
  s.Put(2, 80, kVertical);
  s.Put(3, 1, "\u2560" + left14 + "\u2566" + right63 + "\u2563");
  s.Put(4, 1, kVertical);
  s.Put(4, 3, "Tic's:  0 ");
  s.Put(4, 16, kVertical);
  s.Put(4, 18, "File Name      Description");
  s.Put(4, 80, kVertical);
  s.Put(5, 1, "\u2560" + left14 + "\u256C" + right63 + "\u2563");
  for (int row = 6; row <= 15; ++row) {
    s.Put(row, 1, kVertical);
    s.Put(row, 16, kVertical);
    s.Put(row, 80, kVertical);
  }
  s.Put(16, 1, "\u255A" + left14 + "\u2569" + right63 + "\u255D");
  s.Put(17, 1, "\u2554" + long78 + "\u2557");
  s.Put(18, 1, kVertical);
  s.Put(18, 3, "Moving: ");
  s.Put(18, 26, " To: ");
  s.Put(18, 80, kVertical);
  s.Put(19, 1, "\u255A" + long78 + "\u255D");
  return s;
}

// The 24 text rows of a capture; row 25 is the console's unused row.
std::vector<std::string> TextRows(std::vector<std::string> rows) {
  rows.resize(24);
  return rows;
}

std::string FerrowCommand(const TempTree& tree,
                          const std::string& environment = "") {
  return "FERROW_DRIVE_C='" + tree.root() + "' " + environment +
         " '" FERROW_BINARY "'";
}

// Runs ferrow, then notes on the terminal whether its modes are as before and
// the exit status.
std::string CheckedFerrowCommand(const TempTree& tree,
                                 const std::string& environment) {
  return "before=$(stty -g); " + FerrowCommand(tree, environment) +
         "; status=$?; "
         "if [ \"$(stty -g)\" = \"$before\" ]; then echo 'tty same'; "
         "else echo 'tty changed'; fi; echo \"exit=$status\"";
}

// Whether a captured row reads as pattern, where # stands for any hex digit.
bool RowMatches(const std::string& row, const std::string& pattern) {
  if (row.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (pattern[i] == '#' ? !std::isxdigit(static_cast<unsigned char>(row[i]))
                          : row[i] != pattern[i]) {
      return false;
    }
  }
  return true;
}

// Each cell of text at row, column in the default colours, not blinking.
void ExpectPlainText(const StyledScreen& screen, int row, int column,
                     const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    SCOPED_TRACE("row " + std::to_string(row) + " column " +
                 std::to_string(at));
    const StyledCell cell = CellAt(screen, row, at);
    EXPECT_EQ(cell.glyph, std::string(1, text[i]));
    EXPECT_EQ(cell.foreground, kDefaultForeground);
    EXPECT_EQ(cell.background, kDefaultBackground);
    EXPECT_FALSE(cell.blink);
  }
}

class TerminalScreenRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalScreenRun, NothingToDoShowsTheStartScreenAndTheBlinkingNotice) {
  TempTree tree;
  WriteStandardSetup(tree);
  TmuxSession tmux(tree.Path("FERROW"), FerrowCommand(tree));
  ASSERT_EQ(tmux.WaitForExit(), 0);

  ExpectedScreen expected = StartScreen();
  expected.Put(9, 33, "Nothing to do!...");
  EXPECT_EQ(TextRows(tmux.CaptureRows()), expected.Rows());

  const StyledScreen screen = tmux.CaptureCells();
  struct Case {
    const char* name;
    int row;
    int column;
    int foreground;
    bool blink;
  };
  const Case cases[] = {
      {"frame top-left corner", 1, 1, kLightBlue, false},
      {"frame junction in row 5", 5, 16, kLightBlue, false},
      {"frame bottom-right corner", 19, 80, kLightBlue, false},
      {"title dashes", 2, 3, kRed, false},
      {"title name", 2, 6, kYellow, false},
      {"title closing dashes", 2, 21, kRed, false},
      {"version", 2, 42, kCyan, false},
      {"count label", 4, 3, kWhite, false},
      {"count", 4, 11, kYellow, false},
      {"column labels", 4, 18, kWhite, false},
      {"moving label", 18, 3, kWhite, false},
      {"notice first character", 9, 33, kLightGrey, true},
      {"notice last character", 9, 49, kLightGrey, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StyledCell cell = CellAt(screen, c.row, c.column);
    EXPECT_EQ(cell.foreground, c.foreground);
    EXPECT_EQ(cell.background, kBlack);
    EXPECT_EQ(cell.blink, c.blink);
  }
  // Only the notice blinks: the blank after it is back to steady.
  EXPECT_FALSE(CellAt(screen, 9, 50).blink);
}

TEST_F(TerminalScreenRun, FatalStopShowsItsMessageAndWaitsForAKey) {
  TempTree tree;
  WriteStandardSetup(tree, "INBOUND=C:\\NOWHERE\r\n");
  TmuxSession tmux(tree.Path("FERROW"), FerrowCommand(tree));
  ASSERT_TRUE(tmux.WaitForText("Press any key to exit."))
      << testing::PrintToString(tmux.CaptureRows());

  ExpectedScreen expected;
  expected.Put(1, 1, "An unexpected FATAL error has occurred.");
  expected.Put(2, 1, "Cannot continue.");
  expected.Put(4, 1, "Press any key to exit.");
  EXPECT_EQ(TextRows(tmux.CaptureRows()), expected.Rows());

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(tmux.Running()) << "the stop must wait for a key";
  tmux.SendKeys("x");
  EXPECT_EQ(tmux.WaitForExit(), 1);
}

TEST_F(TerminalScreenRun, FatalStopWithoutKeyboardEndsWithoutWaiting) {
  TempTree tree;
  WriteStandardSetup(tree, "INBOUND=C:\\NOWHERE\r\n");
  TmuxSession tmux(tree.Path("FERROW"), FerrowCommand(tree) + " </dev/null");
  EXPECT_EQ(tmux.WaitForExit(), 1);
  std::vector<std::string> rows = tmux.CaptureRows();
  rows.resize(4);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "An unexpected FATAL error has occurred.",
                      "Cannot continue.", "", "Press any key to exit."}));
}

TEST_F(TerminalScreenRun, TerminalIsLeftSaneAfterEachWayOut) {
  struct Step {
    std::string waitFor;  // shown on the screen before the key is typed
    std::string key;
  };
  struct Case {
    const char* name;
    std::string settings;
    std::string environment;
    int tickets;
    std::vector<Step> steps;
    int shownFrom;                   // the first row of what ferrow leaves
    std::vector<std::string> shown;  // the rows it leaves; # is a hex digit
    bool cleared;                    // the rest of the screen is empty
    std::string status;
    // The line for the standard error written once the screen is given
    // back, below what ferrow leaves; ROOT stands for the tree's root.
    std::string notice = "";
  };
  const std::vector<std::string> fatalScreen = {
      "An unexpected FATAL error has occurred.", "Cannot continue.", "",
      "Press any key to exit."};
  const Case cases[] = {
      {"finish stage after three tickets",
       "PACKER=sh pack.sh\r\n",
       "",
       3,
       {},
       1,
       {"packed by the test packer",
        "ferrow: 3 tickets found, 3 files placed, 0 waiting for their files, "
        "0 set aside."},
       true,
       "exit=0"},
      {"fatal stop after its key",
       "INBOUND=C:\\NOWHERE\r\n",
       "",
       0,
       {{"Press any key to exit.", "x"}},
       1,
       fatalScreen,
       true,
       "exit=1",
       "ferrow: cannot change directory to C:\\NOWHERE (ROOT/NOWHERE): No "
       "such file or directory"},
      // A run stopped by a signal ends without waiting for a key.
      {"interrupted from the keyboard",
       "",
       "",
       3000,
       {{"Tic's:   3000", "C-c"}},
       1,
       {"The run was interrupted.", "Cannot continue.", "",
        "Press any key to exit."},
       true,
       "exit=1"},
      // Nothing to do leaves the start screen; the cursor stands below the
      // notice.
      {"nothing to do", "", "", 0, {}, 10, {}, false, "exit=0"},
      // Closing the scan list on a device that takes no bytes fails in the
      // finish stage, before the screen is cleared; the text goes below it.
      {"emergency stop after its key",
       "SCANLIST=D:\\full\r\n",
       "FERROW_DRIVE_D=/dev",
       1,
       {{"Hit any key to return to system", "x"}},
       19,
       {"Disk full in line 0 of module FERROW   at address ####:####", "",
        "Hit any key to return to system"},
       false,
       "exit=255",
       "ferrow: cannot write D:\\full (/dev/full): No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    tree.Write("FERROW/pack.sh",
               "echo 'packed by the test packer'\ncp \"$2\" \"$1\"\n");
    for (int i = 1; i <= c.tickets; ++i) {
      const std::string n = std::to_string(i);
      WriteTicket(tree, "T" + n + ".TIC", i % 2 ? "UTILS" : "GAMES",
                  "F" + n + ".ZIP", "File number " + n);
      tree.Write("IN/F" + n + ".ZIP", n);
    }
    TmuxSession tmux(tree.Path("FERROW"),
                     CheckedFerrowCommand(tree, c.environment));
    for (const Step& step : c.steps) {
      ASSERT_TRUE(tmux.WaitForText(step.waitFor))
          << step.waitFor << " not in "
          << testing::PrintToString(tmux.CaptureRows());
      tmux.SendKeys(step.key);
    }
    ASSERT_TRUE(tmux.WaitForText(c.status))
        << testing::PrintToString(tmux.CaptureRows());

    std::vector<std::string> shown = c.shown;
    std::string notice = c.notice;
    if (const std::size_t at = notice.find("ROOT"); at != std::string::npos) {
      notice.replace(at, 4, tree.root());
    }
    for (std::size_t at = 0; at < notice.size(); at += 80) {
      shown.push_back(notice.substr(at, 80));
    }
    const std::vector<std::string> rows = TextRows(tmux.CaptureRows());
    const int shellRow = c.shownFrom + static_cast<int>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const std::string& row =
          rows[static_cast<std::size_t>(c.shownFrom) - 1 + i];
      EXPECT_TRUE(RowMatches(row, shown[i]))
          << "row " << c.shownFrom + static_cast<int>(i) << ": " << row;
    }
    if (c.cleared) {
      // The frame is gone, and a key typed was not echoed.
      for (int r = shellRow + 2; r <= 24; ++r) {
        EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << "row " << r;
      }
    }
    // What the shell writes next stands in the terminal's default colours,
    // with the cursor shown.
    const StyledScreen screen = tmux.CaptureCells();
    ExpectPlainText(screen, shellRow, 1, "tty same");
    ExpectPlainText(screen, shellRow + 1, 1, c.status);
    EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1") << "cursor hidden";
  }
}

// Writes the tickets T1.TIC ... of a case into C:\IN: each a ticket of an area
// with its file there, of an area with its file still to come, or of an area
// that is not set.
void WriteTickets(const TempTree& tree, const std::string& kinds) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const char kind = kinds[i];
    WriteTicket(tree, "T" + n + ".TIC", kind == 'x' ? "NOSUCH" : "UTILS",
                "F" + n + ".ZIP", "File number " + n);
    if (kind == 'p') tree.Write("IN/F" + n + ".ZIP", n);
  }
}

// After a run on the terminal the finish stage leaves the screen cleared; one
// line below the packer's output and the notices says what became of the
// tickets. Without a terminal the same run writes no such line.
TEST_F(TerminalScreenRun, ARunEndsWithItsSummaryLine) {
  const std::string setAside =
      "ferrow: set aside C:\\IN\\T4.TIC as T4.bad: unknown area NOSUCH";
  TempTree tree;
  WriteStandardSetup(tree, "PACKER=sh pack.sh\r\n");
  tree.Write("FERROW/pack.sh",
             "echo 'packed by the test packer'\ncp \"$2\" \"$1\"\n");
  // Two placed, one waiting for its file, one set aside.
  WriteTickets(tree, "ppwx");
  TmuxSession tmux(tree.Path("FERROW"), CheckedFerrowCommand(tree, ""));
  ASSERT_TRUE(tmux.WaitForText("exit=0"))
      << testing::PrintToString(tmux.CaptureRows());
  std::vector<std::string> rows = TextRows(tmux.CaptureRows());
  rows.resize(6);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "packed by the test packer", setAside,
                      "ferrow: 4 tickets found, 2 files placed, 1 waiting for "
                      "its file, 1 set aside.",
                      "tty same", "exit=0", ""}));
  EXPECT_TRUE(tree.Exists("FILES/UTIL/F1.ZIP"));
  EXPECT_TRUE(tree.Exists("IN/T3.TIC"));
  EXPECT_TRUE(tree.Exists("IN/T4.bad"));

  TempTree cron;
  WriteStandardSetup(cron);
  WriteTickets(cron, "ppwx");
  const FerrowResult r = RunFerrow(cron);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, setAside + "\n");
  TempTree clean;
  WriteStandardSetup(clean);
  WriteTickets(clean, "pp");
  const FerrowResult quiet = RunFerrow(clean);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
}

// In a terminal smaller than 80 x 25 the run goes on as without one: no frame
// is drawn, no key is waited for, the fatal message goes to the standard
// error, and one line there says why.
TEST_F(TerminalScreenRun, ASmallTerminalGetsNoScreen) {
  const std::string smallLine =
      "ferrow: the terminal is 60 x 20, smaller than 80 x 25; running without "
      "the screen.\n";
  struct Case {
    const char* name;
    std::string settings;
    std::string tickets;
    std::string status;
    std::string err;  // ROOT stands for the tree's root
    std::string shown;
  };
  const Case cases[] = {
      {"a run to its finish stage, its summary on the standard error",
       "PACKER=sh pack.sh\r\n", "ppx", "exit=0",
       smallLine +
           "ferrow: set aside C:\\IN\\T3.TIC as T3.bad: unknown area "
           "NOSUCH\n"
           "ferrow: 3 tickets found, 2 files placed, 0 waiting for their "
           "files, 1 set aside.\n",
       "packed by the test packer"},
      {"a fatal stop, which waits for no key", "INBOUND=C:\\NOWHERE\r\n", "",
       "exit=1",
       smallLine +
           "ferrow: An unexpected FATAL error has occurred.\nferrow: Cannot "
           "continue.\n"
           "ferrow: cannot change directory to C:\\NOWHERE (ROOT/NOWHERE): No "
           "such file or directory\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.settings);
    tree.Write("FERROW/pack.sh",
               "echo 'packed by the test packer'\ncp \"$2\" \"$1\"\n");
    WriteTickets(tree, c.tickets);
    // The window is made smaller only once the session stands (it checks its
    // size first), and ferrow starts once the terminal tells the new size.
    const std::string errFile = tree.Path("FERROW/stderr.txt");
    TmuxSession tmux(
        tree.Path("FERROW"),
        "read -r go; tmux resize-window -x 60 -y 20; n=0; "
        "while [ \"$(stty size)\" != '20 60' ] && [ $n -lt 100 ]; do "
        "sleep 0.05; n=$((n+1)); done; " +
            FerrowCommand(tree) + " 2>" + ShellQuote(errFile) +
            "; echo \"exit=$?\"");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForText(c.status))
        << testing::PrintToString(tmux.CaptureRows());
    EXPECT_EQ(tmux.Display("#{pane_width}x#{pane_height}"), "60x20");
    std::string err = c.err;
    if (const std::size_t at = err.find("ROOT"); at != std::string::npos) {
      err.replace(at, 4, tree.root());
    }
    EXPECT_EQ(tree.Read("FERROW/stderr.txt"), err);
    // Only what the shell and the packer wrote: no frame, no label, no
    // notice of the screen.
    std::vector<std::string> shown;
    for (const std::string& row : tmux.CaptureRows()) {
      if (!row.empty()) shown.push_back(row);
    }
    std::vector<std::string> expected;
    if (!c.shown.empty()) expected.push_back(c.shown);
    expected.push_back(c.status);
    EXPECT_EQ(shown, expected);
  }
}

// A terminal whose type draws nothing, or that names no type, counts as
// none: no escape codes, no frame, and a run that goes well says nothing.
TEST_F(TerminalScreenRun, ADumbTerminalCountsAsNone) {
  for (const char* term : {"TERM=dumb", "TERM="}) {
    SCOPED_TRACE(term);
    TempTree tree;
    WriteStandardSetup(tree);
    WriteTickets(tree, "pp");
    const std::string errFile = tree.Path("FERROW/stderr.txt");
    TmuxSession tmux(tree.Path("FERROW"),
                     std::string(term) + " " + FerrowCommand(tree) + " 2>" +
                         ShellQuote(errFile) + "; echo \"exit=$?\"");
    ASSERT_TRUE(tmux.WaitForText("exit=0"))
        << testing::PrintToString(tmux.CaptureRows());
    EXPECT_EQ(tree.Read("FERROW/stderr.txt"), "");
    std::vector<std::string> shown;
    for (const std::string& row : tmux.CaptureRows()) {
      if (!row.empty()) shown.push_back(row);
    }
    EXPECT_EQ(shown, std::vector<std::string>{"exit=0"});
  }
}

// A run started in the background of a terminal (ferrow & from a shell with
// job control) has no terminal: it draws nothing, changes no mode and is
// never stopped by the terminal, so it finishes at once and leaves the lock
// free for the next run. A stopped run held the lock for good and took no
// SIGTERM.
TEST_F(TerminalScreenRun, ABackgroundRunIsNeverStoppedByTheTerminal) {
  // The pane's shell ignores SIGTTOU and SIGTTIN, as tmux hands them on; the
  // jobs of a sysop's interactive shell get them as the system defaults.
  const std::string kJobSignals = "env --default-signal=TTOU,TTIN";
  struct Case {
    const char* name;
    std::string input;  // what the run's standard input is
  };
  const Case cases[] = {
      {"the terminal as standard input", ""},
      {"standard input from elsewhere", " </dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    WriteTickets(tree, "pp");
    const std::string errFile = tree.Path("FERROW/stderr.txt");
    TmuxSession tmux(tree.Path("FERROW"),
                     "set -m; before=$(stty -g); " +
                         FerrowCommand(tree, kJobSignals) + c.input + " 2>" +
                         ShellQuote(errFile) +
                         " & wait $!; status=$?; "
                         "if [ \"$(stty -g)\" = \"$before\" ]; then "
                         "echo 'tty same'; else echo 'tty changed'; fi; "
                         "echo \"exit=$status\"");
    ASSERT_TRUE(tmux.WaitForText("exit=", std::chrono::seconds(10)))
        << testing::PrintToString(tmux.CaptureRows());
    // No frame, no summary line of a run on the screen: only the shell's
    // lines (its note of the finished job among them).
    const std::vector<std::string> rows = tmux.CaptureRows();
    for (const std::string& row : rows) {
      EXPECT_EQ(row.find("Tic's:"), std::string::npos) << row;
      EXPECT_EQ(row.find("ferrow: "), std::string::npos) << row;
    }
    EXPECT_TRUE(tmux.WaitForText("tty same", std::chrono::milliseconds(0)));
    EXPECT_TRUE(tmux.WaitForText("exit=0", std::chrono::milliseconds(0)));
    EXPECT_EQ(tree.Read("FERROW/stderr.txt"), "");
    EXPECT_TRUE(tree.Exists("FILES/UTIL/F1.ZIP"));
    EXPECT_TRUE(tree.Exists("FILES/UTIL/F2.ZIP"));
    // The lock is free: the next run takes it and finds nothing to do.
    const FerrowResult next = RunFerrow(tree);
    EXPECT_EQ(next.status, 0) << next.err;
  }
}

}  // namespace
}  // namespace ferrow
