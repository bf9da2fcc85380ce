#include "testing/directory_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/drive_mapping.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

// Every name a search gives, up to the empty text.
NameList AllMatches(Files& files, std::string_view pattern) {
  DirectorySearch search(files);
  NameList names;
  for (std::string name = search.FirstMatch(pattern); !name.empty();
       name = search.NextMatch()) {
    names.push_back(name);
    if (names.size() > 100) break;
  }
  return names;
}

class DirectorySearchTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.TIC", "A.tic", "Z.TIC", "\x82x.tic",
                             "c.tic.bak", "tic", ".hidden.tic", "a.TIX"}) {
      tree_.Write(std::string("In/") + name, "t");
    }
    tree_.MakeDirectory("In/D.TIC");
    tree_.MakeDirectory("Out");
  }
  TempTree tree_;
  Files& files_ = tree_.files();
  DirectorySearch search_{files_};
};

TEST_F(DirectorySearchTest, GivesPlainFilesInByteOrder) {
  struct Case {
    const char* name;
    const char* pattern;
    NameList expected;
  };
  const Case cases[] = {
      {"extension pattern with fill blanks",
       "IN\\*.tic       ",
       {"A.tic", "Z.TIC", "b.TIC", "\x82x.tic"}},
      {"every file",
       "in\\*.*",
       {"A.tic", "Z.TIC", "a.TIX", "b.TIC", "c.tic.bak", "tic", "\x82x.tic"}},
      {"a directory with a final separator",
       "C:\\IN\\",
       {"A.tic", "Z.TIC", "a.TIX", "b.TIC", "c.tic.bak", "tic", "\x82x.tic"}},
      {"question mark", "in\\?.ti?", {"A.tic", "Z.TIC", "a.TIX", "b.TIC"}},
      {"bare names", "in\\*", {"tic"}},
      {"one name in another case", "in\\a.TIC", {"A.tic"}},
      {"no match", "in\\*.zip", {}},
      {"a directory never matches", "in\\d.tic", {}},
      {"missing directory", "nope\\*.tic", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AllMatches(files_, c.pattern), c.expected);
  }
}

TEST_F(DirectorySearchTest, SearchesTheCurrentDirectory) {
  tree_.Enter("In");
  EXPECT_EQ(search_.FirstMatch("*.tix"), "a.TIX");
  EXPECT_EQ(search_.NextMatch(), "");
}

TEST_F(DirectorySearchTest, NextMatchWithoutARunningSearchRaises5) {
  EXPECT_EQ(search_.FirstMatch("nope\\*.tic"), "");
  EXPECT_EQ(RaisedNumber([&] { search_.NextMatch(); }), 5);

  EXPECT_EQ(search_.FirstMatch("in\\*.tix"), "a.TIX");
  EXPECT_EQ(search_.NextMatch(), "");
  EXPECT_EQ(RaisedNumber([&] { search_.NextMatch(); }), 5);
}

TEST_F(DirectorySearchTest, FirstMatchStartsAfresh) {
  EXPECT_EQ(search_.FirstMatch("in\\*.tic"), "A.tic");
  EXPECT_EQ(search_.NextMatch(), "Z.TIC");
  EXPECT_EQ(search_.FirstMatch("in\\*.tic"), "A.tic");
  EXPECT_EQ(search_.FirstMatch("in\\*.tix"), "a.TIX");
  EXPECT_EQ(search_.NextMatch(), "");
}

TEST_F(DirectorySearchTest, OtherFileOperationsDoNotDisturbASearch) {
  EXPECT_EQ(search_.FirstMatch("in\\*.tic"), "A.tic");
  files_.RenameFile("in\\A.tic", "out\\A.tic");
  tree_.Write("In/0.tic", "new");
  EXPECT_EQ(search_.NextMatch(), "Z.TIC");
  EXPECT_EQ(search_.NextMatch(), "b.TIC");
}

TEST_F(DirectorySearchTest, BrokenPatternsRaiseAndKeepTheSearch) {
  EXPECT_EQ(search_.FirstMatch("in\\*.tic"), "A.tic");
  EXPECT_EQ(RaisedNumber([&] { search_.FirstMatch("in\\a|b"); }), 64);
  EXPECT_EQ(RaisedNumber([&] { search_.FirstMatch("*\\*.tic"); }), 64);
  EXPECT_EQ(RaisedNumber([&] { search_.FirstMatch("Q:*.tic"); }), 68);
  EXPECT_EQ(search_.NextMatch(), "Z.TIC");
}

// A drive's root is a host directory searched like any other; a drive whose
// host directory is missing has nothing to give.
TEST_F(DirectorySearchTest, SearchesTheHostDirectoryOfADrive) {
  DriveMapping d('D', tree_.Path("In"));
  DriveMapping e('E', tree_.Path("Nope"));
  ASSERT_TRUE(files_.MapDrives());
  EXPECT_EQ(AllMatches(files_, "D:*.tix"), NameList{"a.TIX"});
  EXPECT_EQ(AllMatches(files_, "E:*.*"), NameList{});
}

}  // namespace
}  // namespace ferrow
