#include "platform/names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <random>
#include <string>

#include "platform/drives.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// A tree with entries of mixed case; the run stands in Fido\Inbound.
class ResolveNameTest : public testing::Test {
 protected:
  void SetUp() override {
    tree_.Write("Fido/Inbound/ABC.TIC", "t");
    tree_.Write("Mixed/Readme.TXT", "1");
    tree_.Write("Mixed/README.TXT", "2");
    tree_.Write("My Files/a b.txt", "x");
    tree_.MakeDirectory("Logs");
    tree_.MakeDirectory("Qwk");
    tree_.Enter("Fido/Inbound");
  }

  TempTree tree_;
};

TEST_F(ResolveNameTest, CompletesNames) {
  struct Case {
    const char* name;
    std::string input;
    std::string hostPath;  // below the tree's root
    bool exists;
  };
  const Case cases[] = {
      {"case folded in every component", "\\FIDO\\INBOUND\\abc.tic",
       "Fido/Inbound/ABC.TIC", true},
      {"relative to the current directory", "abc.TIC", "Fido/Inbound/ABC.TIC",
       true},
      {"slash separates too", "c:/fido/inbound/abc.tic", "Fido/Inbound/ABC.TIC",
       true},
      {"a missing final part keeps its spelling", "..\\inbound\\New.Txt",
       "Fido/Inbound/New.Txt", false},
      {"exact spelling wins over a folded twin", "\\mixed\\Readme.TXT",
       "Mixed/Readme.TXT", true},
      {"first in byte order among folded twins", "\\mixed\\readme.txt",
       "Mixed/README.TXT", true},
      {"blanks at the end dropped", "C:\\LOGS\\TICKS.LOG             ",
       "Logs/TICKS.LOG", false},
      {"blanks before the extension's dot dropped", "C:\\QWK\\MYBBS   .msg",
       "Qwk/MYBBS.msg", false},
      {"blanks at the end of a directory dropped", "\\Fido   \\Inbound\\x",
       "Fido/Inbound/x", false},
      {"inner blanks stay", "\\my files\\A B.TXT", "My Files/a b.txt", true},
      {"leading blanks stay", "\\  lead.txt", "  lead.txt", false},
      {". and .. resolved", "\\Fido\\.\\Inbound\\..\\Inbound\\abc.tic",
       "Fido/Inbound/ABC.TIC", true},
      {".. never climbs above the root", "..\\..\\..\\..\\mixed\\README.TXT",
       "Mixed/README.TXT", true},
      {"a name ending in .. names that directory", "..", "Fido", true},
      {"doubled separators count once", "\\\\Fido\\\\Inbound\\abc.tic",
       "Fido/Inbound/ABC.TIC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolvedName resolved = ResolveName(c.input, NameUse::kFile);
    EXPECT_EQ(resolved.drive, 'C');
    EXPECT_EQ(resolved.hostPath, tree_.Path(c.hostPath));
    EXPECT_EQ(resolved.exists, c.exists);
    EXPECT_TRUE(resolved.directoryExists);
  }
}

TEST_F(ResolveNameTest, SplitsDirectoryAndFinalPart) {
  ResolvedName file = ResolveName("\\fido\\inbound\\abc.tic", NameUse::kFile);
  EXPECT_EQ(file.hostDirectory, tree_.Path("Fido/Inbound"));
  EXPECT_EQ(file.finalPart, "ABC.TIC");

  ResolvedName directory = ResolveName("C:\\FIDO\\", NameUse::kPattern);
  EXPECT_EQ(directory.hostDirectory, tree_.Path("Fido"));
  EXPECT_EQ(directory.hostPath, tree_.Path("Fido"));
  EXPECT_EQ(directory.finalPart, "");
  EXPECT_TRUE(directory.exists);

  ResolvedName root = ResolveName("C:\\", NameUse::kDirectory);
  EXPECT_EQ(root.hostPath, tree_.root());
  EXPECT_TRUE(root.exists);

  ResolvedName here = ResolveName("C:", NameUse::kDirectory);
  EXPECT_EQ(here.hostPath, tree_.Path("Fido/Inbound"));
}

TEST_F(ResolveNameTest, MissingDirectoryOnTheWay) {
  ResolvedName resolved = ResolveName("\\Nope\\Deeper\\x.txt", NameUse::kFile);
  EXPECT_FALSE(resolved.directoryExists);
  EXPECT_FALSE(resolved.exists);
  EXPECT_EQ(resolved.hostPath, tree_.Path("Nope/Deeper/x.txt"));

  // A file on the way is no directory.
  ResolvedName throughFile = ResolveName("ABC.TIC\\x", NameUse::kFile);
  EXPECT_FALSE(throughFile.directoryExists);
  EXPECT_FALSE(throughFile.exists);
}

TEST_F(ResolveNameTest, PatternKeepsItsWildcards) {
  ResolvedName resolved =
      ResolveName("\\FIDO\\INBOUND\\*.tic   ", NameUse::kPattern);
  EXPECT_EQ(resolved.hostDirectory, tree_.Path("Fido/Inbound"));
  EXPECT_EQ(resolved.finalPart, "*.tic");
  EXPECT_TRUE(resolved.directoryExists);
  EXPECT_FALSE(resolved.exists);
}

TEST_F(ResolveNameTest, RefusesBrokenNames) {
  struct Case {
    const char* name;
    std::string input;
    NameUse use;
    int expected;
  };
  const Case cases[] = {
      {"double quote", "a\"b.txt", NameUse::kFile, 64},
      {"plus", "a+b.txt", NameUse::kFile, 64},
      {"comma", "a,b.txt", NameUse::kFile, 64},
      {"semicolon", "a;b.txt", NameUse::kFile, 64},
      {"less than", "a<b.txt", NameUse::kFile, 64},
      {"equals", "a=b.txt", NameUse::kFile, 64},
      {"greater than", "a>b.txt", NameUse::kFile, 64},
      {"open bracket", "a[b.txt", NameUse::kFile, 64},
      {"close bracket", "a]b.txt", NameUse::kFile, 64},
      {"bar", "a|b.txt", NameUse::kPattern, 64},
      {"tab", "a\tb.txt", NameUse::kFile, 64},
      {"control byte", std::string("a\x01", 2), NameUse::kDirectory, 64},
      {"NUL byte", std::string("a\0b", 3), NameUse::kFile, 64},
      {"colon after the drive", "C:\\a:b", NameUse::kFile, 64},
      {"colon after a digit", "1:x.txt", NameUse::kFile, 64},
      {"wildcard in a file name", "*.tic", NameUse::kFile, 64},
      {"question mark in a file name", "a?.txt", NameUse::kFile, 64},
      {"wildcard in a directory name", "F*", NameUse::kDirectory, 64},
      {"wildcard before the last part", "\\F*\\x.tic", NameUse::kPattern, 64},
      {"wildcard before a final separator", "\\F*\\", NameUse::kPattern, 64},
      {"component longer than the host allows", std::string(300, 'x'),
       NameUse::kFile, 64},
      {"drive not mapped", "Q:\\x.txt", NameUse::kFile, 68},
      {"drive not mapped, relative", "q:x.txt", NameUse::kPattern, 68},
      {"bad byte beats a missing drive", "Q:a|b", NameUse::kFile, 64},
      {"wildcard beats a missing drive", "Q:*.tic", NameUse::kFile, 64},
      {"a good pattern", "*.tic", NameUse::kPattern, 0},
      {"bytes above 127 are fine", "\x82t\xe9.txt", NameUse::kFile, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { ResolveName(c.input, c.use); }), c.expected);
  }
}

TEST_F(ResolveNameTest, RelativeNamesUseTheirDrivesCurrentDirectory) {
  tree_.MakeDirectory("ddrive/Files/Sub");
  setenv("FERROW_DRIVE_D", tree_.Path("ddrive").c_str(), 1);
  tree_.Enter("Fido/Inbound");
  SetDriveDirectory('D', "Files");

  ResolvedName onD = ResolveName("d:SUB\\x.zip", NameUse::kFile);
  EXPECT_EQ(onD.drive, 'D');
  EXPECT_EQ(onD.hostPath, tree_.Path("ddrive/Files/Sub/x.zip"));
  EXPECT_TRUE(onD.directoryExists);

  ResolvedName absoluteOnD = ResolveName("D:\\x.zip", NameUse::kFile);
  EXPECT_EQ(absoluteOnD.hostPath, tree_.Path("ddrive/x.zip"));

  ResolvedName onC = ResolveName("x.zip", NameUse::kFile);
  EXPECT_EQ(onC.drive, 'C');
  EXPECT_EQ(onC.hostPath, tree_.Path("Fido/Inbound/x.zip"));

  ResolvedName upD = ResolveName("D:..\\..\\..", NameUse::kDirectory);
  EXPECT_EQ(upD.hostPath, tree_.Path("ddrive"));
  unsetenv("FERROW_DRIVE_D");
}

TEST_F(ResolveNameTest, HostPathOfIsTheResolvedPath) {
  EXPECT_EQ(HostPathOf("abc.tic  "), tree_.Path("Fido/Inbound/ABC.TIC"));
  EXPECT_EQ(RaisedNumber([] { HostPathOf("*.tic"); }), 64);
}

// Arbitrary bytes never crash the name rules: a name resolves below its
// drive's root or raises 64 or 68.
TEST_F(ResolveNameTest, RandomNamesResolveOrRaiseANameError) {
  setenv("FERROW_DRIVE_D", tree_.Path("Mixed").c_str(), 1);
  tree_.Enter("Fido/Inbound");
  const std::string alphabet = "AaBbCcDdFfIiQq.. \\\\//::**??|+\x80\xff";
  const NameUse uses[] = {NameUse::kFile, NameUse::kPattern,
                          NameUse::kDirectory};
  std::mt19937 random(20240611);
  int resolved = 0;
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string name(random() % 24, ' ');
    for (char& c : name) {
      c = random() % 8 == 0 ? static_cast<char>(random() % 256)
                            : alphabet[random() % alphabet.size()];
    }
    NameUse use = uses[random() % 3];
    try {
      ResolvedName result = ResolveName(name, use);
      std::optional<std::string> root = DriveRoot(result.drive);
      ASSERT_TRUE(root.has_value()) << name;
      ASSERT_EQ(result.hostPath.compare(0, root->size(), *root), 0) << name;
      ASSERT_TRUE(result.directoryExists || !result.exists) << name;
      ++resolved;
    } catch (const RunError& error) {
      ASSERT_TRUE(error.number() == 64 || error.number() == 68)
          << "number " << error.number() << " for " << name;
      ++refused;
    }
  }
  // Both outcomes occur, so the loop exercised the rules and the lookups.
  EXPECT_GT(resolved, 1000);
  EXPECT_GT(refused, 1000);
  unsetenv("FERROW_DRIVE_D");
}

}  // namespace
}  // namespace ferrow

namespace ferrow {
namespace {

TEST(IsPlainFileName, AcceptsOnlyOneBareName) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"FOO.ZIP", true},
      {"my file.zip", true},
      {"a.b.c", true},
      {"", false},
      {".", false},
      {"..", false},
      {"..\\FOO", false},
      {"DIR/FOO", false},
      {"C:FOO", false},
      {"F*.ZIP", false},
      {"F?.ZIP", false},
      {"A+B", false},
      {"A\x01"
       "B",
       false},
      {"A|B", false},
      {"A\"B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPlainFileName(c.name), c.plain);
  }
}

}  // namespace
}  // namespace ferrow
