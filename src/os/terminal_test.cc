/*
 * Runs the terminal functions and the console against real descriptors: a scratch file plays a
 * standard stream that is no terminal, a pseudo-terminal one that is. Each test puts that
 * descriptor in place with a Redirect inside an inner block, keeps what it observes in locals
 * declared outside, and checks them once the block has closed and the real stream is back. Output
 * to a file is read back after the block; output to a pseudo-terminal is drained from its master
 * side while the slave still stands in for the stream.
 */
#include "os/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "os/console.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// Points a standard descriptor at another file for the life of the object.
// Nothing may print through gtest while it stands: failures are checked after.
class Redirect {
 public:
  Redirect(int standard, int replacement) : standard_(standard) {
    // Text still buffered in stdio must reach the real stream first; flushed later, it would land
    // in the replacement and be compared as if the tested code had written it.
    std::fflush(nullptr);
    // The duplicate keeps the real stream open while dup2 takes over its number. The replacement's
    // own descriptor stays open and remains the caller's to close.
    saved_ = dup(standard);
    dup2(replacement, standard);
  }
  ~Redirect() {
    dup2(saved_, standard_);
    close(saved_);
  }
  // A copy would close saved_ a second time, perhaps after its number had gone to another file.
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int standard_;
  int saved_;
};

std::string FileBytes(int descriptor) {
  std::string bytes;
  char buffer[4096];
  // The descriptor shares its offset with the duplicate that was written through, so it stands
  // behind the output until it is rewound.
  lseek(descriptor, 0, SEEK_SET);
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// A pseudo-terminal pair, closed at the end of the test.
struct PseudoTerminal {
  // When a step fails, slave stays -1, so ok() is false and the destructor closes just what was
  // opened. O_NOCTTY keeps either side from becoming the controlling terminal of the test process.
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  bool ok() const { return master >= 0 && slave >= 0; }

  // -1 means not opened; 0 is a valid descriptor, which is why the checks compare with >= 0.
  int master = -1;
  int slave = -1;
};

// What a pseudo-terminal's master side has received, until it stays quiet.
std::string Drain(int master) {
  std::string bytes;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  // Waits up to 200 ms for each further piece, so the final silence costs one such wait. Reading
  // only after POLLIN keeps read from blocking when nothing has arrived.
  while (poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

TEST(Terminal, WithoutATerminalNothingOfTheScreenIsWritten) {
  TempTree tree;
  const int file = open(tree.Path("out").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  Console console;
  // Starts as the wrong answer, so the check cannot pass unless the call inside the block sets it.
  bool isTerminal = true;
  {
    Redirect out(STDOUT_FILENO, file);
    isTerminal = StandardOutputIsTerminal();
    AttachTerminal(console);
    console.SetColour(14);
    console.MoveCursor(4, 11);
    console.Write("\xc9\xcd tickets\a");
    console.WriteNumber(12);
    console.EndLine();
    console.ClearScreen();
    // Restoring is tried both before and after detaching; neither may write a byte to the file.
    RestoreTerminal();
    DetachTerminal();
    RestoreTerminal();
  }
  EXPECT_FALSE(isTerminal);
  EXPECT_EQ(FileBytes(file), "");
  close(file);
}

TEST(Terminal, StandardStreamsGetEveryByte) {
  TempTree tree;
  std::string bytes;
  // The bytes run through all 256 values, NUL, CR, LF and Ctrl-Z among them, so any translation
  // shows. 200000 bytes are 781 full rounds and 64 more.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i % 256));
  for (int standard : {STDOUT_FILENO, STDERR_FILENO}) {
    SCOPED_TRACE(standard == STDOUT_FILENO ? "output" : "error");
    const std::string name = "stream" + std::to_string(standard);
    const int file = open(tree.Path(name).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    {
      Redirect redirect(standard, file);
      if (standard == STDOUT_FILENO) {
        WriteStandardOutput(bytes);
        // An empty text must add nothing to what the call before it wrote.
        WriteStandardOutput("");
      } else {
        WriteStandardError(bytes);
        WriteStandardError("");
      }
    }
    EXPECT_EQ(FileBytes(file), bytes);
    close(file);
  }
}

TEST(Terminal, KeysNeverWaitWithoutATerminal) {
  TempTree tree;
  tree.Write("keys", "typed ahead\n");
  const int file = open(tree.Path("keys").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  bool possible = true;
  std::string key = "unset";
  {
    // Descriptor 0 and file now share one offset, so a single byte read by any of the four calls
    // would move the offset checked at the end.
    Redirect in(STDIN_FILENO, file);
    possible = KeyWaitPossible();
    key = PollKey();
    WaitForKey();  // returns at once: a hang here is the failure
    DrainKeys();
  }
  EXPECT_FALSE(possible);
  EXPECT_EQ(key, "");
  // The input was left alone.
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), 0);
  close(file);
}

TEST(Terminal, OnATerminalDrawsTakesKeysAndRestores) {
  const PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const int master = pty.master;
  const int slave = pty.slave;
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  Console console;

  bool isTerminal = false;
  bool keyWait = false;
  std::string nothing = "unset";
  std::string key;
  termios during{};
  termios after{};
  std::string drawn;
  std::string again;
  {
    Redirect out(STDOUT_FILENO, slave);
    Redirect in(STDIN_FILENO, slave);
    isTerminal = StandardOutputIsTerminal();
    keyWait = KeyWaitPossible();
    AttachTerminal(console);
    // Colour 14 is expected as 93 on 40, bright yellow on black, and byte C9 of the text below as
    // its code page 437 character, sent in UTF-8.
    console.SetColour(14);
    console.MoveCursor(2, 3);
    console.Write("\xc9ok");
    console.EndLine();
    // Polled before a key is sent: it must give the empty text without waiting.
    nothing = PollKey();
    tcgetattr(slave, &during);
    if (write(master, "k", 1) == 1) {
      // The key may take a moment to reach the slave, so it is polled up to 200 times, 10 ms
      // apart, about two seconds in all.
      for (int tries = 0; tries < 200 && key.empty(); ++tries) {
        key = PollKey();
        if (key.empty()) usleep(10000);
      }
    }
    RestoreTerminal();
    tcgetattr(slave, &after);
    drawn = Drain(master);
    // The second restore must write nothing, so its output is drained separately.
    RestoreTerminal();
    again = Drain(master);
    DetachTerminal();
  }

  EXPECT_TRUE(isTerminal);
  EXPECT_TRUE(keyWait);
  EXPECT_EQ(nothing, "");
  EXPECT_EQ(key, "k");
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  const std::string start = "\x1b[?25l\x1b[0;37;40m\x1b[2J\x1b[H";
  EXPECT_EQ(drawn.substr(0, start.size()), start);
  EXPECT_NE(drawn.find("\x1b[2;3H\x1b[0;93;40m╔ok"), std::string::npos)
      << drawn;
  // Colours reset, cursor shown and standing below what was drawn.
  const std::string restore = "\x1b[0m\x1b[?25h\x1b[3;1H";
  // Stops here when too little was drawn: the subtraction below is unsigned and would wrap, and
  // substr would throw.
  ASSERT_GE(drawn.size(), restore.size());
  EXPECT_EQ(drawn.substr(drawn.size() - restore.size()), restore);
  EXPECT_EQ(again, "");
}

// Regression: keys typed during a run (^C too) were echoed by the terminal
// where its cursor stood, over the drawn screen, where the renderer never
// cleared them and drew its next cells beside their place.
TEST(Terminal, KeysTypedWhileDrawingAreNotEchoedAndWaitForPollKey) {
  const PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const int master = pty.master;
  const int slave = pty.slave;
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // With echo off from the start, the checks below would pass even if attaching never turned it
  // off.
  ASSERT_NE(before.c_lflag & ECHO, 0u);
  Console console;

  termios attached{};
  termios detached{};
  std::string shown;
  std::string key;
  {
    Redirect out(STDOUT_FILENO, slave);
    Redirect in(STDIN_FILENO, slave);
    AttachTerminal(console);
    tcgetattr(slave, &attached);
    console.Write("drawn");
    console.EndFrame();
    const bool typed = write(master, "typed", 5) == 5;
    // An echo would come back on the master side, so it would be found here beside the drawn text.
    // The drain's quiet wait also gives the keys time to arrive, so one PollKey is expected to
    // return all five.
    shown = Drain(master);
    if (typed) key = PollKey();
    DetachTerminal();
    // Read between the two calls, so that DetachTerminal alone must have brought the user's mode
    // back.
    tcgetattr(slave, &detached);
    RestoreTerminal();
    Drain(master);
  }

  EXPECT_EQ(attached.c_lflag & ECHO, 0u);
  EXPECT_NE(shown.find("drawn"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("typed"), std::string::npos) << shown;
  EXPECT_EQ(key, "typed");
  // Outside programs after the run get the mode the user had.
  EXPECT_EQ(detached.c_lflag, before.c_lflag);
}

// A terminal smaller than the 80 x 25 screen counts as none: nothing is drawn
// on it and no key is waited for. One that tells no size is drawn on.
TEST(Terminal, ASmallTerminalCountsAsNone) {
  struct Case {
    const char* name;
    unsigned short columns;
    unsigned short rows;
    bool fits;
  };
  const Case cases[] = {
      {"exactly the screen", 80, 25, true}, {"larger", 200, 60, true},
      {"one column short", 79, 25, false},  {"one row short", 80, 24, false},
      {"60 x 20", 60, 20, false},           {"no size told", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    winsize window{};
    window.ws_col = c.columns;
    window.ws_row = c.rows;
    // The size is set before any terminal function runs, on a new pair for each case, so no size
    // carries over to the next.
    ASSERT_EQ(ioctl(pty.slave, TIOCSWINSZ, &window), 0);
    Console console;
    std::optional<WindowSize> small;
    bool isTerminal = false;
    bool keyWait = false;
    std::string drawn;
    {
      Redirect out(STDOUT_FILENO, pty.slave);
      Redirect in(STDIN_FILENO, pty.slave);
      small = SmallTerminal();
      isTerminal = StandardOutputIsTerminal();
      keyWait = KeyWaitPossible();
      AttachTerminal(console);
      console.MoveCursor(2, 3);
      console.Write("drawn");
      DetachTerminal();
      RestoreTerminal();
      drawn = Drain(pty.master);
    }
    EXPECT_EQ(isTerminal, c.fits);
    EXPECT_EQ(keyWait, c.fits);
    // SmallTerminal gives a size exactly when the terminal does not fit: 79 x 25 gives 79 and 25,
    // while 80 x 25 and 0 x 0 give nothing.
    ASSERT_EQ(small.has_value(), !c.fits);
    if (small) {
      EXPECT_EQ(small->columns, c.columns);
      EXPECT_EQ(small->rows, c.rows);
    }
    EXPECT_EQ(drawn.find("drawn") != std::string::npos, c.fits) << drawn;
  }
}

}  // namespace
}  // namespace ferrow
