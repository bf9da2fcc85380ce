/*
 * Packs a 100,000-byte message in a temporary directory tree, then reads the packet back with
 * libarchive to check its one member's name, bytes and time. The fixture stores the settings and
 * the message file first, so a test only has to call WriteReplyPacket and look at the directory.
 * The failure test puts a FaultyFileSystem between Files and the real file system and makes one
 * chosen call fail in each round.
 */
#include "outputs/reply_packet.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "testing/faulty_file_system.h"
#include "testing/fixed_clock.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

struct Member {
  std::string name;
  std::string bytes;
  long long modified = 0;
};

// Every member of a ZIP archive, read back with the archive library.
std::vector<Member> ReadZip(const std::string& bytes) {
  std::vector<Member> members;
  struct archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  EXPECT_EQ(archive_read_open_memory(reader, bytes.data(), bytes.size()),
            ARCHIVE_OK);
  struct archive_entry* entry = nullptr;
  // The end of the archive, a warning and an error all end this loop, so an archive that cannot be
  // read shows up in the tests as a wrong number of members.
  while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
    // The entry belongs to the reader, which reuses it for the next header, so the name is copied
    // into the Member here.
    Member member{archive_entry_pathname(entry), "",
                  static_cast<long long>(archive_entry_mtime(entry))};
    char buffer[4096];
    // archive_read_data gives 0 at the end of the member and a negative number on an error; both
    // end the loop. The fixture's message takes at least 25 rounds of 4096 bytes.
    for (la_ssize_t got;
         (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;) {
      member.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    members.push_back(member);
  }
  archive_read_free(reader);
  return members;
}

class ReplyPacket : public testing::Test {
 protected:
  ReplyPacket() {
    settings_.BBSID.Store("mybbs");
    // The backslash at the end is needed: the names are made by plain joining, with no separator
    // added. The file written below as QWK/mybbs.msg is the one these settings name.
    settings_.QWKDIR.Store("QWK\\");
    // More than one read of the message, and bytes of every value.
    for (int i = 0; i < 100000; ++i) message_.push_back(static_cast<char>(i));
    tree_.Write("QWK/mybbs.msg", message_);
  }

  TempTree tree_;
  Settings settings_;
  // The second is even, so the time also fits the two-second steps of a ZIP member's DOS time.
  FixedClock clock_{{2026, 3, 7, 14, 5, 10, 0}};
  std::string message_;
};

TEST_F(ReplyPacket, HoldsTheMessageAsItsOneUpperCaseMember) {
  WriteReplyPacket(tree_.files(), settings_, clock_);
  const std::vector<Member> members = ReadZip(tree_.Read("QWK/mybbs.rep"));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "MYBBS.MSG");
  // EXPECT_TRUE keeps a mismatch from printing 100,000 bytes twice.
  EXPECT_TRUE(members[0].bytes == message_) << "the member's bytes differ";
  // Both sides read the clock's time in the host's zone, so the result does not hang on which zone
  // that is.
  EXPECT_EQ(members[0].modified, EpochSeconds(clock_.Now()));
  // The message stays for the caller to delete; no hidden file is left.
  EXPECT_EQ(tree_.Entries("QWK"),
            (std::vector<std::string>{"mybbs.msg", "mybbs.rep"}));
}

TEST_F(ReplyPacket, TakesThePlaceOfAnEarlierPacket) {
  // The earlier packet's name differs in case from the mybbs.rep the settings give. The new packet
  // must take over the existing name, not appear beside it as a second file.
  tree_.Write("QWK/MYBBS.REP", "last run's packet");
  WriteReplyPacket(tree_.files(), settings_, clock_);
  EXPECT_EQ(tree_.Entries("QWK"),
            (std::vector<std::string>{"MYBBS.REP", "mybbs.msg"}));
  EXPECT_EQ(ReadZip(tree_.Read("QWK/MYBBS.REP")).size(), 1u);
}

// A packet that cannot be written whole never takes the earlier packet's
// place, and its hidden file goes.
TEST_F(ReplyPacket, AFailureLeavesTheEarlierPacketAndNoHiddenFile) {
  struct Case {
    const char* name;
    FaultyFileSystem::Call call;
    // The errno the failing call reports; number is the run error it must be turned into.
    int error;
    int number;
  };
  const Case cases[] = {
      {"the disk fills", FaultyFileSystem::Call::kWrite, ENOSPC, 61},
      {"the packet cannot be synced", FaultyFileSystem::Call::kSync, EIO, 57},
      {"the packet cannot be renamed over", FaultyFileSystem::Call::kReplaceAt,
       EACCES, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew in each round, so that every case starts from the same earlier packet.
    tree_.Write("QWK/mybbs.rep", "last run's packet");
    PosixFileSystem posix;
    FaultyFileSystem faulty(posix);
    Files files(faulty);
    ASSERT_TRUE(files.MapDrives());
    // Armed after MapDrives, so the fault cannot strike while the drives are being set up.
    faulty.FailNth(c.call, 1, c.error);
    EXPECT_EQ(RaisedNumber([&] { WriteReplyPacket(files, settings_, clock_); }),
              c.number);
    EXPECT_EQ(tree_.Read("QWK/mybbs.rep"), "last run's packet");
    EXPECT_EQ(tree_.Entries("QWK"),
              (std::vector<std::string>{"mybbs.msg", "mybbs.rep"}));
  }
}

}  // namespace
}  // namespace ferrow
