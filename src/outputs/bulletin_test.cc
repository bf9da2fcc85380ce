/*
 * Runs the bulletin writers over real channels in a temporary directory tree and compares the
 * bytes left on disk. The fixture keeps a stopped clock, the bulletin's name and the channel
 * table. Tests open the bulletin, write ticket lines through channel 3, and close the channel
 * before they read the file back.
 */
#include "outputs/bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "testing/fixed_clock.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/fixed_field.h"
#include "text/run_error.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

std::string Repeat(std::size_t n, char b) { return std::string(n, b); }

class Bulletin : public testing::Test {
 protected:
  Bulletin() { bull_.Store("newfiles.bbs"); }

  // Looks the channel up by number on each call, so a ticket written while channel 3 is closed
  // raises from here.
  void Ticket(const char* fileName, const char* description) {
    TicRecord tic;
    tic.fileName.Store(fileName);
    tic.description.Store(description);
    WriteBulletinLine(channels_.At(kBulletinChannel), tic);
  }

  const FixedClock clock_{ClockReading{2024, 3, 7, 14, 5, 9, 0}};
  FixedField bull_{30};
  // Stands before channels_, which is built from this tree's files.
  TempTree tree_;
  Channels channels_{tree_.files()};
};

TEST_F(Bulletin, ThreeTicketsGiveTwelveLines) {
  tree_.MakeDirectory("in");
  // The bulletin's name is relative, so the file must appear under in.
  tree_.Enter("in");

  EXPECT_TRUE(OpenBulletin(channels_, bull_));
  Ticket("FOO.ZIP", "Useful tools");
  Ticket("NODELIST.Z24", "Weekly nodelist   ");
  Ticket("a.txt", "");
  // The footer counts the tickets found at start, not the lines written.
  WriteBulletinFooter(channels_.At(kBulletinChannel), 5, clock_);
  channels_.Close(kBulletinChannel);

  const std::string rule = "@09@" + Repeat(80, '\xCD') + "@0F@";
  // The title with its blanks is 22 characters, the same as the frame's inner rule. Each
  // description starts at byte 24, under its column title: 4 for the colour code, 12 for the name,
  // 7 blanks.
  const std::string lines[] = {
      "@CLS@",
      Repeat(27, ' ') + "@09@\xC9" + Repeat(22, '\xCD') + "\xBB",
      Repeat(27, ' ') + "\xBA@0E@ Ferrow Tic Prossesor @09@\xBA",
      Repeat(27, ' ') + "\xC8" + Repeat(22, '\xCD') + "\xBC",
      "@0E@ File Name         Description",
      rule,
      "@0B@FOO.ZIP     " + Repeat(7, ' ') + "@0D@Useful tools",
      "@0B@NODELIST.Z24" + Repeat(7, ' ') + "@0D@Weekly nodelist",
      "@0B@a.txt       " + Repeat(7, ' ') + "@0D@",
      "",
      rule,
      "Recieved:  5 files, on 03-07-24",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  const std::string file = tree_.Read("in/newfiles.bbs");
  EXPECT_EQ(file, expected);
  std::size_t lineEnds = 0;
  for (std::size_t at = file.find("\r\n"); at != std::string::npos;
       at = file.find("\r\n", at + 2)) {
    ++lineEnds;
  }
  // Six header lines, three tickets and three footer lines.
  EXPECT_EQ(lineEnds, 12u);
}

TEST_F(Bulletin, OpeningEmptiesAnEarlierBulletin) {
  tree_.Write("newfiles.bbs", "last run's list\r\n");
  EXPECT_TRUE(OpenBulletin(channels_, bull_));
  channels_.Close(kBulletinChannel);

  const std::string file = tree_.Read("newfiles.bbs");
  // Searching backwards from position 0 can match only at the very start of the file.
  EXPECT_EQ(file.rfind("@CLS@\r\n", 0), 0u);
  EXPECT_EQ(file.find("last run"), std::string::npos);
}

TEST_F(Bulletin, BlankFirstCharacterMeansNoBulletin) {
  struct Case {
    const char* name;
    const char* bull;
  } const cases[] = {
      {"never given", ""},
      {"name after a blank", " newfiles.bbs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that neither depends on what the other left.
    tree_.Write("newfiles.bbs", "kept\r\n");
    bull_.Store(c.bull);

    EXPECT_FALSE(OpenBulletin(channels_, bull_));
    EXPECT_FALSE(channels_.IsOpen(kBulletinChannel));
    // With channel 3 closed there is nothing to write the lines to.
    EXPECT_EQ(RaisedNumber([&] { Ticket("FOO.ZIP", "Useful tools"); }),
              kBadFileNumber);
    EXPECT_EQ(tree_.Read("newfiles.bbs"), "kept\r\n");
  }
}

}  // namespace
}  // namespace ferrow
