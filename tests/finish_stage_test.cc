// End-to-end runs checked for what the finish stage completes: the upload
// message and its reply packet, the bulletin and the batch's closing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

// Runs the whole program in a temporary tree and compares the files it leaves, byte for byte, with
// text built here. An Entry is one placed file as the message lists it; a MessageTexts holds the
// configurable wording, and from both MessageText and ExpectedMessage build the expected bytes
// apart from the program. A test writes its settings and tickets first, then calls RunFerrow, then
// reads the results. Most message checks read the reply packet, because a run that packs
// successfully deletes the message itself.
struct Entry {
  std::string file, area, comment;
};

// The defaults are the values a run with the standard setup is expected to show, so a test changes
// just the field whose setting it overrides and passes {} when it overrides none.
struct MessageTexts {
  std::string bbsid = "MYBBS";
  std::string uploader = "Sysop";
  std::string reply = "ALL";
  std::string subject = "New Files Recieved";
  std::string header = "The following files have been recieved:";
  std::string closer = "Now available for download";
  std::string tagline = "Ferrow v1.00, the Tic processer for Wildcat!";
};

// Builds the message text before padding. Byte E3 ends a line in QWK messages, so no CR or LF
// appears. An entry takes 36 bytes plus its comment: FOO.ZIP in area 12 with "Utilities" gives 1 +
// 12 + 8 + 9 + 2 + 3 + 9 + 1 = 45. TextEndingOnABlockBoundaryGetsNoPadding measures this result,
// so a change here moves its block arithmetic too.
std::string MessageText(const MessageTexts& t,
                        const std::vector<Entry>& entries) {
  std::string text = " " + t.header + "\xE3\xE3";
  for (const Entry& e : entries) {
    text += " " + Pad(e.file, 12) + std::string(8, ' ') + "In Area: " + e.area +
            "   " + e.comment + "\xE3";
  }
  text += "\xE3" + t.closer + "\xE3 \xFE " + t.tagline + " \xFE\xE3---\xE3";
  return text;
}

// The whole message file: the BBS block, the header block and the text
// padded with blanks to whole 128-byte blocks.
std::string ExpectedMessage(const MessageTexts& t,
                            const std::vector<Entry>& entries) {
  std::string text = MessageText(t, entries);
  // Rounds up to whole blocks: 300 bytes become 427 / 128 = 3 blocks, or 384 bytes, while a text
  // of exactly 128 stays at 128.
  text.resize((text.size() + 127) / 128 * 128, ' ');
  // The count includes the header block but not the BBS block in front of it, so a text of 3
  // blocks is announced as 4.
  const std::string blocks = std::to_string(1 + text.size() / 128);
  // Only the id inside the message is put in upper case; the message and packet file names keep
  // the case of the setting, as SettingsShapeTheHeader checks.
  std::string upper = t.bbsid;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // The widths must add up to one block: 1 + 3 + 4 + 8 + 5 + 25 + 25 + 45 + 6 + 1 + 5 = 128. The
  // uploader is cut to 25 characters here because a test passes a longer one.
  std::string header = " " + Pad("1", 3) + "    " + "03-07-26" + "14:05" +
                       Pad(t.reply, 25) + Pad(t.uploader.substr(0, 25), 25) +
                       Pad(t.subject, 45) + Pad(blocks, 6) + "\xE1" +
                       std::string(5, ' ');
  // EXPECT is used because this function returns a string, and gtest's ASSERT macros work only in
  // functions returning void. A failure is recorded and the comparison in the caller still runs.
  EXPECT_EQ(header.size(), 128u);
  return Pad(upper, 128) + header + text;
}

// A packer that makes the reply packet as a plain copy of the message, so
// that the message's bytes can be read from it once the run has deleted it.
const char kCopyPacker[] = "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n";

// What WriteThreeTickets should produce, in ticket order and not grouped by area: the two
// Utilities files stand on either side of the game. Change the two together.
const std::vector<Entry> kThree = {{"FOO.ZIP", "12", "Utilities"},
                                   {"GAME.ZIP", "14", "Games"},
                                   {"BAR.ZIP", "12", "Utilities"}};

// The descriptions given here appear in the bulletin but not in the message, which shows the
// area's comment instead.
void WriteThreeTickets(const TempTree& tree) {
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  WriteTicket(tree, "B.TIC", "GAMES", "GAME.ZIP", "A game");
  WriteTicket(tree, "C.TIC", "UTILS", "BAR.ZIP", "Bar utility");
  for (const char* f : {"FOO.ZIP", "GAME.ZIP", "BAR.ZIP"}) {
    // Each file holds its own name as content, so the three differ.
    tree.Write(std::string("IN/") + f, f);
  }
}

// Extracts one member with the system's unzip, which must be installed on the test machine. Both
// names stand in single quotes for the shell, so blanks are fine but a single quote would break
// the command. The output file is reused and overwritten by each call.
std::string Unzip(const TempTree& tree, const std::string& packet,
                  const std::string& member) {
  const std::string out = tree.Path(".unzipped");
  const std::string command =
      "unzip -p '" + tree.Path(packet) + "' '" + member + "' > '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return tree.Read(".unzipped");
}

TEST(MessageRun, ThreeTicketsArePackedIntoTheReplyPacket) {
  TempTree tree;
  // The run appends the packet's path and then the message's, the order zip expects for archive
  // and input. The -j option drops the directory, which is why the member is plain MYBBS.msg.
  WriteStandardSetup(tree, "PACKER=zip -j -q\r\n");
  WriteThreeTickets(tree);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg")) << "deleted once packed";
  const std::string message = Unzip(tree, "QWK/MYBBS.rep", "MYBBS.msg");
  EXPECT_EQ(message, ExpectedMessage({}, kThree));
  EXPECT_EQ(message.size() % 128, 0u);
  EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos);
}

// Without a packer the run makes the packet itself, a ZIP archive that zip's
// own reader opens, its one member the message under the BBS's id.
TEST(MessageRun, WithoutAPackerTheRunPacksTheMessageItself) {
  TempTree tree;
  WriteStandardSetup(tree, "PACKER=\r\n");
  WriteThreeTickets(tree);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg")) << "deleted once packed";
  // The built-in packer names the member in upper case, unlike the zip run above, where it keeps
  // the name on disk.
  EXPECT_EQ(Unzip(tree, "QWK/MYBBS.rep", "MYBBS.MSG"),
            ExpectedMessage({}, kThree));
  // The packet must be the only entry, so neither the message nor a temporary file may stay
  // behind.
  EXPECT_EQ(tree.Entries("QWK"), std::vector<std::string>{"MYBBS.rep"});
}

// The exit status tells whether the reply packet was made: 3 when the
// packer failed or left no packet, and the message then stays. A packet an
// earlier run left is kept as MYBBS.r01 before the packer runs, whatever the
// packer does then.
TEST(MessageRun, ExitStatusTellsWhetherTheReplyPacketWasMade) {
  const std::string made = ExpectedMessage({}, kThree);
  struct Case {
    const char* name;
    std::string packer;
    const char* olderPacket;  // a reply packet from before the run, or null
    int status;
    std::string packet;  // the reply packet afterwards; "" for none
    const char* why;     // what standard error says; "" for nothing
  };
  const Case cases[] = {
      {"exit 0 with a packet", kCopyPacker, nullptr, 0, made, ""},
      {"a packer that fails", "PACKER=sh -c 'exit 1'\r\n", nullptr, 3, "",
       "the packer exited with status 1"},
      {"exit 0 without a packet", "PACKER=true\r\n", nullptr, 3, "",
       "the packer made no reply packet"},
      {"an older packet and a packer that fails", "PACKER=sh -c 'exit 2'\r\n",
       "older packet", 3, "", "the packer exited with status 2"},
      {"an older packet and a packer that exits 0 without writing",
       "PACKER=true\r\n", "older packet", 3, "",
       "the packer made no reply packet"},
      {"an older packet and a packer that writes a new one", kCopyPacker,
       "older packet", 0, made, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, c.packer);
    WriteThreeTickets(tree);
    if (c.olderPacket != nullptr) tree.Write("QWK/MYBBS.rep", c.olderPacket);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, c.status);
    if (c.packet.empty()) {
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.rep"));
    } else {
      EXPECT_EQ(tree.Read("QWK/MYBBS.rep"), c.packet);
    }
    std::string err;
    if (c.olderPacket != nullptr) {
      EXPECT_EQ(tree.Read("QWK/MYBBS.r01"), c.olderPacket);
      err = "ferrow: kept the reply packet of an earlier run as " +
            tree.Path("QWK/MYBBS.r01") + ".\n";
    } else {
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.r01"));
    }
    if (*c.why == '\0') {
      EXPECT_EQ(r.err, err);
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg")) << "deleted once packed";
    } else {
      EXPECT_EQ(r.err, err + "ferrow: " + std::string(c.why) +
                           "; the message " + tree.Path("QWK/MYBBS.msg") +
                           " is kept.\n");
      EXPECT_EQ(tree.Read("QWK/MYBBS.msg"), made);
    }
    // The rest of the finish stage is done either way.
    EXPECT_TRUE(tree.Exists("FILES/UTIL/FOO.ZIP"));
    const std::string batch = tree.Read("FERROW/fermsg.bat");
    EXPECT_TRUE(
        batch.ends_with("CLS\r\nC:\r\nCD C:\\FERROW               \r\n"))
        << batch;
  }
}

// A reply packet the BBS has not taken yet is never packed over: the built-in
// packer finds it kept under the first free .rNN, both packets whole; with
// every kept name taken, nothing is overwritten and the message stays.
TEST(MessageRun, AnEarlierRunsPacketIsKeptNeverOverwritten) {
  struct Case {
    const char* name;
    int taken;  // kept packets already there, .r01 onwards
    int status;
    const char* kept;  // where the earlier packet goes; null: it stays
  };
  const Case cases[] = {
      {"first free name", 0, 0, "QWK/MYBBS.r01"},
      {"after two kept ones", 2, 0, "QWK/MYBBS.r03"},
      {"every name taken", 99, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "PACKER=\r\n");
    WriteThreeTickets(tree);
    const std::string earlier = "earlier packet";
    tree.Write("QWK/MYBBS.rep", earlier);
    for (int n = 1; n <= c.taken; ++n) {
      tree.Write("QWK/MYBBS.r" + std::string(1, '0' + n / 10) +
                     std::string(1, '0' + n % 10),
                 "kept " + std::to_string(n));
    }
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(tree.Read("QWK/MYBBS.r01"), c.taken == 0 ? earlier : "kept 1");
    if (c.kept != nullptr) {
      EXPECT_EQ(tree.Read(c.kept), earlier);
      EXPECT_EQ(Unzip(tree, "QWK/MYBBS.rep", "MYBBS.MSG"),
                ExpectedMessage({}, kThree));
      EXPECT_EQ(r.err, "ferrow: kept the reply packet of an earlier run as " +
                           tree.Path(c.kept) + ".\n");
      EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));
    } else {
      EXPECT_EQ(tree.Read("QWK/MYBBS.rep"), earlier);
      EXPECT_EQ(tree.Read("QWK/MYBBS.r99"), "kept 99");
      EXPECT_EQ(tree.Read("QWK/MYBBS.msg"), ExpectedMessage({}, kThree));
      EXPECT_NE(r.err.find("are all taken; it is not overwritten"),
                std::string::npos)
          << r.err;
    }
  }
}

TEST(MessageRun, SettingsShapeTheHeader) {
  struct Case {
    const char* name;
    std::string settings;
    MessageTexts texts;
    std::string messageFile;
  };
  MessageTexts lowerId;
  lowerId.bbsid = "mybbs";
  MessageTexts longUploader;
  // The header's uploader field holds 25 characters, so "Sysop of the Sample Board" remains and "
  // 12" is dropped.
  longUploader.uploader = "Sysop of the Sample Board 12";  // 28 characters
  MessageTexts longSubject;
  // Stays whole, since the subject field takes 45 characters.
  longSubject.subject = "New files on the Sample Board!";  // 30 characters
  const Case cases[] = {
      {"lower-case BBSID", "BBSID=mybbs\r\n", lowerId, "QWK/mybbs"},
      {"28-character uploader", "UPLOADER=" + longUploader.uploader + "\r\n",
       longUploader, "QWK/MYBBS"},
      {"30-character subject", "SUBJECT=" + longSubject.subject + "\r\n",
       longSubject, "QWK/MYBBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, kCopyPacker + c.settings);
    WriteThreeTickets(tree);
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists(c.messageFile + ".msg"));
    EXPECT_EQ(tree.Read(c.messageFile + ".rep"),
              ExpectedMessage(c.texts, kThree));
  }
}

TEST(MessageRun, TextEndingOnABlockBoundaryGetsNoPadding) {
  MessageTexts texts;
  const std::vector<Entry> one = {{"FOO.ZIP", "12", "Utilities"}};
  // Emptied first so that the next measurement gives the size of the fixed parts alone.
  texts.header = "";
  texts.closer = "";
  // Header and closer texts long enough to end the text on a block boundary.
  const std::size_t needed = (128 - MessageText(texts, one).size() % 128) % 128;
  // The bounds keep both texts usable: from 2 up, header and closer each get at least one
  // character, and up to 120, neither exceeds 60. With the present wording the fixed parts take
  // 104 bytes, so 24 are needed: 23 for the header and 1 for the closer.
  ASSERT_GE(needed, 2u);
  ASSERT_LE(needed, 120u);
  texts.header = std::string(std::min<std::size_t>(60, needed - 1), 'H');
  texts.closer = std::string(needed - texts.header.size(), 'C');
  ASSERT_EQ(MessageText(texts, one).size() % 128, 0u);
  TempTree tree;
  WriteStandardSetup(tree,
                     kCopyPacker + ("HEADER=" + texts.header +
                                    "\r\nCLOSER=" + texts.closer + "\r\n"));
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  tree.Write("IN/FOO.ZIP", "f");
  EXPECT_EQ(RunFerrow(tree).status, 0);
  const std::string message = tree.Read("QWK/MYBBS.rep");
  EXPECT_EQ(message, ExpectedMessage(texts, one));
  // 256 is the BBS block plus the header block. The text adds exactly 128, making 384; a needless
  // block of blanks would make it 512.
  EXPECT_EQ(message.size(), 256 + MessageText(texts, one).size());
}

TEST(BatchRun, LongStartDirectoryIsKeptWhole) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker);
  const std::string start = "FERROW/A RATHER LONG DIRECTORY NAME";
  // The run reads its configuration from the directory it starts in, so both files are copied
  // there.
  tree.Write(start + "/ferrow.cfg", tree.Read("FERROW/ferrow.cfg"));
  tree.Write(start + "/ferrow.bbs", tree.Read("FERROW/ferrow.bbs"));
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  tree.Write("IN/FOO.ZIP", "f");
  FerrowOptions options;
  options.startDirectory = start;
  const FerrowResult r = RunFerrow(tree, options);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string batch = tree.Read(start + "/fermsg.bat");
  const std::string closing =
      "CLS\r\nC:\r\nCD C:\\FERROW\\A RATHER LONG DIRECTORY NAME\r\n";
  // Guards the subtraction below: with a shorter batch the unsigned result would wrap around and
  // substr would throw.
  ASSERT_GE(batch.size(), closing.size());
  EXPECT_EQ(batch.substr(batch.size() - closing.size()), closing);
  EXPECT_TRUE(tree.Exists(start + "/TICKS.LOG")) << "the run came back";
}

// NEWS receives the first file, so its command comes before the one for UTILS, and N2.TXT adds no
// second command for NEWS. A single mail line precedes both.
TEST(BatchRun, FileCommandsStandInTheOrderTheSlotsFirstReceivedAFile) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker,
                     "Area 3=NEWS\r\nPath 3=C:\\FILES\\NEWS\\\r\n"
                     "File Area 3=7\r\n");
  // The area's directory has to exist, because a file that cannot be moved into its area stops the
  // run.
  tree.MakeDirectory("FILES/NEWS");
  WriteTicket(tree, "A.TIC", "NEWS", "N1.TXT", "news");
  WriteTicket(tree, "B.TIC", "UTILS", "U1.ZIP", "util");
  WriteTicket(tree, "C.TIC", "NEWS", "N2.TXT", "more news");
  for (const char* f : {"N1.TXT", "U1.ZIP", "N2.TXT"}) {
    tree.Write(std::string("IN/") + f, f);
  }
  EXPECT_EQ(RunFerrow(tree).status, 0);
  EXPECT_EQ(tree.Read("FERROW/fermsg.bat"),
            "@echo off\r\nC:\r\ncd\\wildcat\r\nWCMAIL Sysop /UPLOAD\r\n"
            "WCFILE /A:ADD /D:C:\\FILES\\NEWS\\NEWS.BBS /P:1,12,14,78 /F:7 "
            "/N:Sysop /G /K /T /E\r\n"
            "WCFILE /A:ADD /D:C:\\FILES\\UTIL\\UTILS.BBS /P:1,12,14,78 /F:12 "
            "/N:Sysop /G /K /T /E\r\n"
            "CLS\r\nC:\r\nCD C:\\FERROW               \r\n");
}

// 80 double-line characters of code page 437 between two colour codes.
std::string BulletinRule() {
  return "@09@" + std::string(80, '\xCD') + "@0F@\r\n";
}

TEST(BulletinRun, ThreeTicketsGiveTwelveLines) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker + std::string("BULL=NEWFILES.BBS\r\n"));
  WriteThreeTickets(tree);
  EXPECT_EQ(RunFerrow(tree).status, 0);
  // As wide as the title between the side bars: " Ferrow Tic Prossesor " is 22 characters with its
  // blanks.
  const std::string frame(22, '\xCD');
  const std::string indent(27, ' ');
  const std::string expected =
      "@CLS@\r\n" + indent + "@09@\xC9" + frame + "\xBB\r\n" + indent +
      "\xBA@0E@ Ferrow Tic Prossesor @09@\xBA\r\n" + indent + "\xC8" + frame +
      "\xBC\r\n" + "@0E@ File Name         Description\r\n" + BulletinRule() +
      "@0B@FOO.ZIP     " + std::string(7, ' ') + "@0D@Foo utility\r\n" +
      "@0B@GAME.ZIP    " + std::string(7, ' ') + "@0D@A game\r\n" +
      "@0B@BAR.ZIP     " + std::string(7, ' ') + "@0D@Bar utility\r\n" +
      "\r\n" + BulletinRule() + "Recieved:  3 files, on 03-07-26\r\n";
  // The bulletin is named relative to the inbound directory.
  EXPECT_EQ(tree.Read("IN/NEWFILES.BBS"), expected);
}

TEST(BulletinRun, NameStartingWithABlankMeansNoBulletin) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker + std::string("BULL= NEWFILES.BBS\r\n"));
  // An existing file shows both ways of going wrong: a run that created the bulletin or added to
  // it would change this text.
  tree.Write("IN/NEWFILES.BBS", "left alone");
  WriteThreeTickets(tree);
  EXPECT_EQ(RunFerrow(tree).status, 0);
  EXPECT_EQ(tree.Read("IN/NEWFILES.BBS"), "left alone");
}

// A run that placed no file announces nothing: no message (it would hold
// no entry), no packer, no mail line in the batch, and exit 0; a bulletin
// that was opened gets its header and a footer that counts 0 files.
TEST(FinishStageRun, ARunThatPlacedNothingAnnouncesNothing) {
  struct Case {
    const char* name;
    // A flat list read in pairs by the loop below, so its length must be even.
    std::vector<std::string> tickets;  // tag and file of each
    bool bulletin;
  };
  const Case cases[] = {
      {"no tickets", {}, false},
      {"every ticket waiting for its file", {"UTILS", "LATE.ZIP"}, true},
      {"every ticket set aside", {"NOSUCH", "FOO.ZIP"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree, "PACKER=zip -j -q\r\nBULL=NEWFILES.BBS\r\n");
    // Shows that no packer ran: the old packet must come through with the same bytes.
    tree.Write("QWK/MYBBS.rep", "last run's packet");
    for (std::size_t i = 0; i < c.tickets.size(); i += 2) {
      WriteTicket(tree, "T" + std::to_string(i) + ".TIC", c.tickets[i],
                  c.tickets[i + 1], "desc");
    }
    // Makes the NOSUCH ticket fail for its unknown tag and not for a missing file. LATE.ZIP is
    // deliberately not written, which leaves its ticket waiting.
    tree.Write("IN/FOO.ZIP", "f");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(tree.Exists("QWK/MYBBS.msg"));
    EXPECT_EQ(tree.Read("QWK/MYBBS.rep"), "last run's packet");
    const std::string batch = tree.Read("FERROW/fermsg.bat");
    EXPECT_EQ(batch.find("WCMAIL"), std::string::npos) << batch;
    EXPECT_EQ(batch.find("WCFILE"), std::string::npos) << batch;
    // With no ticket at all the bulletin is not even created, although BULL is set.
    EXPECT_EQ(tree.Exists("IN/NEWFILES.BBS"), c.bulletin);
    if (c.bulletin) {
      const std::string bulletin = tree.Read("IN/NEWFILES.BBS");
      // This colour code opens each file line and appears nowhere else in the bulletin.
      EXPECT_EQ(bulletin.find("@0B@"), std::string::npos) << "no file line";
      EXPECT_TRUE(bulletin.ends_with("\r\n" + BulletinRule() +
                                     "Recieved:  0 files, on 03-07-26\r\n"));
    }
  }
}

// Callers learn of the files placed, not of every ticket read.
TEST(BulletinRun, ListsOnlyPlacedFilesAndCountsThem) {
  TempTree tree;
  WriteStandardSetup(tree, kCopyPacker + std::string("BULL=NEWFILES.BBS\r\n"));
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "placed");
  WriteTicket(tree, "B.TIC", "NOSUCH", "BAR.ZIP", "set aside");
  WriteTicket(tree, "C.TIC", "UTILS", "LATE.ZIP", "waiting");
  tree.Write("IN/FOO.ZIP", "f");
  tree.Write("IN/BAR.ZIP", "b");
  EXPECT_EQ(RunFerrow(tree).status, 0);
  const std::string bulletin = tree.Read("IN/NEWFILES.BBS");
  // Matching the file line together with the blank line, rule and footer proves that no other file
  // follows it and that the count is 1, not 3.
  EXPECT_NE(bulletin.find("@0B@FOO.ZIP     " + std::string(7, ' ') +
                          "@0D@placed\r\n\r\n" + BulletinRule() +
                          "Recieved:  1 files, on 03-07-26\r\n"),
            std::string::npos)
      << bulletin;
  EXPECT_EQ(bulletin.find("BAR.ZIP"), std::string::npos);
  EXPECT_EQ(bulletin.find("LATE.ZIP"), std::string::npos);
}

}  // namespace
}  // namespace ferrow
