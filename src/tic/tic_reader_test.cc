#include "tic/tic_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/text_channel.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

TEST(ReadTicket, KeywordAndValueRules) {
  struct Case {
    const char* name;
    std::string ticket;
    std::string tag, file, description;  // padded values
  };
  const std::string desc75(75, 'd');
  const Case cases[] = {
      {"lines in any order", "Desc A file\r\nFile FOO.ZIP\r\nArea UTILS\r\n",
       "UTILS   ", Pad("FOO.ZIP", 12), Pad("A file", 60)},
      {"last occurrence wins", "Desc one\r\nDesc two\r\nArea A\r\nArea B\r\n",
       Pad("B", 8), Pad("", 12), Pad("two", 60)},
      {"tab after keyword", "Area\tUTILS\r\nFile\tFOO.ZIP\r\n", "UTILS   ",
       Pad("FOO.ZIP", 12), Pad("", 60)},
      {"two blanks keep one", "Area  UTILS\r\n", " UTILS  ", Pad("", 12),
       Pad("", 60)},
      {"Areadesc after Area keeps the tag",
       "Area UTILS\r\nAreadesc Utilities for DOS\r\n", "UTILS   ", Pad("", 12),
       Pad("", 60)},
      {"LDesc skipped", "Desc short\r\nLDesc a long one\r\n", Pad("", 8),
       Pad("", 12), Pad("short", 60)},
      {"upper-case keywords", "AREA UTILS\r\nFILE FOO.ZIP\r\nDESC Loud\r\n",
       "UTILS   ", Pad("FOO.ZIP", 12), Pad("Loud", 60)},
      {"lower-case keywords", "area utils\r\nfile foo.zip\r\ndesc quiet\r\n",
       "utils   ", Pad("foo.zip", 12), Pad("quiet", 60)},
      {"description cut to 60", "Desc " + desc75 + "\r\n", Pad("", 8),
       Pad("", 12), std::string(60, 'd')},
      {"tag cut to 8", "Area ABCDEFGHIJK\r\n", "ABCDEFGH", Pad("", 12),
       Pad("", 60)},
      {"keyword alone", "Area\r\nFile \r\n", Pad("", 8), Pad("", 12),
       Pad("", 60)},
      {"LF-only lines", "Area UTILS\nFile FOO.ZIP\nDesc lf\n", "UTILS   ",
       Pad("FOO.ZIP", 12), Pad("lf", 60)},
      {"trailing Ctrl-Z",
       "Area UTILS\r\n\x1a"
       "Desc hidden\r\n",
       "UTILS   ", Pad("", 12), Pad("", 60)},
      {"keyword inside a longer word", "Filename X.ZIP\r\nAreas Y\r\n",
       Pad("", 8), Pad("", 12), Pad("", 60)},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Write("T.TIC", c.ticket);
    Channels channels{tree.files()};
    channels.Open("T.TIC", kConfigChannel, ChannelKind::kInput);
    TicRecord tic;
    ReadTicket(channels, tic);
    EXPECT_FALSE(channels.IsOpen(kConfigChannel));
    EXPECT_EQ(tic.areaTag.Padded(), c.tag);
    EXPECT_EQ(tic.fileName.Padded(), c.file);
    EXPECT_EQ(tic.description.Padded(), c.description);
  }
}

TEST(ReadTicket, StartsBlankForEveryTicket) {
  TempTree tree;
  tree.Write("A.TIC", "Area UTILS\r\nFile FOO.ZIP\r\nDesc first\r\n");
  tree.Write("B.TIC", "Area GAMES\r\n");
  Channels channels{tree.files()};
  TicRecord tic;
  channels.Open("A.TIC", kConfigChannel, ChannelKind::kInput);
  ReadTicket(channels, tic);
  ASSERT_EQ(tic.fileName.Trimmed(), "FOO.ZIP");
  channels.Open("B.TIC", kConfigChannel, ChannelKind::kInput);
  ReadTicket(channels, tic);
  EXPECT_EQ(tic.areaTag.Trimmed(), "GAMES");
  EXPECT_EQ(tic.fileName.Trimmed(), "");
  EXPECT_EQ(tic.description.Trimmed(), "");
}

}  // namespace
}  // namespace ferrow
