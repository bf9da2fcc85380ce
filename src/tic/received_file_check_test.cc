#include "tic/received_file_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "os/file_system.h"
#include "platform/files.h"
#include "testing/faulty_file_system.h"
#include "testing/foreign_writer.h"
#include "testing/named_pipe.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/crc32.h"
#include "text/run_error.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;

// Counts the host calls and keeps the largest read asked for.
class ReadRecorder : public FaultyFileSystem {
 public:
  explicit ReadRecorder(FileSystem& base) : FaultyFileSystem(base) {}
  int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
             std::size_t size, std::size_t& got) override {
    largestRead = std::max(largestRead, size);
    return FaultyFileSystem::ReadAt(descriptor, offset, bytes, size, got);
  }
  std::size_t largestRead = 0;
};

// A tree with the files of a test, on a file system that counts calls.
class ReceivedFileCheckTest : public testing::Test {
 protected:
  DosPath Received(const std::string& name) {
    DosPath path = files_.Resolve(name, NameUse::kFile);
    recorder_.ResetCounts();
    return path;
  }

  TempTree tree_;
  PosixFileSystem posix_;
  ReadRecorder recorder_{posix_};
  Files files_{recorder_};
};

TicRecord Claims(std::optional<std::uint64_t> size,
                 std::optional<std::uint32_t> crc) {
  TicRecord tic;
  tic.sizeClaim = size;
  tic.crcClaim = crc;
  return tic;
}

TEST_F(ReceivedFileCheckTest, SizeFirstThenTheCrcReadOnlyWhenClaimed) {
  const std::uint32_t crcOfFoo = Crc32Of("foo");
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::uint64_t> size;
    std::optional<std::uint32_t> crc;
    TicketOutcome expected;
    bool read;  // whether the file is read
  };
  const Case cases[] = {
      {"no claims", "foo", {}, {}, TicketOutcome::kNone, false},
      {"size agrees", "foo", 3, {}, TicketOutcome::kNone, false},
      {"shorter than its size",
       "foo",
       4,
       {},
       TicketOutcome::kStillArriving,
       false},
      {"longer than its size", "foo", 2, {}, TicketOutcome::kBadSize, false},
      {"size disagrees, CRC would agree", "foo", 2, crcOfFoo,
       TicketOutcome::kBadSize, false},
      {"both disagree", "foo", 4, crcOfFoo ^ 1u, TicketOutcome::kStillArriving,
       false},
      {"both disagree, longer", "foo", 1, crcOfFoo ^ 1u,
       TicketOutcome::kBadSize, false},
      {"CRC agrees", "foo", {}, crcOfFoo, TicketOutcome::kNone, true},
      {"both agree", "foo", 3, crcOfFoo, TicketOutcome::kNone, true},
      {"CRC disagrees",
       "foo",
       {},
       crcOfFoo ^ 0x80000000u,
       TicketOutcome::kBadCrc,
       true},
      {"size agrees, CRC disagrees", "foo", 3, 0u, TicketOutcome::kBadCrc,
       true},
      {"empty file", "", 0, 0u, TicketOutcome::kNone, true},
  };
  files_.MapDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_.Write("FOO.ZIP", c.bytes);
    const DosPath received = Received("FOO.ZIP");
    const ReceivedFileCheck check =
        CheckReceivedFile(files_, received, Claims(c.size, c.crc));
    EXPECT_EQ(check.problem, c.expected);
    EXPECT_EQ(check.size, c.bytes.size());
    EXPECT_EQ(check.crc.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(*check.crc, Crc32Of(c.bytes));
    }
    // Every file is opened once by its entry and leased, and held open
    // for the move; it is read only for a CRC.
    EXPECT_EQ(recorder_.Count(Call::kOpenAt), 1);
    EXPECT_EQ(recorder_.Count(Call::kTakeReadLease), 1);
    EXPECT_EQ(recorder_.Count(Call::kReadAt) > 0, c.read);
    EXPECT_EQ(recorder_.Count(Call::kClose), 0);
    EXPECT_TRUE(check.file.file != nullptr);
    EXPECT_EQ(check.file.lease, WriterLease::kHeld);
    EXPECT_TRUE(check.file.status.isRegular);
    EXPECT_EQ(check.file.status.size, c.bytes.size());
  }
}

// A missing file is reported as missing; of what is there only a regular
// file is looked at further: whatever else holds the name is refused before
// its size is compared or a byte of it is read.
TEST_F(ReceivedFileCheckTest, OnlyARegularFileThatIsThereIsCheckedFurther) {
  namespace fs = std::filesystem;
  tree_.Write("REAL.ZIP", "foo");
  tree_.MakeDirectory("DIR.ZIP");
  fs::create_symlink("REAL.ZIP", tree_.Path("LINK.ZIP"));
  fs::create_symlink("NOWHERE.ZIP", tree_.Path("DANGLING.ZIP"));
  fs::create_directory_symlink("DIR.ZIP", tree_.Path("DIRLINK.ZIP"));
  MakeNamedPipe(tree_.Path("FIFO.ZIP"));
  tree_.Write("LINKED.ZIP", "foo");
  fs::create_hard_link(tree_.Path("LINKED.ZIP"), tree_.Path("SECOND.DAT"));
  struct Case {
    const char* name;
    std::string file;
    TicketOutcome expected;
    bool opened;
  };
  const Case cases[] = {
      {"nothing of that name", "LATE.ZIP", TicketOutcome::kNone, false},
      {"regular file", "REAL.ZIP", TicketOutcome::kNone, true},
      {"link to a regular file", "LINK.ZIP", TicketOutcome::kNotRegularFile,
       false},
      {"dangling link", "DANGLING.ZIP", TicketOutcome::kNotRegularFile, false},
      {"directory", "DIR.ZIP", TicketOutcome::kNotRegularFile, false},
      {"link to a directory", "DIRLINK.ZIP", TicketOutcome::kNotRegularFile,
       false},
      {"named pipe", "FIFO.ZIP", TicketOutcome::kNotRegularFile, false},
      // A second name may be someone's way to a file they could not read.
      {"regular file with a second hard link", "LINKED.ZIP",
       TicketOutcome::kNotRegularFile, false},
  };
  files_.MapDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DosPath received = Received(c.file);
    // Claims that a link to REAL.ZIP would meet.
    const TicRecord claims = Claims(3, Crc32Of("foo"));
    if (!received.exists) {
      // Not yet received: reported as a missing file, nothing opened.
      EXPECT_EQ(
          RaisedNumber([&] { CheckReceivedFile(files_, received, claims); }),
          kFileNotFound);
      EXPECT_EQ(recorder_.Count(Call::kOpenAt), 0);
      continue;
    }
    const ReceivedFileCheck check = CheckReceivedFile(files_, received, claims);
    EXPECT_EQ(check.problem, c.expected);
    EXPECT_EQ(recorder_.Count(Call::kOpenAt), c.opened ? 1 : 0);
    // Nothing but a regular file of one link is read.
    EXPECT_EQ(recorder_.Count(Call::kReadAt) > 0,
              c.expected == TicketOutcome::kNone);
  }
}

// The entry is opened once, and what is checked is what that open found:
// an entry swapped for a link or a pipe after its name was resolved is no
// regular file, and nothing waits on the pipe.
TEST_F(ReceivedFileCheckTest, AnEntrySwappedAfterItWasFoundIsWhatTheOpenFinds) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> swap;
    bool link;
  };
  const Case cases[] = {
      {"a symbolic link",
       [](const TempTree& tree) {
         tree.Write("SECRET", "foo");
         fs::create_symlink(tree.Path("SECRET"), tree.Path("FOO.ZIP"));
       },
       true},
      {"a named pipe",
       [](const TempTree& tree) { MakeNamedPipe(tree.Path("FOO.ZIP")); },
       false},
  };
  files_.MapDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree_.Write("FOO.ZIP", "foo");
    const DosPath received = Received("FOO.ZIP");
    fs::remove(tree_.Path("FOO.ZIP"));
    c.swap(tree_);
    const ReceivedFileCheck check =
        CheckReceivedFile(files_, received, Claims(3, Crc32Of("foo")));
    EXPECT_EQ(check.problem, TicketOutcome::kNotRegularFile);
    EXPECT_FALSE(check.file.file);
    EXPECT_EQ(check.file.status.isLink, c.link);
    EXPECT_EQ(recorder_.Count(Call::kReadAt), 0);
    fs::remove(tree_.Path("FOO.ZIP"));
  }
}

// A file that grows while its CRC is read is still being written: it is not
// set aside for the bytes it has so far, its ticket waits (249).
TEST_F(ReceivedFileCheckTest,
       AFileThatGrowsWhileItIsCheckedIsStillBeingWritten) {
  files_.MapDrives();
  const std::string bytes(3 * kCrcChunk, 'g');
  tree_.Write("BIG.ZIP", bytes);
  const DosPath received = Received("BIG.ZIP");
  // A real lease would hold the write below up until the file is let go.
  recorder_.GrantLeasesUnheld();
  recorder_.Before(Call::kReadAt, "BIG.ZIP",
                   [&] { tree_.Write("BIG.ZIP", bytes + "more"); });
  std::string detail;
  try {
    CheckReceivedFile(files_, received, Claims({}, Crc32Of(bytes)));
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kFileGrowing);
    detail = error.detail();
  }
  EXPECT_EQ(detail, "cannot check BIG.ZIP (" + tree_.Path("BIG.ZIP") +
                        "): still being written");
  // Unchanged, the same file passes.
  tree_.Write("BIG.ZIP", bytes);
  EXPECT_EQ(
      CheckReceivedFile(files_, Received("BIG.ZIP"), Claims({}, Crc32Of(bytes)))
          .problem,
      TicketOutcome::kNone);
}

// The detail of the 249 a check raises, or empty when it raises nothing.
std::string StillBeingWritten(const std::function<void()>& check) {
  try {
    check();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kFileGrowing);
    return error.detail();
  }
  return "";
}

// A file another program holds open for writing is still being written,
// whatever its size and date say; once the writer has closed it, it passes
// and is held leased.
TEST_F(ReceivedFileCheckTest, AFileAnotherProgramHoldsOpenForWritingWaits) {
  files_.MapDrives();
  tree_.Write("FOO.ZIP", "foo");
  const std::string path = tree_.Path("FOO.ZIP");
  std::uint64_t written = 0;
  {
    ForeignWriter writer(
        {path}, [](std::size_t, long) { return std::string("+"); }, 20000);
    while (std::filesystem::file_size(path) == 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without claims, and with a size the file has reached already.
    for (const std::optional<std::uint64_t> size :
         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(3)}) {
      const DosPath received = Received("FOO.ZIP");
      EXPECT_EQ(StillBeingWritten([&] {
                  CheckReceivedFile(files_, received, Claims(size, {}));
                }),
                "cannot check FOO.ZIP (" + path + "): still being written");
    }
    const std::vector<long> pieces = writer.Stop();
    ASSERT_EQ(pieces.size(), 1u);
    written = 3 + static_cast<std::uint64_t>(pieces[0]);
  }
  const ReceivedFileCheck check =
      CheckReceivedFile(files_, Received("FOO.ZIP"), Claims(written, {}));
  EXPECT_EQ(check.problem, TicketOutcome::kNone);
  EXPECT_EQ(check.size, written);
  EXPECT_EQ(check.file.lease, WriterLease::kHeld);
}

// Where the run may not lease the file (not its owner and no right to
// lease others' files, or a file system without leases), a file modified
// within the last two seconds by the file system's clock waits; one
// modified earlier, or dated well ahead of that clock, is checked as usual.
TEST_F(ReceivedFileCheckTest, WithoutALeaseAFreshlyModifiedFileWaits) {
  using std::chrono::seconds;
  struct Case {
    const char* name;
    int leaseError;
    int stampError;  // 0: the file system stamps a nameless file
    seconds age;     // how long before now the file was modified
    bool waits;
  };
  const Case cases[] = {
      {"not the owner, fresh", EACCES, 0, seconds(0), true},
      {"not the owner, a second old", EACCES, 0, seconds(1), true},
      {"not the owner, three seconds old", EACCES, 0, seconds(3), false},
      {"no right to lease, an hour old", EPERM, 0, seconds(3600), false},
      {"no leases here, fresh", EINVAL, 0, seconds(0), true},
      {"no leases here, dated ahead", EINVAL, 0, seconds(-3600), false},
      {"no leases here, a second ahead", EINVAL, 0, seconds(-1), true},
      {"no nameless files either, fresh", EINVAL, EOPNOTSUPP, seconds(0), true},
      {"no nameless files either, old", EINVAL, EOPNOTSUPP, seconds(5), false},
  };
  files_.MapDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PosixFileSystem posix;
    FaultyFileSystem faulty(posix);
    Files files(faulty);
    files.MapDrives();
    faulty.FailOn(Call::kTakeReadLease, "FOO.ZIP", c.leaseError);
    if (c.stampError != 0) faulty.FailOn(Call::kStampNow, "", c.stampError);
    tree_.Write("FOO.ZIP", "foo");
    const std::string path = tree_.Path("FOO.ZIP");
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - c.age);
    const DosPath received = files.Resolve("FOO.ZIP", NameUse::kFile);
    ReceivedFileCheck check;
    const std::string detail = StillBeingWritten(
        [&] { check = CheckReceivedFile(files, received, Claims(3, {})); });
    EXPECT_EQ(detail, c.waits ? "cannot check FOO.ZIP (" + path +
                                    "): still being written"
                              : "");
    EXPECT_EQ(faulty.Count(Call::kTakeReadLease), 1);
    EXPECT_EQ(faulty.Count(Call::kStampNow), 1);
    if (!c.waits) {
      EXPECT_EQ(check.problem, TicketOutcome::kNone);
      EXPECT_EQ(check.file.lease, WriterLease::kNotGranted);
    }
  }
}

TEST_F(ReceivedFileCheckTest, LargeFilesAreReadOnceInBoundedPieces) {
  struct Case {
    const char* name;
    std::size_t size;
  };
  const Case cases[] = {
      {"one byte", 1},
      {"one piece less one byte", kCrcChunk - 1},
      {"exactly two pieces", 2 * kCrcChunk},
      {"three pieces and a little", 3 * kCrcChunk + 5},
  };
  files_.MapDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    tree_.Write("BIG.ZIP", bytes);
    recorder_.largestRead = 0;
    EXPECT_EQ(FileCrc(files_, Received("BIG.ZIP")), Crc32Of(bytes));
    EXPECT_LE(recorder_.largestRead, kCrcChunk);
    // Every piece once, and one short read that ends the file.
    EXPECT_EQ(recorder_.Count(Call::kReadAt),
              static_cast<long>(c.size / kCrcChunk + 1));
  }
}

TEST_F(ReceivedFileCheckTest, FileGoneSinceItWasFoundRaises53) {
  files_.MapDrives();
  tree_.Write("FOO.ZIP", "foo");
  const DosPath received = Received("FOO.ZIP");
  std::remove(tree_.Path("FOO.ZIP").c_str());
  EXPECT_EQ(RaisedNumber(
                [&] { CheckReceivedFile(files_, received, Claims({}, 0u)); }),
            kFileNotFound);
  // With a size claim it disagrees with, it is opened to look once more,
  // and found gone.
  EXPECT_EQ(
      RaisedNumber([&] { CheckReceivedFile(files_, received, Claims(4, {})); }),
      kFileNotFound);
}

}  // namespace
}  // namespace ferrow
