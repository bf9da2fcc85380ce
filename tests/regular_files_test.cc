// End-to-end runs where the inbound directory holds entries that are no
// regular files: a received file that is a link, a directory or a pipe sets
// its ticket aside, and a ticket that is a link is no ticket at all. Nothing
// a link leads to is ever published or touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/named_pipe.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// True when anything, a dangling link included, has the path.
bool EntryExists(const std::string& path) {
  return fs::exists(fs::symlink_status(path));
}

TEST(ReceivedEntry, OnlyARegularFileIsPlaced) {
  struct Case {
    const char* name;
    // Makes the entry the ticket's FOO.ZIP finds in C:\IN.
    std::function<void(const TempTree&)> make;
    std::string kind;  // what the standard error calls it; empty: placed
  };
  const Case cases[] = {
      {"regular file",
       [](const TempTree& tree) { tree.Write("IN/FOO.ZIP", "foo"); }, ""},
      {"link to a file beside it",
       [](const TempTree& tree) {
         tree.Write("IN/REAL.DAT", "foo");
         fs::create_symlink("REAL.DAT", tree.Path("IN/FOO.ZIP"));
       },
       "a symbolic link"},
      {"link to a file elsewhere",
       [](const TempTree& tree) {
         tree.Write("SECRET/shadow", "foo");
         fs::create_symlink(tree.Path("SECRET/shadow"),
                            tree.Path("IN/FOO.ZIP"));
       },
       "a symbolic link"},
      {"link in another case",
       [](const TempTree& tree) {
         tree.Write("IN/REAL.DAT", "foo");
         fs::create_symlink("REAL.DAT", tree.Path("IN/foo.zip"));
       },
       "a symbolic link"},
      {"dangling link",
       [](const TempTree& tree) {
         fs::create_symlink("NOWHERE", tree.Path("IN/FOO.ZIP"));
       },
       "a symbolic link"},
      {"directory",
       [](const TempTree& tree) { tree.Write("IN/FOO.ZIP/inside", "foo"); },
       "a directory"},
      {"link to a directory",
       [](const TempTree& tree) {
         tree.Write("IN/REAL/inside", "foo");
         fs::create_directory_symlink("REAL", tree.Path("IN/FOO.ZIP"));
       },
       "a symbolic link"},
      // Read for its CRC, a pipe would hold the run up for good.
      {"named pipe",
       [](const TempTree& tree) { MakeNamedPipe(tree.Path("IN/FOO.ZIP")); },
       "neither a file nor a directory"},
  };
  // Size and CRC-32 of "foo": a link to such a file meets them.
  const std::string ticket =
      "Area UTILS\r\nFile FOO.ZIP\r\nDesc desc\r\nSize 3\r\nCrc 8C736521\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/A.TIC", ticket);
    c.make(tree);
    // What the inbound directory holds, before the run.
    std::vector<std::pair<std::string, fs::file_type>> before;
    for (const auto& entry : fs::directory_iterator(tree.Path("IN"))) {
      if (entry.path().filename() == "A.TIC") continue;
      before.emplace_back(entry.path().filename().string(),
                          entry.symlink_status().type());
    }
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(tree.Exists("IN/A.TIC"));
    if (c.kind.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
      continue;
    }
    EXPECT_EQ(r.err,
              "ferrow: set aside C:\\IN\\A.TIC as A.bad: not a regular file "
              "(FOO.ZIP is " +
                  c.kind + ")\n");
    EXPECT_EQ(tree.Read("IN/A.bad"), ticket);
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine("UTILS", "FOO.ZIP", "desc") +
                  NoteLine("FOO.ZIP", ": Not a regular file") + kLogRule);
    // Every entry stays where it was, as what it was; nothing reaches the
    // area or its listing.
    for (const auto& [name, type] : before) {
      EXPECT_EQ(fs::symlink_status(tree.Path("IN/" + name)).type(), type)
          << name;
    }
    EXPECT_FALSE(EntryExists(tree.Path("FILES/UTIL/FOO.ZIP")));
    EXPECT_FALSE(EntryExists(tree.Path("FILES/UTIL/foo.zip")));
    EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
    EXPECT_EQ(tree.Read("FERROW/runlater.txt"), "");
  }
}

TEST(TicketEntry, ALinkIsNoTicketAndIsLeftAsItIs) {
  struct Case {
    const char* name;
    // Makes C:\IN\LINK.TIC a link.
    std::function<void(const TempTree&)> make;
    std::string target;  // where the link leads
  };
  const Case cases[] = {
      {"link to a ticket elsewhere",
       [](const TempTree& tree) {
         tree.Write("ELSEWHERE/REAL.TIC",
                    "Area UTILS\r\nFile BAR.ZIP\r\nDesc linked\r\n");
       },
       "../ELSEWHERE/REAL.TIC"},
      {"link to the ticket beside it", nullptr, "A.TIC"},
      {"dangling link", nullptr, "GONE.TIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    WriteTicket(tree, "A.TIC", "UTILS", "FOO.ZIP", "real");
    tree.Write("IN/FOO.ZIP", "foo");
    tree.Write("IN/BAR.ZIP", "bar");
    if (c.make) c.make(tree);
    fs::create_symlink(c.target, tree.Path("IN/LINK.TIC"));
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Only the real ticket was read and placed.
    EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
              kLogStart + LogLine("UTILS", "FOO.ZIP", "real") + kLogRule);
    EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
    EXPECT_TRUE(fs::is_symlink(tree.Path("IN/LINK.TIC")));
    EXPECT_EQ(fs::read_symlink(tree.Path("IN/LINK.TIC")), c.target);
    EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar");
    EXPECT_FALSE(EntryExists(tree.Path("IN/LINK.bad")));
  }
  // Links alone: nothing to do, and the linked ticket is not touched.
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("ELSEWHERE/REAL.TIC", "Area UTILS\r\nFile BAR.ZIP\r\n");
  tree.Write("IN/BAR.ZIP", "bar");
  fs::create_symlink("../ELSEWHERE/REAL.TIC", tree.Path("IN/LINK.TIC"));
  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"), kLogStart);
  EXPECT_EQ(tree.Read("ELSEWHERE/REAL.TIC"), "Area UTILS\r\nFile BAR.ZIP\r\n");
  EXPECT_TRUE(fs::is_symlink(tree.Path("IN/LINK.TIC")));
  EXPECT_EQ(tree.Read("IN/BAR.ZIP"), "bar");
}

}  // namespace
}  // namespace ferrow
