#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {
namespace {

// Reads ferrow.cfg holding bytes into fresh settings, as a run starts.
Settings ReadFrom(const TempTree& tree, const std::string& bytes) {
  tree.Write("ferrow.cfg", bytes);
  Channels channels{tree.files()};
  Settings settings;
  ReadSettings(tree.files(), channels, settings);
  // Channel 1 is free again for the area table and the tickets.
  EXPECT_FALSE(channels.IsOpen(kConfigChannel));
  return settings;
}

TEST(ReadSettings, EmptyFileGivesEveryDefault) {
  TempTree tree;
  const Settings s = ReadFrom(tree, "");
  EXPECT_EQ(s.SUBJECT.Trimmed(), "New Files Recieved");
  EXPECT_EQ(s.PACKER.Trimmed(), "PKZIP");
  EXPECT_EQ(s.REPLY.Trimmed(), "ALL");
  EXPECT_EQ(s.UPLOADER.Trimmed(), "SYSOP");
  EXPECT_EQ(s.CONF.Trimmed(), "1");
  EXPECT_EQ(s.HEADER.Padded(),
            Pad("The following files have been recieved: ", 60));
  EXPECT_EQ(s.CLOSER.Trimmed(), "Now available for download");
  EXPECT_EQ(s.TAGLINE.Trimmed(),
            "Ferrow v1.00, the Tic processer for Wildcat!");
  for (const FixedField* f : {&s.BBSID, &s.INBOUND, &s.QWKDIR, &s.WCDIR,
                              &s.SCANLIST, &s.REPORT, &s.BULL}) {
    EXPECT_EQ(f->Trimmed(), "");
  }
}

TEST(ReadSettings, KeyRules) {
  struct Case {
    const char* name;
    std::string file;
    FixedField Settings::*field;
    std::string expected;  // padded value
  };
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
    const Settings s = ReadFrom(tree, c.file);
    EXPECT_EQ((s.*c.field).Padded(), c.expected);
  }
}

TEST(ReadSettings, MissingFileRaisesItsOwnNumber) {
  TempTree tree;
  Channels channels{tree.files()};
  Settings settings;
  try {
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
    const Settings settings = ReadFrom(tree, c.file);
    int got = 0;
    try {
      CheckSettings(settings);
    } catch (const RunError& e) {
      got = e.number();
    }
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace ferrow
