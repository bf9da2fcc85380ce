/*
 * Checks the comparison of two looks on statuses built by hand, and the look itself on a temporary
 * tree.
 */
#include "outputs/packet_written.h"

#include <gtest/gtest.h>

#include <optional>

#include "testing/temp_tree.h"

namespace ferrow {
namespace {

FileStatus Packet(std::uint64_t size, std::uint64_t inode,
                  std::int64_t seconds) {
  FileStatus status;
  status.isRegular = true;
  status.size = size;
  status.inode = inode;
  status.modified = {seconds, 0};
  return status;
}

// A packet an earlier run left is no packet of this run: only one that was
// not there, or that the packer wrote anew, counts as made.
TEST(PacketWritten, OnlyAPacketWrittenSinceTheFirstLookCounts) {
  const FileStatus old = Packet(100, 7, 1000);
  // Same size, inode and second as the old packet; one nanosecond is the whole difference, and it
  // must be enough.
  FileStatus touched = old;
  touched.modified.nanoseconds = 1;
  struct Case {
    const char* name;
    std::optional<FileStatus> before;
    std::optional<FileStatus> now;
    bool written;
  };
  // Each written case that has an earlier packet changes a single property: the size from 100 to
  // 120, the inode from 7 to 8, or the time.
  const Case cases[] = {
      {"none before, none now", {}, {}, false},
      {"none before, one now", {}, old, true},
      {"an earlier run's packet left as it was", old, old, false},
      {"the earlier packet gone", old, {}, false},
      {"rewritten in place, longer", old, Packet(120, 7, 1000), true},
      {"made anew under the name", old, Packet(100, 8, 1000), true},
      {"written again at the same length", old, touched, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PacketWritten(c.before, c.now), c.written);
  }
}

TEST(PacketNow, IsTheRegularFileUnderTheName) {
  TempTree tree;
  EXPECT_FALSE(PacketNow(tree.files(), "MYBBS.REP"));
  // The name now exists, but as a directory, which must not pass for a packet.
  tree.MakeDirectory("MYBBS.REP");
  EXPECT_FALSE(PacketNow(tree.files(), "MYBBS.REP"));
  tree.Write("OTHER.rep", "packet");
  // The name is found although its case differs from the file's.
  const std::optional<FileStatus> now = PacketNow(tree.files(), "other.REP");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->size, 6u);
}

}  // namespace
}  // namespace ferrow
