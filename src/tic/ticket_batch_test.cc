/*
 * Checks the order of barrier and deletion on real files, with a wrapper around the file system
 * that counts calls, runs a hook before one, or makes one fail. The tests cover a normal close, a
 * failed sync and its retry, the age test for received files, and the close that Keep makes by
 * itself.
 */
#include "tic/ticket_batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;

// Three placed tickets in an inbound directory, on the real disk.
struct BatchTree {
  BatchTree() {
    for (const char* name : kTickets)
      tree.Write(std::string("IN/") + name, "t");
    files.MapDrives();
  }
  DosPath Ticket(const char* name) {
    return files.Resolve(std::string("IN\\") + name, NameUse::kFile);
  }
  static constexpr const char* kTickets[] = {"A.TIC", "B.TIC", "C.TIC"};
  // The order of these members matters: faulty wraps posix and files works through faulty, so each
  // must be built before the one that refers to it and destroyed after it.
  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  Files files{faulty};
  TicketBatch batch;
};

TEST(TicketBatch, TicketsGoOnlyAfterTheirFileSystemIsSynced) {
  BatchTree b;
  for (const char* name : BatchTree::kTickets)
    b.batch.Keep(b.files, b.Ticket(name));
  for (const char* name : BatchTree::kTickets) {
    EXPECT_TRUE(b.tree.Exists(std::string("IN/") + name)) << name;
  }
  EXPECT_EQ(b.faulty.Count(Call::kSyncFileSystem), 0);
  // Stays -1 if the hook never runs, so the check for 1 also shows that the deletion of A.TIC
  // passed through the wrapper.
  long syncsBeforeDelete = -1;
  b.faulty.Before(Call::kUnlinkAt, "A.TIC", [&] {
    syncsBeforeDelete = b.faulty.Count(Call::kSyncFileSystem);
  });
  b.batch.Close(b.files);
  // One file system holds the whole tree: one call makes it durable.
  EXPECT_EQ(syncsBeforeDelete, 1);
  EXPECT_EQ(b.batch.size(), 0u);
  for (const char* name : BatchTree::kTickets) {
    EXPECT_FALSE(b.tree.Exists(std::string("IN/") + name)) << name;
  }
}

TEST(TicketBatch, AFailedSyncKeepsEveryTicket) {
  BatchTree b;
  for (const char* name : BatchTree::kTickets)
    b.batch.Keep(b.files, b.Ticket(name));
  // The sync fails before Close reaches its first deletion, so the batch and the files are both
  // whole and the same call can be made again.
  b.faulty.FailNth(Call::kSyncFileSystem, 1, EIO);
  EXPECT_THROW(b.batch.Close(b.files), RunError);
  EXPECT_EQ(b.batch.size(), 3u);
  for (const char* name : BatchTree::kTickets) {
    EXPECT_TRUE(b.tree.Exists(std::string("IN/") + name)) << name;
  }
  // The next close, once the disk takes it, deletes them.
  b.batch.Close(b.files);
  EXPECT_FALSE(b.tree.Exists("IN/A.TIC"));
}

TEST(TicketBatch, AFileChangedAfterTheLastBarrierBeganNeedsAnother) {
  BatchTree b;
  FileStatus old;
  old.changed = FileTime{1, 0};
  EXPECT_TRUE(b.batch.NeedsBarrierFor(old)) << "no barrier yet";
  // Closing an empty batch deletes nothing but still records a barrier, which turns the answer for
  // the old file.
  b.batch.Close(b.files);
  EXPECT_FALSE(b.batch.NeedsBarrierFor(old));
  FileStatus fresh;
  // This reading may equal the barrier's own start time; the comparison includes equality, so the
  // file needs another barrier either way.
  fresh.changed = b.faulty.CoarseNow();
  EXPECT_TRUE(b.batch.NeedsBarrierFor(fresh));
}

TEST(TicketBatch, AFullBatchClosesItself) {
  BatchTree b;
  // T999.TIC brings the size to kBatchTickets, so its Keep closes the batch with no call of Close
  // here.
  for (std::size_t i = 0; i < kBatchTickets; ++i) {
    const std::string name = "T" + std::to_string(i) + ".TIC";
    b.tree.Write("IN/" + name, "t");
    b.batch.Keep(b.files, b.files.Resolve("IN\\" + name, NameUse::kFile));
  }
  EXPECT_EQ(b.batch.size(), 0u);
  EXPECT_EQ(b.faulty.Count(Call::kSyncFileSystem), 1);
  EXPECT_FALSE(b.tree.Exists("IN/T0.TIC"));
}

}  // namespace
}  // namespace ferrow
