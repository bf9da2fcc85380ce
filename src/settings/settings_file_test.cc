/*
 * Reads small settings files from a temporary directory and compares the fields, the measured
 * lengths, the recorded lines and the errors of CheckSettings. Most tests walk a table of cases
 * and read each one in a fresh tree, so no case sees the file of another. The length checks share
 * a list of limits and two helpers: one writes a line of a wanted length, the other turns a
 * refusal into a number and a detail that can be compared.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "channels/channels.h"
#include "settings/settings.h"
#include "testing/config_files.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(ReadSettings, EmptyFileGivesEveryDefault) {
  TempTree tree;
  const Settings s = ReadSettingsFile(tree, "");
  EXPECT_EQ(s.SUBJECT.Trimmed(), "New Files Recieved");
  // No packer given: the run packs the message itself.
  EXPECT_EQ(s.PACKER.Trimmed(), "");
  EXPECT_EQ(s.REPLY.Trimmed(), "ALL");
  EXPECT_EQ(s.UPLOADER.Trimmed(), "SYSOP");
  EXPECT_EQ(s.CONF.Trimmed(), "1");
  // The default ends in a blank that trimming would drop, so the whole padded field is compared.
  EXPECT_EQ(s.HEADER.Padded(),
            Pad("The following files have been recieved: ", 60));
  EXPECT_EQ(s.CLOSER.Trimmed(), "Now available for download");
  EXPECT_EQ(s.TAGLINE.Trimmed(),
            "Ferrow v1.00, the Tic processer for Wildcat!");
  // SCANLIST has a default text in the key table, yet it is empty here: the reader does not fill a
  // key marked kDefaultOnOpen.
  for (const FixedField* f : {&s.BBSID, &s.INBOUND, &s.QWKDIR, &s.WCDIR,
                              &s.SCANLIST, &s.REPORT, &s.BULL}) {
    EXPECT_EQ(f->Trimmed(), "");
  }
}

TEST(ReadSettings, KeyRules) {
  struct Case {
    const char* name;
    std::string file;
    KeyField Settings::*field;
    std::string expected;  // padded value
  };
  // REPLY is cut to 20 characters and filled up to its width of 25, hence the five blanks. A
  // leading blank stays in INBOUND, which has no default, but costs SUBJECT its whole value. The
  // three misspelt forms of SUBJECT match no key, so the default shows that the line was passed
  // over. The Ctrl-Z literal is split after \x1a because the B of BULL is a hex digit and would
  // join the escape.
  const Case cases[] = {
      {"plain value", "INBOUND=C:\\FIDO\\IN\r\n", &Settings::INBOUND,
       Pad("C:\\FIDO\\IN", 30)},
      {"BBSID cut to 8", "BBSID=ABCDEFGHIJ\r\n", &Settings::BBSID, "ABCDEFGH"},
      {"REPLY takes 20 of 25", "REPLY=ABCDEFGHIJKLMNOPQRSTUVWXY\r\n",
       &Settings::REPLY, "ABCDEFGHIJKLMNOPQRST     "},
      {"CONF cut to 3", "CONF=12345\r\n", &Settings::CONF, "123"},
      {"last occurrence wins", "CONF=5\r\nCONF=7\r\n", &Settings::CONF, "7  "},
      {"leading blank kept without default", "INBOUND= C:\\IN\n",
       &Settings::INBOUND, Pad(" C:\\IN", 30)},
      {"tab kept", "REPORT=ticks.log\t\n", &Settings::REPORT,
       Pad("ticks.log\t", 30)},
      {"empty value takes default", "SUBJECT=\r\n", &Settings::SUBJECT,
       Pad("New Files Recieved", 30)},
      {"leading blank replaced by default", "SUBJECT=  Hello\r\n",
       &Settings::SUBJECT, Pad("New Files Recieved", 30)},
      {"lower-case key skipped", "subject=Hello\r\n", &Settings::SUBJECT,
       Pad("New Files Recieved", 30)},
      {"blank before key skipped", " SUBJECT=Hello\r\n", &Settings::SUBJECT,
       Pad("New Files Recieved", 30)},
      {"blank before equals skipped", "SUBJECT =Hello\r\n", &Settings::SUBJECT,
       Pad("New Files Recieved", 30)},
      {"LF line ends read every key", "BBSID=MYBBS\nCONF=9\nQWKDIR=C:\\QWK\\\n",
       &Settings::QWKDIR, Pad("C:\\QWK\\", 30)},
      {"unknown lines skipped", "; comment\r\nFOO=bar\r\n\r\nWCDIR=D:\\WC\r\n",
       &Settings::WCDIR, Pad("D:\\WC", 30)},
      {"reading stops at Ctrl-Z",
       "BULL=a.bbs\r\n\x1a"
       "BULL=b.bbs\r\n",
       &Settings::BULL, Pad("a.bbs", 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const Settings s = ReadSettingsFile(tree, c.file);
    // The padded text is compared, so a wrong cut and a wrong fill both show.
    EXPECT_EQ((s.*c.field).Padded(), c.expected);
  }
}

TEST(ReadSettings, MissingFileRaisesItsOwnNumber) {
  TempTree tree;
  Channels channels{tree.files()};
  Settings settings;
  try {
    // Nothing was written to the tree, so there is no file to open. FAIL is needed because a call
    // that returned normally would never reach the catch and the test would pass.
    ReadSettings(tree.files(), channels, settings);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), kSettingsFileMissing);
  }
}

TEST(CheckSettings, RefusesBlankBbsidInboundReportInThatOrder) {
  struct Case {
    const char* name;
    std::string file;
    int expected;  // 0: accepted
  };
  // As more keys are filled, the number raised moves on to the next required key. A value of
  // blanks only counts as blank, while " MY" does not: the check looks at the whole field, unlike
  // the defaults, which go by its first byte.
  const Case cases[] = {
      {"all blank", "", kBbsidNotSet},
      {"BBSID given", "BBSID=MY\n", kInboundNotSet},
      {"BBSID blanks only", "BBSID=   \nINBOUND=in\nREPORT=r\n", kBbsidNotSet},
      {"INBOUND given", "BBSID=MY\nINBOUND=in\n", kReportNotSet},
      {"all given", "BBSID=MY\nINBOUND=in\nREPORT=r.log\n", 0},
      {"leading blank is not blank", "BBSID= MY\nINBOUND= in\nREPORT= r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const Settings settings = ReadSettingsFile(tree, c.file);
    // Stays 0 when CheckSettings returns, which is what the accepted cases expect.
    int got = 0;
    try {
      CheckSettings(settings);
    } catch (const RunError& e) {
      got = e.number();
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ReadSettings, KeepsTheLengthEachValueWasGiven) {
  struct Case {
    const char* name;
    std::string file;
    KeyField Settings::*field;
    long expected;
  };
  // The length belongs to the last line of the key, not to its longest: 12345 followed by 1 gives
  // 1, and followed by an empty value gives 0. "  pkzip" measures 7, two blanks and five letters,
  // although PACKER begins with a blank.
  const Case cases[] = {
      {"not given", "", &Settings::INBOUND, 0},
      {"cut value measured whole", "BBSID=ABCDEFGHIJ\r\n", &Settings::BBSID,
       10},
      {"REPLY measured past the 20 it takes",
       "REPLY=" + std::string(25, 'r') + "\r\n", &Settings::REPLY, 25},
      {"trailing blanks and line end dropped", "INBOUND=C:\\IN   \r\n",
       &Settings::INBOUND, 5},
      {"leading blanks counted", "INBOUND=  C:\\IN\n", &Settings::INBOUND, 7},
      {"value a default replaces still measured", "PACKER=  pkzip\r\n",
       &Settings::PACKER, 7},
      {"last occurrence counts", "CONF=12345\r\nCONF=1\r\n", &Settings::CONF,
       1},
      {"empty last occurrence counts", "CONF=12345\r\nCONF=\r\n",
       &Settings::CONF, 0},
      {"lower-case key not measured", "CONF=1\r\nconf=12345\r\n",
       &Settings::CONF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const Settings s = ReadSettingsFile(tree, c.file);
    EXPECT_EQ((s.*c.field).given(), c.expected);
  }
}

TEST(ReadSettings, MeasuringLeavesTheCutFieldsAsTheyWere) {
  TempTree tree;
  // UPLOADER is given a blank and 40 letters. It measures 41, is cut to 30 when stored, and then
  // makes way for SYSOP because its first byte is a blank; the measured length outlives both
  // steps.
  const Settings s = ReadSettingsFile(
      tree, "BBSID=ABCDEFGHIJ\r\nUPLOADER= " + std::string(40, 'u') + "\r\n");
  EXPECT_EQ(s.BBSID.Padded(), "ABCDEFGH");
  EXPECT_EQ(s.UPLOADER.Trimmed(), "SYSOP");
  EXPECT_EQ(s.UPLOADER.given(), 41);
}

// Every value longer than its key takes that the check refuses, with the
// characters the key takes.
struct Limit {
  const char* key;
  long taken;
};
// These limits repeat the field widths by hand, so a width changed in Settings for one of these
// keys must be changed here too.
constexpr Limit kRefusedWhenLonger[] = {
    {"BBSID", 8},     {"UPLOADER", 30}, {"CONF", 3},
    {"PACKER", 60},   {"INBOUND", 30},  {"QWKDIR", 30},
    {"SCANLIST", 30}, {"REPORT", 30},   {"BULL", 30},
};

// The settings line key=value with a value of length characters.
std::string LineOf(const std::string& key, long length) {
  // The letter v is never trimmed, so the value measures exactly length.
  return key + "=" + std::string(static_cast<std::size_t>(length), 'v') + "\n";
}

// What CheckSettings raises for the file: its number and detail, or 0.
struct Outcome {
  int number = 0;
  std::string detail;
};
Outcome CheckOf(const std::string& file) {
  TempTree tree;
  // Reading stays outside the try, so an error raised there reaches the test instead of passing
  // for a refusal by CheckSettings.
  const Settings settings = ReadSettingsFile(tree, file);
  try {
    CheckSettings(settings);
  } catch (const RunError& e) {
    return {e.number(), e.detail()};
  }
  // An accepted file gives number 0 and an empty detail.
  return {};
}

TEST(CheckSettings, RefusesEachValueLongerThanItsKeyTakes) {
  // The required keys are filled first, since a blank one would be refused before any length is
  // looked at.
  const std::string given = "BBSID=MY\nINBOUND=in\nREPORT=r\n";
  for (const Limit& l : kRefusedWhenLonger) {
    SCOPED_TRACE(l.key);
    // The added line comes last, so for BBSID, INBOUND and REPORT it replaces the short value in
    // given.
    const Outcome atLimit = CheckOf(given + LineOf(l.key, l.taken));
    EXPECT_EQ(atLimit.number, 0) << atLimit.detail;
    // One character more must tip the result: BBSID passes with 8 and is refused with 9.
    const Outcome past = CheckOf(given + LineOf(l.key, l.taken + 1));
    EXPECT_EQ(past.number, kValueTooLong);
    EXPECT_EQ(past.detail, std::string(l.key) +
                               " in ferrow.cfg is longer than " +
                               std::to_string(l.taken) + " characters.");
  }
}

TEST(CheckSettings, RefusalCases) {
  const std::string given = "BBSID=MY\nINBOUND=in\nREPORT=r\n";
  struct Case {
    const char* name;
    std::string file;
    int number;  // 0: accepted
    std::string detail;
  };
  // Puts the listed keys at their limits in one file, where a limit applied to the wrong key would
  // show.
  std::string allAtLimit = given;
  for (const Limit& l : kRefusedWhenLonger) {
    allAtLimit += LineOf(l.key, l.taken);
  }
  // "CONF=123" with blanks after it measures 3 and passes, while "CONF= 123" measures 4 and is
  // refused. UPLOADER is named although BULL stands before it in the file, because the key table
  // sets the order. In the last row BBSID is too long, but the blank REPORT wins: the required
  // keys are gone through before the lengths.
  const Case cases[] = {
      {"every value at its limit", allAtLimit, 0, ""},
      {"texts are cut, not refused",
       given + LineOf("REPLY", 40) + LineOf("SUBJECT", 40) +
           LineOf("HEADER", 80) + LineOf("CLOSER", 80) + LineOf("TAGLINE", 80) +
           LineOf("WCDIR", 40),
       0, ""},
      {"trailing blanks not counted", given + "CONF=123      \r\n", 0, ""},
      {"leading blank counted", given + "CONF= 123\r\n", kValueTooLong,
       "CONF in ferrow.cfg is longer than 3 characters."},
      {"a shorter last occurrence wins",
       given + LineOf("BULL", 31) + LineOf("BULL", 30), 0, ""},
      {"a longer last occurrence wins",
       given + LineOf("BULL", 30) + LineOf("BULL", 31), kValueTooLong,
       "BULL in ferrow.cfg is longer than 30 characters."},
      {"first in key order, not in the file",
       given + LineOf("BULL", 31) + LineOf("UPLOADER", 31), kValueTooLong,
       "UPLOADER in ferrow.cfg is longer than 30 characters."},
      {"BBSID before REPORT",
       "INBOUND=in\n" + LineOf("REPORT", 31) + LineOf("BBSID", 9),
       kValueTooLong, "BBSID in ferrow.cfg is longer than 8 characters."},
      {"a blank setting is refused first",
       LineOf("BBSID", 9) + "INBOUND=in\nREPORT=\n", kReportNotSet, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = CheckOf(c.file);
    // The detail is printed on a mismatch, so an unexpected refusal names its key.
    EXPECT_EQ(got.number, c.number) << got.detail;
    EXPECT_EQ(got.detail, c.detail);
  }
}

// The configuration check names each value's line from one reading: the
// reader tells the last line of each key, and every line that gave none.
TEST(ReadSettings, TellsTheLineOfEachKeyAndTheLinesOfNone) {
  TempTree tree;
  tree.Write("ferrow.cfg",
             "; settings\r\nCONF=1\r\nconf=2\r\n\r\nBBSID=A\nCONF=3\r\n");
  Channels channels{tree.files()};
  Settings settings;
  KeyLines lines;
  // This entry must be gone after the call; if it stayed, others would hold four lines instead of
  // three.
  lines.others.push_back({99, "left from before"});
  ReadSettings(tree.files(), channels, settings, &lines);
  // The lookups below index into given, so a wrong size has to end the test here.
  ASSERT_EQ(lines.given.size(), SettingKeys().size());
  const SettingKey& conf = KeyFor(SettingKeys(), &Settings::CONF);
  EXPECT_EQ(SettingLine(lines, conf).number, 6);
  // The recorded text comes without its line end.
  EXPECT_EQ(SettingLine(lines, conf).text, "CONF=3");
  EXPECT_EQ(SettingLine(lines, KeyFor(SettingKeys(), &Settings::BBSID)).number,
            5);
  // No line gives BULL, so its slot still has the number 0 it was made with.
  EXPECT_EQ(SettingLine(lines, KeyFor(SettingKeys(), &Settings::BULL)).number,
            0);
  ASSERT_EQ(lines.others.size(), 3u);
  EXPECT_EQ(lines.others[0].number, 1);
  EXPECT_EQ(lines.others[1].number, 3);
  EXPECT_EQ(lines.others[1].text, "conf=2");
  EXPECT_EQ(lines.others[2].number, 4);
  EXPECT_EQ(settings.CONF.Trimmed(), "3");
}

}  // namespace
}  // namespace ferrow
