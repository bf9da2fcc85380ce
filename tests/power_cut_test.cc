// A power cut, simulated: a run on a file system image of a loop device
// whose backing file is copied block for block while the run goes and after
// it has ended. What no sync has put on the disk is not in the copy. Each
// copy is mounted where the image was and run once more; then every
// received file is either still in the inbound directory with its ticket or
// whole in its area, listed once and announced once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/background_run.h"
#include "testing/ferrow_run.h"
#include "testing/kept_packets.h"
#include "testing/temp_tree.h"
#include "text/crc32.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

constexpr int kTickets = 300;

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// An image file, the loop device it is attached to and the mount point; all
// three go when the test ends, however it ends.
class LoopMount {
 public:
  explicit LoopMount(std::string directory)
      : directory_(std::move(directory)) {}
  ~LoopMount() { Unmount(); }
  bool Mount(const std::string& image, const std::string& at) {
    device_ = Output("losetup --find --show " + image);
    if (device_.empty()) return false;
    at_ = at;
    return Shell("mount " + device_ + " " + at);
  }
  void Unmount() {
    if (chdir(directory_.c_str()) != 0) return;
    // A lazy unmount where something still holds the mount: the loop
    // device is let go all the same.
    if (!at_.empty() && !Shell("umount " + at_)) Shell("umount -l " + at_);
    if (!device_.empty()) Shell("losetup -d " + device_);
    at_.clear();
    device_.clear();
  }

 private:
  std::string directory_;
  std::string device_;
  std::string at_;
};

// The bytes of received file i: a few KiB, different for each.
std::string FileBytes(int i) {
  std::mt19937 random(static_cast<unsigned>(i));
  std::string bytes(1024 + (i % 7) * 3000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

std::string FileName(int i) {
  char name[13];
  std::snprintf(name, sizeof name, "F%04d.ZIP", i);
  return name;
}

// Tickets and their files written as a mailer writes them: the files'
// bytes without a sync.
// Puts a file's or a directory's own bytes and entries on the disk.
void SyncPath(const std::string& path, int flags) {
  const int descriptor = open(path.c_str(), flags);
  ASSERT_GE(descriptor, 0) << path;
  EXPECT_EQ(fsync(descriptor), 0) << path;
  close(descriptor);
}

void WriteInbound(const TempTree& tree) {
  for (int i = 0; i < kTickets; ++i) {
    const std::string bytes = FileBytes(i);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", Crc32Of(bytes));
    std::ofstream(tree.Path("IN/" + FileName(i)), std::ios::binary) << bytes;
    char ticket[16];
    std::snprintf(ticket, sizeof ticket, "T%04d.TIC", i);
    std::ofstream(tree.Path(std::string("IN/") + ticket), std::ios::binary)
        << "Area UTILS\r\nFile " << FileName(i) << "\r\nDesc file " << i
        << "\r\nSize " << bytes.size() << "\r\nCrc " << crc << "\r\n";
  }
  // The tickets are on the disk, as a mailer that syncs its tickets leaves
  // them, and their files' bytes are not: a ticket the cut copy lacks was
  // deleted by the run, and a file the run placed before its bytes were on
  // the disk shows short or empty.
  for (int i = 0; i < kTickets; ++i) {
    char ticket[16];
    std::snprintf(ticket, sizeof ticket, "IN/T%04d.TIC", i);
    SyncPath(tree.Path(ticket), O_RDONLY);
  }
  SyncPath(tree.Path("IN"), O_RDONLY | O_DIRECTORY);
}

// Every received file waits with its ticket or is whole in its area, listed
// and announced once. After a run that ended, everything the mailer wrote is
// on the disk (the run's last sync took it along), and every file is placed;
// a cut during the run may find none of the mailer's bytes there yet.
void ExpectNothingLost(const TempTree& tree, bool afterTheRun) {
  const std::string listing = tree.Exists("FILES/UTIL/UTILS.bbs")
                                  ? tree.Read("FILES/UTIL/UTILS.bbs")
                                  : "";
  const std::string packet =
      tree.Exists("QWK/MYBBS.rep") ? tree.Read("QWK/MYBBS.rep") : "";
  const std::vector<std::string> announced = AnnouncedFiles(packet);
  int placed = 0;
  for (int i = 0; i < kTickets; ++i) {
    const std::string name = FileName(i);
    SCOPED_TRACE(name);
    char ticket[16];
    std::snprintf(ticket, sizeof ticket, "IN/T%04d.TIC", i);
    const bool waiting = tree.Exists(ticket);
    std::size_t lines = 0;
    for (std::size_t at = listing.find(name); at != std::string::npos;
         at = listing.find(name, at + 1)) {
      ++lines;
    }
    const auto times = std::count(announced.begin(), announced.end(), name);
    if (waiting) {
      // What the mailer wrote without a sync may be short after a cut.
      if (tree.Exists("IN/" + name)) {
        EXPECT_TRUE(FileBytes(i).starts_with(tree.Read("IN/" + name)));
      }
      EXPECT_FALSE(tree.Exists("FILES/UTIL/" + name));
      EXPECT_EQ(lines, 0u);
      continue;
    }
    ++placed;
    EXPECT_EQ(tree.Read("FILES/UTIL/" + name), FileBytes(i));
    EXPECT_FALSE(tree.Exists("IN/" + name));
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(times, 1);
  }
  if (afterTheRun) {
    EXPECT_EQ(placed, kTickets);
  }
}

// A file system to cut the power under: the program that makes it and the
// size of its image (XFS takes no image under 300 MB).
struct FileSystemKind {
  const char* mkfs;  // with its options to make it quietly over any old one
  const char* size;
};

void CutThePowerOn(const FileSystemKind& kind) {
  if (geteuid() != 0) GTEST_SKIP() << "loop devices need root";
  const std::string program(kind.mkfs, std::string_view(kind.mkfs).find(' '));
  if (!Shell("command -v " + program + " && command -v losetup")) {
    GTEST_SKIP() << program << " or losetup is missing";
  }
  // The test ends where it began, whatever the tree entered.
  struct BackAtEnd {
    fs::path where = fs::current_path();
    ~BackAtEnd() {
      std::error_code ignored;
      fs::current_path(where, ignored);
    }
  } backAtEnd;
  char pattern[] = "/tmp/ferrow-powercut-XXXXXX";
  const char* made = mkdtemp(pattern);
  ASSERT_NE(made, nullptr);
  const std::string directory = made;
  // The images go however the test ends; the mounts go first (below).
  struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removedAtEnd{directory};
  const std::string image = directory + "/disk.img";
  const std::string mount = directory + "/mnt";
  fs::create_directory(mount);
  ASSERT_TRUE(Shell(std::string("truncate -s ") + kind.size + " " + image));
  ASSERT_TRUE(Shell(std::string(kind.mkfs) + " " + image));
  std::vector<std::string> cuts;
  {
    LoopMount original(directory);
    if (!original.Mount(image, mount)) {
      GTEST_SKIP() << "loop devices cannot be used here";
    }
    setenv("TMPDIR", mount.c_str(), 1);
    const fs::path outside = fs::current_path();
    std::optional<TempTree> tree(std::in_place);
    unsetenv("TMPDIR");
    WriteStandardSetup(*tree, WriteKeepingPacker(*tree));
    tree->MakeDirectory("QWK");
    // The test stands outside the mount, so that each unmount finds it
    // free; the tree is reached by its paths.
    fs::current_path(outside);
    // The set-up is on the disk before the run, as a BBS's is.
    ASSERT_TRUE(Shell("sync -f " + mount));
    WriteInbound(*tree);
    std::mt19937 random(std::random_device{}());
    {
      BackgroundRun run(*tree);
      std::this_thread::sleep_for(std::chrono::milliseconds(
          std::uniform_int_distribution<int>(0, 300)(random)));
      cuts.push_back(directory + "/during.img");
      ASSERT_TRUE(Shell("cp --sparse=always " + image + " " + cuts.back()));
      ASSERT_FALSE(run.WaitKilled());
      ASSERT_EQ(run.status(), 0);
    }
    for (const char* when : {"0", "0.5"}) {
      Shell(std::string("sleep ") + when);
      cuts.push_back(directory + "/after-" + when + ".img");
      ASSERT_TRUE(Shell("cp --sparse=always " + image + " " + cuts.back()));
    }
    original.Unmount();
    // Each copy is mounted where the image was, so the tree's paths name
    // the copy's files.
    for (const std::string& cut : cuts) {
      SCOPED_TRACE(cut);
      LoopMount copy(directory);
      ASSERT_TRUE(copy.Mount(cut, mount));
      FerrowOptions options;
      options.timeLimit = 60;
      const FerrowResult r = RunFerrow(*tree, options);
      EXPECT_EQ(r.status, 0) << r.err;
      ExpectNothingLost(*tree, cut != cuts.front());
      copy.Unmount();
    }
    tree.reset();
  }
}

TEST(PowerCut, OnExt4EveryFileWaitsOrIsPlacedWholeListedAndAnnouncedOnce) {
  CutThePowerOn({"mkfs.ext4 -q -F", "64M"});
}

TEST(PowerCut, OnXfsEveryFileWaitsOrIsPlacedWholeListedAndAnnouncedOnce) {
  CutThePowerOn({"mkfs.xfs -q -f", "320M"});
}

TEST(PowerCut, OnBtrfsEveryFileWaitsOrIsPlacedWholeListedAndAnnouncedOnce) {
  CutThePowerOn({"mkfs.btrfs -q -f", "128M"});
}

}  // namespace
}  // namespace ferrow
