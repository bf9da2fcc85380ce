#include "channels/kept_listings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "os/file_system.h"
#include "platform/files.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// The real file system, counting how often each file was opened and which
// files are open still.
class OpenTrackingFileSystem : public PosixFileSystem {
 public:
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override {
    const int error =
        PosixFileSystem::OpenAt(directory, name, mode, descriptor);
    if (error == 0 && mode != OpenMode::kDirectory) {
      ++opens[name];
      openFiles.insert(descriptor);
    }
    return error;
  }
  int Close(int descriptor) override {
    openFiles.erase(descriptor);
    return PosixFileSystem::Close(descriptor);
  }

  std::map<std::string, int> opens;
  std::set<int> openFiles;
};

// Area listings written line by line on channel 2, each line opening and
// closing the channel, as the run writes one line per routed file.
struct ListingTree {
  ListingTree() { EXPECT_TRUE(files.MapDrives()); }

  void WriteLine(const std::string& listing, const std::string& line) {
    SharedAppend& channel = kept.Open(listing);
    EXPECT_EQ(channel.column(), 0);
    channel.Write(line);
    channel.EndLine();
    kept.Close();
  }

  TempTree tree;
  OpenTrackingFileSystem system;
  Files files{system};
  Channels channels{files};
  KeptListings kept{channels};
};

// A listing closed on channel 2 stays open underneath; the lines must still
// land where closing and opening afresh would put them, and be in the file
// as soon as the channel is closed.
TEST(KeptListing, LinesFollowTheOldBytesAndReachTheFileAtEachClose) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no listing yet
    std::string start;   // what the first line follows
  };
  const Case cases[] = {
      {"missing listing is created", nullptr, ""},
      {"old lines are kept", "FOO.ZIP  old\r\n", "FOO.ZIP  old\r\n"},
      {"end mark at the end is overwritten once", "FOO.ZIP  old\r\n\x1A",
       "FOO.ZIP  old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    if (c.before != nullptr) listings.tree.Write("UTILS.BBS", c.before);
    std::string expected = c.start;
    for (const char* line : {"one", "two", "three"}) {
      listings.WriteLine("UTILS.BBS", line);
      expected += std::string(line) + "\r\n";
      EXPECT_EQ(listings.tree.Read("UTILS.BBS"), expected);
    }
    // Lines of another listing in between leave it as it is.
    listings.WriteLine("GAMES.BBS", "game");
    listings.WriteLine("UTILS.BBS", "four");
    expected += "four\r\n";
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), expected);
    EXPECT_EQ(listings.tree.Read("GAMES.BBS"), "game\r\n");
    // Kept open, each listing was opened only once.
    EXPECT_EQ(listings.system.opens["UTILS.BBS"], 1);
    EXPECT_EQ(listings.system.opens["GAMES.BBS"], 1);
  }
}

// A fresh open writes at the first Ctrl-Z among the file's last 128 bytes, or
// at its end. When the first line overwrote the mark without reaching the
// end, or wrote a mark itself, the second line goes where that rule finds the
// place anew in the file as the first line left it.
TEST(KeptListing, SecondLineGoesWhereAFreshOpenWouldPutIt) {
  const std::string x40(40, 'x');
  const std::string y40(40, 'y');
  struct Case {
    const char* name;
    std::string before;
    std::string first;  // the first line, without its CR LF
    std::string after;  // after the second line, "second"
  };
  const Case cases[] = {
      // "first\r\n" covers offsets 4 to 10 of 85; 74 x remain after it.
      {"short of the end, no mark left: at the end", "HEAD\x1A" + x40 + x40,
       "first", "HEADfirst\r\n" + std::string(74, 'x') + "second\r\n"},
      // The mark at offset 45 is left; "second\r\n" covers 45 to 52 of 86.
      {"short of the end, a later mark: over it",
       "HEAD\x1A" + x40 + "\x1A" + y40, "first",
       "HEADfirst\r\n" + std::string(34, 'x') + "second\r\n" +
           std::string(33, 'y')},
      // The first line brings its own mark, at offset 7 of 85.
      {"short of the end, a mark the first line wrote: over it",
       "HEAD\x1A" + x40 + x40, "one\x1A",
       "HEADonesecond\r\n" + std::string(70, 'x')},
      // "one\x1A\r\n" runs past the old end, to 10 bytes.
      {"past the end, a mark the first line wrote: over it", "HEAD\x1Axy",
       "one\x1A", "HEADonesecond\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    listings.tree.Write("UTILS.BBS", c.before);
    listings.WriteLine("UTILS.BBS", c.first);
    listings.WriteLine("UTILS.BBS", "second");
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after);
    EXPECT_EQ(listings.system.opens["UTILS.BBS"], 1);
  }
}

// Another program may write the listing between two lines of a run.
TEST(KeptListing, LineAfterAnotherProgramsChangeGoesWhereAFreshOpenWould) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> change;
    std::string after;  // after "one" and then "two"
  };
  const Case cases[] = {
      {"lines appended",
       [](const TempTree& tree) {
         std::ofstream(tree.Path("UTILS.BBS"), std::ios::binary | std::ios::app)
             << "other\r\n";
       },
       "old\r\none\r\nother\r\ntwo\r\n"},
      {"rewritten longer, ending in a mark",
       [](const TempTree& tree) {
         tree.Write("UTILS.BBS", "old\r\none\r\nother\r\n\x1A");
       },
       "old\r\none\r\nother\r\ntwo\r\n"},
      {"rewritten shorter",
       [](const TempTree& tree) { tree.Write("UTILS.BBS", "new\r\n"); },
       "new\r\ntwo\r\n"},
      {"deleted: made anew",
       [](const TempTree& tree) {
         EXPECT_EQ(std::remove(tree.Path("UTILS.BBS").c_str()), 0);
       },
       "two\r\n"},
      {"rewritten in place at the same length, ending in a mark",
       [](const TempTree& tree) {
         tree.Write("UTILS.BBS", "old\r\none\r\x1A");
         // Changed after the channel's own write, beyond its clock tick.
         const std::filesystem::path path = tree.Path("UTILS.BBS");
         std::filesystem::last_write_time(
             path,
             std::filesystem::last_write_time(path) + std::chrono::seconds(2));
       },
       "old\r\none\rtwo\r\n"},
      {"replaced by another file of the same length",
       [](const TempTree& tree) {
         EXPECT_EQ(std::remove(tree.Path("UTILS.BBS").c_str()), 0);
         tree.Write("UTILS.BBS", "OLD\r\nON\x1A\r\n");
       },
       "OLD\r\nONtwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    listings.tree.Write("UTILS.BBS", "old\r\n");
    listings.WriteLine("UTILS.BBS", "one");
    c.change(listings.tree);
    listings.WriteLine("UTILS.BBS", "two");
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after);
  }
}

// Another program may put a new listing in the old one's place (write a new
// file and rename it over the old one) between the run's look at the
// listing and its line: the line then went into the old file, and goes into
// the one standing there now, once.
TEST(KeptListing, ALineWrittenIntoAReplacedListingGoesIntoTheNewOneOnce) {
  struct Case {
    const char* name;
    const char* replacement;  // nullptr: the listing is not replaced
    bool named;               // what Confirm gives
    std::string after;
  };
  const Case cases[] = {
      {"not replaced", nullptr, true, "old\r\none\r\n"},
      {"replaced without the line", "NEW\r\n", false, "NEW\r\none\r\n"},
      {"replaced by a copy that has the line", "old\r\none\r\n", false,
       "old\r\none\r\n"},
      {"replaced by one that ends in a mark", "NEW\r\n\x1A", false,
       "NEW\r\none\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListingTree listings;
    listings.tree.Write("UTILS.BBS", "old\r\n");
    SharedAppend& channel = listings.kept.Open("UTILS.BBS");
    if (c.replacement != nullptr) {
      listings.tree.Write("NEW.TMP", c.replacement);
      ASSERT_EQ(std::rename(listings.tree.Path("NEW.TMP").c_str(),
                            listings.tree.Path("UTILS.BBS").c_str()),
                0);
    }
    channel.Write("one");
    channel.EndLine();
    channel.WriteOut();
    EXPECT_EQ(listings.kept.Confirm("one\r\n"), c.named);
    listings.kept.Close();
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after);
    // The next line goes into the listing as it stands.
    listings.WriteLine("UTILS.BBS", "two");
    EXPECT_EQ(listings.tree.Read("UTILS.BBS"), c.after + "two\r\n");
  }
}

TEST(KeptListing,
     CloseAllClosesTheListingChannelAndKeptListingsWithTheirBytes) {
  ListingTree listings;
  listings.tree.Write("UTILS.BBS", "old\r\n\x1A");
  listings.WriteLine("UTILS.BBS", "one");
  listings.WriteLine("GAMES.BBS", "game");
  // Left open on channel 2, with its line not yet written out.
  listings.kept.Open("UTILS.BBS").Write("two");
  listings.kept.CloseAll();
  EXPECT_FALSE(listings.channels.IsOpen(kListingChannel));
  EXPECT_EQ(listings.tree.Read("UTILS.BBS"), "old\r\none\r\ntwo");
  EXPECT_EQ(listings.tree.Read("GAMES.BBS"), "game\r\n");
  EXPECT_TRUE(listings.system.openFiles.empty());
  // Nothing is kept any more: the next line opens the listing afresh.
  listings.WriteLine("UTILS.BBS", "three");
  EXPECT_EQ(listings.system.opens["UTILS.BBS"], 2);
  EXPECT_EQ(listings.tree.Read("UTILS.BBS"), "old\r\none\r\ntwothree\r\n");
}

}  // namespace
}  // namespace ferrow
