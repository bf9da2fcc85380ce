// End-to-end runs with an entry planted at the name of one of the run's
// outputs by whoever writes the inbound directory: a link to a file the run
// must not touch, a link that leads nowhere, a named pipe. A file written
// whole replaces the entry and is never written through it; a file appended
// to stops the run before any ticket, naming the file and what it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "testing/ferrow_run.h"
#include "testing/named_pipe.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// Every output of the run lies in the inbound directory but the batch and
// the error log, which lie in the start directory; the built-in packer makes
// the packet.
const char kOutputsInInbound[] =
    "BULL=NEWS.TXT\r\n"
    "SCANLIST=C:\\IN\\SCAN.TXT\r\n"
    "QWKDIR=C:\\IN\\\r\n"
    "REPORT=C:\\IN\\TICKS.LOG\r\n"
    "PACKER=\r\n";

const char kSecret[] = "root only\n";

enum class Planted { kLink, kDanglingLink, kPipe };

// Plants the entry at the output's path; a link leads to ROOT/secret, which
// the link's case makes or leaves missing.
void Plant(const TempTree& tree, const std::string& output, Planted what) {
  const std::string at = tree.Path(output);
  switch (what) {
    case Planted::kLink:
      tree.Write("secret", kSecret);
      fs::create_symlink(tree.Path("secret"), at);
      break;
    case Planted::kDanglingLink:
      fs::create_symlink(tree.Path("secret"), at);
      break;
    case Planted::kPipe:
      MakeNamedPipe(at);
      break;
  }
}

// What the run makes of an entry planted at an output's name.
enum class Met {
  kReplaced,     // a file written whole takes its place
  kStopsTheRun,  // a file the run appends to: nothing can go on
  kStopsItsArea  // an area's listing: only the area's tickets wait
};

struct Output {
  const char* path;  // below the tree's root
  Met met;
};

const Output kOutputs[] = {
    {"IN/NEWS.TXT", Met::kReplaced},
    {"IN/SCAN.TXT", Met::kReplaced},
    {"FERROW/fermsg.bat", Met::kReplaced},
    {"IN/MYBBS.msg", Met::kReplaced},
    {"IN/MYBBS.rep", Met::kReplaced},
    {"IN/TICKS.LOG", Met::kStopsTheRun},
    {"FERROW/ferrow.err", Met::kStopsTheRun},
    {"FILES/UTIL/UTILS.bbs", Met::kStopsItsArea},
};

struct Kind {
  const char* name;
  Planted planted;
  const char* what;  // what the stopped run calls it
};

const Kind kKinds[] = {
    {"a link to a file", Planted::kLink, "a symbolic link"},
    {"a link that leads nowhere", Planted::kDanglingLink, "a symbolic link"},
    {"a named pipe", Planted::kPipe, "a named pipe"},
};

TEST(PlantedEntryRun, IsReplacedOrStopsTheRunAndIsNeverWrittenThrough) {
  for (const Output& output : kOutputs) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(output.path) + ", " + kind.name);
      TempTree tree;
      WriteStandardSetup(tree, kOutputsInInbound);
      WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
      tree.Write("IN/FOO.ZIP", "foo");
      Plant(tree, output.path, kind.planted);
      FerrowOptions options;
      options.timeLimit = 20;
      const auto started = std::chrono::steady_clock::now();
      const FerrowResult r = RunFerrow(tree, options);
      EXPECT_LT(std::chrono::steady_clock::now() - started,
                std::chrono::seconds(10));
      // Nothing was written or made through the link.
      if (kind.planted == Planted::kLink) {
        EXPECT_EQ(tree.Read("secret"), kSecret);
      } else {
        EXPECT_FALSE(tree.Exists("secret"));
      }
      const fs::file_status entry = fs::symlink_status(tree.Path(output.path));
      if (output.met == Met::kReplaced) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(tree.Exists("FILES/UTIL/FOO.ZIP"));
        // The message is packed and goes; every other output stands at its
        // name as a file of its own.
        if (std::string(output.path) == "IN/MYBBS.msg") {
          EXPECT_FALSE(fs::exists(entry));
        } else {
          EXPECT_TRUE(fs::is_regular_file(entry));
        }
      } else {
        // Stopped before any ticket, or the ticket's area stopped: the
        // ticket and its file wait.
        EXPECT_EQ(r.status, output.met == Met::kStopsTheRun ? 1 : 0);
        const std::string host = fs::path(tree.Path(output.path)).string();
        EXPECT_NE(r.err.find("(" + host + "): it is " + kind.what),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(tree.Exists("IN/A.TIC"));
        EXPECT_TRUE(tree.Exists("IN/FOO.ZIP"));
        EXPECT_EQ(fs::is_symlink(entry), kind.planted != Planted::kPipe);
      }
      // No hidden file is left behind.
      for (const char* directory : {"IN", "FERROW", "FILES/UTIL"}) {
        for (const std::string& name : tree.Entries(directory)) {
          EXPECT_FALSE(name.starts_with(".ferrow-"))
              << directory << "/" << name;
        }
      }
    }
  }
}

// A file of another link, which the planter could read from elsewhere, is
// no file the run appends to either.
TEST(PlantedEntryRun, AnAppendedFileOfTwoLinksStopsTheRun) {
  TempTree tree;
  WriteStandardSetup(tree, kOutputsInInbound);
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  tree.Write("IN/FOO.ZIP", "foo");
  tree.Write("IN/TICKS.LOG", "old\r\n");
  fs::create_hard_link(tree.Path("IN/TICKS.LOG"), tree.Path("IN/copy"));
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("it is a file of 2 links"), std::string::npos) << r.err;
  EXPECT_EQ(tree.Read("IN/copy"), "old\r\n");
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
}

// A listing that is a link, met when a file sent again replaces the old
// one of its name and the listing is rewritten: the rewrite never reads
// through the link, so nothing of the linked file reaches the listing.
TEST(PlantedEntryRun, AListingLinkIsNeverReadForARewrite) {
  TempTree tree;
  WriteStandardSetup(tree, kOutputsInInbound);
  tree.Write("IN/A.TIC",
             "Area UTILS\r\nFile FOO.ZIP\r\nDesc Foo utility\r\n"
             "Replaces FOO.ZIP\r\n");
  tree.Write("IN/FOO.ZIP", "new foo");
  tree.Write("FILES/UTIL/FOO.ZIP", "old foo");
  tree.Write("secret", "root only\r\nFOO.ZIP      old\r\n");
  fs::create_symlink(tree.Path("secret"), tree.Path("FILES/UTIL/UTILS.bbs"));
  const FerrowResult r = RunFerrow(tree);
  // The area's listing is not a file of its own: the area's ticket waits.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("ferrow: area UTILS is not usable: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("it is a symbolic link"), std::string::npos) << r.err;
  EXPECT_EQ(tree.Read("secret"), "root only\r\nFOO.ZIP      old\r\n");
  EXPECT_TRUE(fs::is_symlink(tree.Path("FILES/UTIL/UTILS.bbs")));
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "old foo");
  EXPECT_TRUE(tree.Exists("IN/A.TIC"));
  for (const std::string& name : tree.Entries("FILES/UTIL")) {
    EXPECT_FALSE(name.starts_with(".ferrow-")) << name << " left behind";
  }
}

// The mailer's file, placed by a run as root, belongs to the area: its owner
// and group are the area directory's, and others may no longer write it.
TEST(PlacedFileRun, TakesTheAreaDirectorysOwnerAndLosesOthersWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "only a run as root may give files away";
  TempTree tree;
  WriteStandardSetup(tree);
  WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "Foo utility");
  tree.Write("IN/FOO.ZIP", "foo");
  ASSERT_EQ(chmod(tree.Path("IN/FOO.ZIP").c_str(), 0666), 0);
  // The mailer's user and the BBS's user: two owners that are not root.
  ASSERT_EQ(chown(tree.Path("IN/FOO.ZIP").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(tree.Path("FILES/UTIL").c_str(), 4321, 4322), 0);
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat placed;
  ASSERT_EQ(stat(tree.Path("FILES/UTIL/FOO.ZIP").c_str(), &placed), 0);
  EXPECT_EQ(placed.st_uid, 4321u);
  EXPECT_EQ(placed.st_gid, 4322u);
  EXPECT_EQ(placed.st_mode & 07777, 0664u);
}

}  // namespace
}  // namespace ferrow
