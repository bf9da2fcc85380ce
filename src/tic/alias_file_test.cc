/*
 * Runs AliasFile on a real ferrow.lfn in a temporary tree and checks both sides of it: what the
 * lookups answer from memory and the exact bytes on disk. Each test calls Start before it looks up
 * or adds an alias, since Start reads the old lines and sets the name that Add opens. The file
 * system under the channels can be told to refuse bytes, which plays a full disk.
 */
#include "tic/alias_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

const std::string kArea = "C:\\FILES\\UTIL\\UTILS.bbs";
const std::string kLine =
    kArea + "\tLONGFI~1.ZIP\tLongFileName-Tools-1.2.zip\r\n";

// The aliases in the tree's root, the start directory, on a file system
// that fails what a test asks it to.
struct AliasesInTree {
  // Members are built in the order declared, and from faulty on each takes the one above it, so
  // they must not be reordered. The drives are mapped once all of them stand.
  AliasesInTree() { files.MapDrives(); }
  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  Files files{faulty};
  Channels channels{files};
  AliasFile aliases{channels};
};

TEST(AliasFile, AnAliasAddedIsWrittenAtOnceAndReadByTheNextRun) {
  {
    AliasesInTree t;
    t.aliases.Start();
    EXPECT_FALSE(t.tree.Exists("ferrow.lfn")) << "no file before an alias";
    t.aliases.Add(kArea, "LONGFI~1.ZIP", "LongFileName-Tools-1.2.zip");
    // Read while the channel is still open: neither Close nor a destructor has run to flush the
    // line.
    EXPECT_EQ(t.tree.Read("ferrow.lfn"), kLine) << "written through";
    EXPECT_EQ(*t.aliases.AliasOf(kArea, "longfilename-tools-1.2.ZIP"),
              "LONGFI~1.ZIP");
  }
  // The second run has a tree of its own, so the line the first run was shown to write is put
  // there by hand.
  AliasesInTree next;
  next.tree.Write("ferrow.lfn", kLine);
  next.aliases.Start();
  struct Case {
    const char* name;
    std::string area, longName;
    const char* alias;  // null: none
  };
  const Case cases[] = {
      {"the long name", kArea, "LongFileName-Tools-1.2.zip", "LONGFI~1.ZIP"},
      {"in other cases", "c:\\files\\util\\utils.BBS",
       "LONGFILENAME-TOOLS-1.2.ZIP", "LONGFI~1.ZIP"},
      {"another area", "C:\\FILES\\GAMES\\GAMES.bbs",
       "LongFileName-Tools-1.2.zip", nullptr},
      {"another long name", kArea, "LongFileName-Tools-1.3.zip", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string* alias = next.aliases.AliasOf(c.area, c.longName);
    if (c.alias == nullptr) {
      EXPECT_EQ(alias, nullptr);
    } else {
      ASSERT_NE(alias, nullptr);
      EXPECT_EQ(*alias, c.alias);
    }
  }
  ASSERT_NE(next.aliases.LongNameOf(kArea, "longfi~1.zip"), nullptr);
  EXPECT_EQ(*next.aliases.LongNameOf(kArea, "longfi~1.zip"),
            "LongFileName-Tools-1.2.zip");
  EXPECT_EQ(next.aliases.LongNameOf(kArea, "LONGFI~2.ZIP"), nullptr);
}

TEST(AliasFile, ReadsEveryCompleteLineAndCutsOffACutOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string kept;   // the long name of LONGFI~1.ZIP; empty: none
    std::string after;  // the file once LONGFI~2.ZIP is added
  };
  const std::string added = kArea + "\tLONGFI~2.ZIP\tLongFileName-B.zip\r\n";
  // In the case of the cut line, kLine is 65 bytes and the tail 32. The scan stops at 65, short of
  // the 97 read, so the file is cut back to 65. The tab in the area leaves a line that splits at
  // its last two tabs, but under an area other than kArea.
  const Case cases[] = {
      {"a line", kLine, "LongFileName-Tools-1.2.zip", kLine + added},
      {"an LF line a sysop wrote",
       kArea + "\tLONGFI~1.ZIP\tLong name, edited.zip\n",
       "Long name, edited.zip",
       kArea + "\tLONGFI~1.ZIP\tLong name, edited.zip\n" + added},
      {"a tab in the area", "C:\\A\tB.bbs\tLONGFI~1.ZIP\tLong.name.zip\r\n", "",
       "C:\\A\tB.bbs\tLONGFI~1.ZIP\tLong.name.zip\r\n" + added},
      {"a line without two tabs passed over",
       "LONGFI~1.ZIP\tLong.name.zip\r\n" + kLine, "LongFileName-Tools-1.2.zip",
       "LONGFI~1.ZIP\tLong.name.zip\r\n" + kLine + added},
      {"a last line a kill cut", kLine + kArea + "\tLONGFI~3",
       "LongFileName-Tools-1.2.zip", kLine + added},
      {"a DOS editor's end-of-text mark",
       kLine + "\x1A" + kArea + "\tLONGFI~3\tAfter-the-mark.zip\r\n",
       "LongFileName-Tools-1.2.zip", kLine + added},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AliasesInTree t;
    t.tree.Write("ferrow.lfn", c.bytes);
    t.aliases.Start();
    const std::string* longName = t.aliases.LongNameOf(kArea, "LONGFI~1.ZIP");
    EXPECT_EQ(longName == nullptr ? "" : *longName, c.kept);
    EXPECT_EQ(t.aliases.LongNameOf(kArea, "LONGFI~3"), nullptr);
    // Start only notes where the complete lines end; the file is cut when this first Add opens it.
    t.aliases.Add(kArea, "LONGFI~2.ZIP", "LongFileName-B.zip");
    EXPECT_EQ(t.tree.Read("ferrow.lfn"), c.after);
  }
}

TEST(AliasFile, ALineTheDiskDoesNotTakeWholeIsTakenBackAndNotKept) {
  AliasesInTree t;
  t.aliases.Start();
  t.aliases.Add(kArea, "LONGFI~1.ZIP", "LongFileName-Tools-1.2.zip");
  // Set after the first line is in, so that only the second Add fails.
  t.faulty.LimitRoom("ferrow.lfn", 10, ENOSPC);
  try {
    t.aliases.Add(kArea, "LONGFI~2.ZIP", "LongFileName-B.zip");
    ADD_FAILURE() << "no error raised";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
  }
  EXPECT_EQ(t.tree.Read("ferrow.lfn"), kLine);
  // Add keeps an alias only after its line is written through, so the error leaves the maps
  // untouched.
  EXPECT_EQ(t.aliases.LongNameOf(kArea, "LONGFI~2.ZIP"), nullptr);
}

}  // namespace
}  // namespace ferrow
