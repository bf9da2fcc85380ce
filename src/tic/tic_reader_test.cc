/*
 * Writes small tickets into a temporary directory tree, reads them with ReadTicket and compares
 * the filled record with the expected values. The tests are tables of named rows, except the last,
 * which reads two tickets into one record. The helper Read does the round from bytes to record:
 * write T.TIC, open it on kConfigChannel, then call ReadTicket, which closes that channel again.
 * The first and the last test open the channel themselves, because they also look at the channel
 * afterwards or need the record to outlive one read.
 */
#include "tic/tic_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "channels/channels.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

// Only one separator is dropped after the keyword. "Area  UTILS" therefore leaves " UTILS", which
// the field of 8 pads to " UTILS  ". The word before the first blank or tab must match as a whole,
// so "Areadesc" does not overwrite the tag.
TEST(ReadTicket, KeywordAndValueRules) {
  struct Case {
    const char* name;
    std::string ticket;
    // The fields are 8, 12 and 60 characters wide. A row whose ticket lacks a line expects that
    // field to be all blanks, not empty.
    std::string tag, file, description;  // padded values
  };
  // 15 characters longer than the description field, so the row that uses it shows that the first
  // 60 are kept and the rest dropped.
  const std::string desc75(75, 'd');
  // In the Ctrl-Z row the Desc line after the \x1a byte must not be read. Its literal is split in
  // two because a hex escape takes every hex digit that follows, and the "De" of "Desc" would
  // become part of it.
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
    channels.OpenInput("T.TIC", kConfigChannel);
    TicRecord tic;
    ReadTicket(channels, tic);
    // ReadTicket closes the channel, not its caller. The loop over tickets opens the next one on
    // the same channel and relies on this.
    EXPECT_FALSE(channels.IsOpen(kConfigChannel));
    // Padded values are compared so that the field's full width and a kept leading blank both
    // count.
    EXPECT_EQ(tic.areaTag.Padded(), c.tag);
    EXPECT_EQ(tic.fileName.Padded(), c.file);
    EXPECT_EQ(tic.description.Padded(), c.description);
  }
}

// Reads a ticket of the given bytes from a file of the tree.
TicRecord Read(TempTree& tree, const std::string& bytes) {
  // Each call replaces the T.TIC of the call before, so a tree can serve a whole table of rows.
  tree.Write("T.TIC", bytes);
  Channels channels{tree.files()};
  channels.OpenInput("T.TIC", kConfigChannel);
  TicRecord tic;
  ReadTicket(channels, tic);
  return tic;
}

// The whole value is what lets a caller tell that a name was too long: "HAMRADIO_SW" has 11
// characters, while its field holds only "HAMRADIO", which by itself looks like a tag that fits.
TEST(ReadTicket, AreaAndFileValuesAreAlsoKeptWhole) {
  struct Case {
    const char* name;
    std::string ticket;
    std::string areaValue, tag;
    std::string fileValue, file;
  };
  // Only trailing blanks are dropped, so a leading blank uses up a place: " ABCDEFGH.ZIP" has 13
  // characters and loses its final P in the field of 12. A trailing tab stays in both the whole
  // value and the field.
  const Case cases[] = {
      {"long values cut in their fields",
       "Area HAMRADIO_SW\r\nFile freedos-1.3-lite.zip\r\n", "HAMRADIO_SW",
       "HAMRADIO", "freedos-1.3-lite.zip", "freedos-1.3-"},
      {"values that fit", "Area UTILS\r\nFile FOO.ZIP\r\n", "UTILS",
       Pad("UTILS", 8), "FOO.ZIP", Pad("FOO.ZIP", 12)},
      {"trailing blanks dropped",
       "Area HAMRADIO    \r\nFile ABCDEFGH.ZIP  \r\n", "HAMRADIO", "HAMRADIO",
       "ABCDEFGH.ZIP", "ABCDEFGH.ZIP"},
      {"leading blanks counted", "Area  HAMRADIO\r\nFile  ABCDEFGH.ZIP\r\n",
       " HAMRADIO", " HAMRADI", " ABCDEFGH.ZIP", " ABCDEFGH.ZI"},
      {"a trailing tab is no blank", "File FOO.ZIP\t\r\n", "", Pad("", 8),
       "FOO.ZIP\t", Pad("FOO.ZIP\t", 12)},
      {"tab separator", "Area\tHAMRADIO_HW\r\n", "HAMRADIO_HW", "HAMRADIO", "",
       Pad("", 12)},
      {"last occurrence wins",
       "File freedos-1.3-lite.zip\r\nFile A.ZIP\r\nArea LONGERTAG\r\n"
       "Area NET\r\n",
       "NET", Pad("NET", 8), "A.ZIP", Pad("A.ZIP", 12)},
      {"keyword alone", "Area\r\nFile\r\n", "", Pad("", 8), "", Pad("", 12)},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TicRecord tic = Read(tree, c.ticket);
    EXPECT_EQ(tic.areaValue, c.areaValue);
    EXPECT_EQ(tic.areaTag.Padded(), c.tag);
    EXPECT_EQ(tic.fileValue, c.fileValue);
    EXPECT_EQ(tic.fileName.Padded(), c.file);
  }
}

// The long name is looked at only after the last line has been read, so it may stand before or
// after the File line. It is used when the File value is blank, and then fills both the whole
// value and the field.
TEST(ReadTicket, LfileOrFullnameStandsInForABlankFile) {
  struct Case {
    const char* name;
    std::string ticket;
    std::string fileValue;
  };
  // 26 characters, so the whole value and the field differ: the field keeps just "LongFileName".
  const std::string longName = "LongFileName-Tools-1.2.zip";
  const Case cases[] = {
      {"no File line", "Lfile " + longName + "\r\n", longName},
      {"a blank File line", "File   \r\nLfile " + longName + "\r\n", longName},
      {"Fullname", "File\r\nFullname " + longName + "\r\n", longName},
      {"any case, the last of them wins",
       "LFILE first-long-name.zip\r\nfullname " + longName + "  \r\n",
       longName},
      {"a File value wins", "Lfile " + longName + "\r\nFile FOO.ZIP\r\n",
       "FOO.ZIP"},
      {"a short Lfile value", "Lfile foo.zip\r\n", "foo.zip"},
      {"a blank Lfile line", "Lfile \r\n", ""},
      {"a longer keyword is none", "Lfilename " + longName + "\r\n", ""},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TicRecord tic = Read(tree, c.ticket);
    EXPECT_EQ(tic.fileValue, c.fileValue);
    // The expected field is derived from the whole value: "foo.zip" gives its 7 characters and 5
    // blanks, and an empty value gives 12 blanks.
    EXPECT_EQ(tic.fileName.Padded(), Pad(c.fileValue.substr(0, 12), 12));
  }
}

// A claim is all or nothing: one wrong character or one digit too many leaves no claim instead of
// a shortened number. "ABC" is built up digit by digit as 10, 171, 2748, which is 0xABC.
TEST(ReadTicket, SizeAndCrcClaims) {
  struct Case {
    const char* name;
    std::string ticket;
    // Empty braces in a row mean that no claim is expected, which is different from a claim of 0.
    std::optional<std::uint64_t> size;
    std::optional<std::uint32_t> crc;
  };
  // Leading zeros count towards the limit, so "00000ABC" just fits the 8 digits of a CRC. Ten
  // decimal digits can exceed 32 bits, as 9999999999 does, hence the 64-bit size. In the last row
  // the unusable later lines clear the claims made earlier.
  const Case cases[] = {
      {"no lines", "Area UTILS\r\nFile FOO.ZIP\r\n", {}, {}},
      {"both claims", "Size 1234\r\nCrc 1234ABCD\r\n", 1234, 0x1234ABCDu},
      {"lower-case hex", "Crc 89abcdef\r\n", {}, 0x89ABCDEFu},
      {"fewer than 8 digits", "Crc ABC\r\n", {}, 0xABCu},
      {"leading zeros", "Crc 00000ABC\r\n", {}, 0xABCu},
      {"largest CRC", "Crc FFFFFFFF\r\n", {}, 0xFFFFFFFFu},
      {"keywords in any case", "CRC ff\r\nsIZE 7\r\n", 7, 0xFFu},
      {"blanks and tabs at both ends", "Crc \t 1A2B \t\r\nSize\t\t42 \t\r\n",
       42, 0x1A2Bu},
      {"zero size", "Size 0\r\n", 0, {}},
      {"ten digits", "Size 9999999999\r\n", 9999999999u, {}},
      {"eleven digits", "Size 12345678901\r\n", {}, {}},
      {"nine hex digits", "Crc 123456789\r\n", {}, {}},
      {"hex prefix", "Crc 0x1234\r\n", {}, {}},
      {"not a hex digit", "Crc 1234ABCG\r\n", {}, {}},
      {"inner blank", "Crc 12 34\r\nSize 1 2\r\n", {}, {}},
      {"hex size", "Size 12AB\r\n", {}, {}},
      {"signed sizes", "Size +12\r\nSize -1\r\n", {}, {}},
      {"keyword alone", "Crc\r\nSize\r\n", {}, {}},
      {"only blanks", "Crc    \r\nSize \t\r\n", {}, {}},
      {"keyword inside a longer word", "Crc32 1234\r\nSizes 5\r\n", {}, {}},
      {"last line wins", "Crc 11111111\r\nSize 1\r\nCrc 22222222\r\nSize 2\r\n",
       2, 0x22222222u},
      {"last line wins without a claim",
       "Crc 11111111\r\nSize 5\r\nCrc none\r\nSize five\r\n",
       {},
       {}},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TicRecord tic = Read(tree, c.ticket);
    EXPECT_EQ(tic.sizeClaim, c.size);
    EXPECT_EQ(tic.crcClaim, c.crc);
  }
}

// Tickets made from an archive's description file carry LDesc lines only.
TEST(ReadTicket, LongDescriptionStandsInForAMissingOrBlankDesc) {
  const std::string long75(75, 'l');
  struct Case {
    const char* name;
    std::string ticket;
    std::string description;  // trimmed
  };
  // Among LDesc lines the first with text wins, unlike the other keywords, where the last line
  // does. A Desc line of blanks does not count as text and so does not keep the long description
  // out.
  const Case cases[] = {
      {"only LDesc lines", "LDesc first line\r\nLDesc second line\r\n",
       "first line"},
      {"blank LDesc lines passed over", "LDesc \r\nLDESC\t \r\nldesc text\r\n",
       "text"},
      {"a blank Desc gives way", "Desc   \r\nLDesc from long\r\n", "from long"},
      {"a Desc with text wins, wherever it stands",
       "LDesc long\r\nDesc short\r\n", "short"},
      {"several Desc lines: the last wins",
       "Desc one\r\nLDesc l\r\nDesc two\r\n", "two"},
      {"cut to 60", "LDesc " + long75 + "\r\n", std::string(60, 'l')},
      {"keyword inside a longer word", "LDescription x\r\n", ""},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(tree, c.ticket).description.Trimmed(), c.description);
  }
}

// The pattern is kept as written: the reader does not expand the wildcard, it only trims both
// ends.
TEST(ReadTicket, ReplacesPattern) {
  struct Case {
    const char* name;
    std::string ticket;
    std::string replaces;
  };
  const Case cases[] = {
      {"none", "Area UTILS\r\n", ""},
      {"a name", "Replaces NODEDIFF.A59\r\n", "NODEDIFF.A59"},
      {"a pattern, blanks and tabs dropped", "replaces \t NODEDIFF.* \t\r\n",
       "NODEDIFF.*"},
      {"the last line wins", "Replaces A.ZIP\r\nREPLACES B.ZIP\r\n", "B.ZIP"},
      {"keyword inside a longer word", "Replacesx A.ZIP\r\n", ""},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(tree, c.ticket).replaces, c.replaces);
  }
}

// The sender, its password and the addressee: keywords in any case, values
// with blanks and tabs at both ends dropped, the last line winning.
TEST(ReadTicket, FromPwAndToLines) {
  struct Case {
    const char* name;
    std::string ticket;
    std::string from, password, to;
  };
  // Only the ends are trimmed, so the tab inside "sec ret" and the blank before "Name" stay.
  // Letter case is ignored in the keyword but kept in the value. The row of 80 characters shows
  // that these values are not cut to a field's width.
  const Case cases[] = {
      {"none", "Area UTILS\r\nFile A.ZIP\r\n", "", "", ""},
      {"each line", "From 2:250/1\r\nPw Secret\r\nTo 2:250/9\r\n", "2:250/1",
       "Secret", "2:250/9"},
      {"another case", "FROM 2:250/1\r\npW secret\r\nto 2:250/9\r\n", "2:250/1",
       "secret", "2:250/9"},
      {"blanks and tabs at both ends dropped",
       "From \t 2:250/1 Name \t\r\nPw  \tsec ret\t \r\nTo\t2:250/9 \r\n",
       "2:250/1 Name", "sec ret", "2:250/9"},
      {"a tab after the keyword", "Pw\tword\r\n", "", "word", ""},
      {"the keyword alone", "From\r\nPw\r\nTo\r\n", "", "", ""},
      {"the last line wins", "Pw first\r\nFrom 1:1/1\r\nPw second\r\n", "1:1/1",
       "second", ""},
      {"keyword inside a longer word",
       "Fromx 2:250/1\r\nPwd secret\r\nTopic x\r\n", "", "", ""},
      {"the value runs to the line's end",
       "Pw " + std::string(80, 'p') + "\r\n", "", std::string(80, 'p'), ""},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TicRecord tic = Read(tree, c.ticket);
    EXPECT_EQ(tic.from, c.from);
    EXPECT_EQ(tic.password, c.password);
    EXPECT_EQ(tic.to, c.to);
  }
}

// B.TIC has only an Area line, so whatever else the record holds after the second read would be
// left over from A.TIC. ReadTicket prevents that by assigning a new record before it reads the
// first line.
TEST(ReadTicket, StartsBlankForEveryTicket) {
  TempTree tree;
  tree.Write("A.TIC",
             "Area UTILS\r\nFile FOO.ZIP\r\nDesc first\r\nSize 3\r\n"
             "Crc 8C736521\r\nFrom 2:250/1\r\nPw pw\r\nTo 2:250/9\r\n");
  tree.Write("B.TIC", "Area GAMES\r\n");
  Channels channels{tree.files()};
  // One record for both reads, on purpose: with a fresh one for B.TIC the test would pass even if
  // nothing were cleared.
  TicRecord tic;
  channels.OpenInput("A.TIC", kConfigChannel);
  ReadTicket(channels, tic);
  // Asserted, not merely expected: unless the first read filled these fields, finding them blank
  // later would prove nothing.
  ASSERT_EQ(tic.fileName.Trimmed(), "FOO.ZIP");
  ASSERT_EQ(tic.fileValue, "FOO.ZIP");
  ASSERT_EQ(tic.sizeClaim, 3u);
  ASSERT_EQ(tic.crcClaim, 0x8C736521u);
  ASSERT_EQ(tic.password, "pw");
  // Opens the same channel a second time, which depends on the first ReadTicket having closed it.
  channels.OpenInput("B.TIC", kConfigChannel);
  ReadTicket(channels, tic);
  EXPECT_EQ(tic.areaTag.Trimmed(), "GAMES");
  EXPECT_EQ(tic.fileName.Trimmed(), "");
  EXPECT_EQ(tic.description.Trimmed(), "");
  EXPECT_EQ(tic.areaValue, "GAMES");
  EXPECT_EQ(tic.fileValue, "");
  // The claims must be absent, not 0, or the file of B.TIC would be held against a size its ticket
  // never gave.
  EXPECT_FALSE(tic.sizeClaim);
  EXPECT_FALSE(tic.crcClaim);
  EXPECT_EQ(tic.from, "");
  EXPECT_EQ(tic.password, "");
  EXPECT_EQ(tic.to, "");
}

}  // namespace
}  // namespace ferrow
