/*
 * Checks how DOS-style names are refused, completed and matched to entries on disk, using
 * directory trees built for each test. Names go through Files, and the DosPath that comes back is
 * compared with host paths below the tree's root. Where a name may be refused, RaisedNumber turns
 * the outcome into a number, 0 standing for a name that was accepted. Results also depend on what
 * was resolved earlier: a first name makes its directory held, and a later one is answered from
 * it. Several tests therefore resolve, change the tree or the current directory, and resolve
 * again, and their steps must keep that order.
 */
#include "platform/names.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/drives.h"
#include "platform/files.h"
#include "testing/directory_search.h"
#include "testing/existence_checks.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

// A tree with entries of mixed case; the run stands in Fido\Inbound.
class ResolveTest : public testing::Test {
 protected:
  // The two files in Mixed differ only in case, so the tree needs a host file system that tells
  // case apart; elsewhere the second write would replace the first. README.TXT comes before
  // Readme.TXT in byte order because 'E' (0x45) is below 'e' (0x65), and the expected results for
  // folded twins rest on that.
  void SetUp() override {
    tree_.Write("Fido/Inbound/ABC.TIC", "t");
    tree_.Write("Mixed/Readme.TXT", "1");
    tree_.Write("Mixed/README.TXT", "2");
    tree_.Write("My Files/a b.txt", "x");
    tree_.MakeDirectory("Logs");
    tree_.MakeDirectory("Qwk");
    tree_.Enter("Fido/Inbound");
  }

  DosPath Resolve(std::string_view name, NameUse use) {
    return tree_.files().Resolve(name, use);
  }
  // A name relative to Fido\Inbound whose host path is size bytes long.
  std::string NameOfHostLength(std::size_t size) const {
    // Each turn adds a separator and 200 bytes, 201 in the host path, and the last part fills what
    // is left after its own separator. With a directory path of 46 bytes and size 4096, 4050 bytes
    // remain; 19 turns take 3819, leaving 231, so the last part has 230 bytes. Stopping at 250
    // keeps every part below the usual NAME_MAX of 255, so only the whole path can be too long.
    // size must exceed the directory's length, since the subtraction is unsigned.
    std::size_t length = tree_.Path("Fido/Inbound").size();
    std::string name;
    while (size - length > 250) {
      name += std::string(200, 'p') + "\\";
      length += 201;
    }
    return name + std::string(size - length - 1, 'f');
  }

  // GoogleTest builds a new fixture object for each test, so held directories, files written and
  // changes of the current directory do not carry over from one test to the next.
  TempTree tree_;
};

TEST_F(ResolveTest, CompletesNames) {
  struct Case {
    const char* name;
    std::string input;
    std::string hostPath;  // below the tree's root
    bool exists;
  };
  // Expected paths carry the stored spelling for parts that exist and the given spelling for those
  // that do not. For "..\inbound\New.Txt" the walk goes from Fido\Inbound up to Fido and down to
  // the stored Inbound, while New.Txt is not there and keeps its own case.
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
    DosPath resolved = Resolve(c.input, NameUse::kFile);
    EXPECT_EQ(resolved.drive, 'C');
    EXPECT_EQ(resolved.hostPath, tree_.Path(c.hostPath));
    EXPECT_EQ(resolved.exists, c.exists);
    // Holds for the missing names too: a free final part says nothing against the directory that
    // would contain it.
    EXPECT_TRUE(resolved.directoryExists);
  }
}

// A name resolved again in a directory an earlier name of its directory
// part found is resolved there at once: the same as the first time, and a
// relative one follows its drive's current directory.
TEST_F(ResolveTest, ANameResolvedAgainIsTheSame) {
  const std::string names[] = {
      "abc.TIC",
      "\\FIDO\\INBOUND\\abc.tic",
      "..\\inbound\\New.Txt",
      "\\mixed\\readme.txt",
      "C:\\QWK\\MYBBS   .msg",
      "c:/fido/inbound/ABC.tic",
  };
  // Only the kFile round compares a first walk with a repeat. By the kNewFile round every
  // directory part in the list has been resolved, so both of its calls can start from a held
  // directory.
  for (const NameUse use : {NameUse::kFile, NameUse::kNewFile}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const DosPath first = Resolve(name, use);
      const DosPath again = Resolve(name, use);
      EXPECT_EQ(again.name, first.name);
      EXPECT_EQ(again.drive, first.drive);
      // Compares pointers, so the repeat must return the very same held object and not just
      // another one opened on the same path.
      EXPECT_EQ(again.directory, first.directory);
      EXPECT_EQ(again.directoryKey, first.directoryKey);
      EXPECT_EQ(again.hostDirectory, first.hostDirectory);
      EXPECT_EQ(again.finalPart, first.finalPart);
      EXPECT_EQ(again.hostPath, first.hostPath);
      EXPECT_EQ(again.exists, first.exists);
      EXPECT_EQ(again.entry.inode, first.entry.inode);
    }
  }
  // A name made since is found, and a relative name follows the directory.
  tree_.Write("Fido/Inbound/LATE.ZIP", "l");
  // The directory was already held and looked at before LATE.ZIP was written, so an answer from an
  // outdated listing would miss it.
  EXPECT_TRUE(Resolve("late.zip", NameUse::kFile).exists);
  // The names below have the same empty directory part as "abc.TIC" above. What was remembered for
  // it must not outlive the change: abc.tic now lands in Mixed, where nothing matches, and so
  // keeps the spelling given.
  tree_.files().ChangeDirectory("C:\\MIXED");
  EXPECT_EQ(Resolve("abc.tic", NameUse::kFile).hostPath,
            tree_.Path("Mixed/abc.tic"));
  EXPECT_EQ(Resolve("readme.txt", NameUse::kFile).hostPath,
            tree_.Path("Mixed/README.TXT"));
}

TEST_F(ResolveTest, SplitsDirectoryAndFinalPart) {
  DosPath file = Resolve("\\fido\\inbound\\abc.tic", NameUse::kFile);
  EXPECT_EQ(file.hostDirectory, tree_.Path("Fido/Inbound"));
  EXPECT_EQ(file.finalPart, "ABC.TIC");

  // A closing separator leaves no final part, even for a pattern, so the directory's path and the
  // whole path are the same and exists speaks of the directory itself.
  DosPath directory = Resolve("C:\\FIDO\\", NameUse::kPattern);
  EXPECT_EQ(directory.hostDirectory, tree_.Path("Fido"));
  EXPECT_EQ(directory.hostPath, tree_.Path("Fido"));
  EXPECT_EQ(directory.finalPart, "");
  EXPECT_TRUE(directory.exists);

  DosPath root = Resolve("C:\\", NameUse::kDirectory);
  EXPECT_EQ(root.hostPath, tree_.root());
  EXPECT_TRUE(root.exists);

  // A bare drive means that drive's current directory; only the separator in "C:\" makes it the
  // root.
  DosPath here = Resolve("C:", NameUse::kDirectory);
  EXPECT_EQ(here.hostPath, tree_.Path("Fido/Inbound"));
}

// A missing directory is reported through the flags and not raised. The host path is still put
// together in full, with each part that was not found spelled as given.
TEST_F(ResolveTest, MissingDirectoryOnTheWay) {
  DosPath resolved = Resolve("\\Nope\\Deeper\\x.txt", NameUse::kFile);
  EXPECT_FALSE(resolved.directoryExists);
  EXPECT_FALSE(resolved.exists);
  EXPECT_EQ(resolved.hostPath, tree_.Path("Nope/Deeper/x.txt"));

  // A file on the way is no directory.
  DosPath throughFile = Resolve("ABC.TIC\\x", NameUse::kFile);
  EXPECT_FALSE(throughFile.directoryExists);
  EXPECT_FALSE(throughFile.exists);
}

// ABC.TIC would match this pattern, yet exists stays false: resolving finds only the directory and
// leaves matching to a search. Blanks at the end are dropped from a pattern as from any other
// name.
TEST_F(ResolveTest, PatternKeepsItsWildcards) {
  DosPath resolved = Resolve("\\FIDO\\INBOUND\\*.tic   ", NameUse::kPattern);
  EXPECT_EQ(resolved.hostDirectory, tree_.Path("Fido/Inbound"));
  EXPECT_EQ(resolved.finalPart, "*.tic");
  EXPECT_TRUE(resolved.directoryExists);
  EXPECT_FALSE(resolved.exists);
}

TEST_F(ResolveTest, RefusesBrokenNames) {
  struct Case {
    const char* name;
    std::string input;
    NameUse use;
    int expected;
  };
  // The byte rules come before the drive, so "Q:a|b" gives 64 although Q: alone would give 68. The
  // names with control or NUL bytes are built with an explicit length, because a plain C string
  // would end at the NUL. Length limits apply even to parts that do not exist, and PATH_MAX counts
  // the closing NUL, so PATH_MAX - 1 bytes is the longest path accepted.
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
      {"component of NAME_MAX + 1 bytes", std::string(NAME_MAX + 1, 'x'),
       NameUse::kFile, 64},
      {"directory of NAME_MAX + 1 bytes on the way",
       "\\" + std::string(NAME_MAX + 1, 'd') + "\\x.txt", NameUse::kFile, 64},
      {"component of NAME_MAX bytes", std::string(NAME_MAX, 'x'),
       NameUse::kFile, 0},
      {"host path of PATH_MAX bytes, no room for its NUL",
       NameOfHostLength(PATH_MAX), NameUse::kFile, 64},
      {"host path of PATH_MAX bytes, a pattern",
       NameOfHostLength(PATH_MAX - 1) + "*", NameUse::kPattern, 64},
      {"host path of PATH_MAX - 1 bytes", NameOfHostLength(PATH_MAX - 1),
       NameUse::kFile, 0},
      {"drive not mapped", "Q:\\x.txt", NameUse::kFile, 68},
      {"drive not mapped, relative", "q:x.txt", NameUse::kPattern, 68},
      {"bad byte beats a missing drive", "Q:a|b", NameUse::kFile, 64},
      {"wildcard beats a missing drive", "Q:*.tic", NameUse::kFile, 64},
      {"a good pattern", "*.tic", NameUse::kPattern, 0},
      {"bytes above 127 are fine", "\x82t\xe9.txt", NameUse::kFile, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedNumber([&] { Resolve(c.input, c.use); }), c.expected);
  }
}

// A long name as a mailer stored it is found by its exact bytes, in any
// case, where the rules of Resolve refuse or change it; what no file name
// may hold is still refused.
TEST_F(ResolveTest, ExactNamesFindLongNamesAndRefuseTheUnsafe) {
  // Both names hold something that Resolve would refuse or alter: brackets, commas and signs in
  // the first, a blank before the extension's dot in the second.
  tree_.Write("Fido/Inbound/Tools [v1], a+b=c;d.zip", "tools");
  tree_.Write("Fido/Inbound/My File .zip", "blank");
  struct Case {
    const char* name;
    std::string input;
    int raised;
    std::string finalPart;  // when nothing is raised
    bool exists;
  };
  // Folding of case still applies here, but blanks count: "My File.zip" must not find the stored
  // "My File .zip". The NAME_MAX pair marks the limit from both sides: the longer name raises 64,
  // the shorter is merely missing.
  const Case cases[] = {
      {"bytes Resolve refuses", "Tools [v1], a+b=c;d.zip", 0,
       "Tools [v1], a+b=c;d.zip", true},
      {"another case", "TOOLS [V1], A+B=C;D.ZIP", 0, "Tools [v1], a+b=c;d.zip",
       true},
      {"a blank before the dot kept", "My File .zip", 0, "My File .zip", true},
      {"without that blank it is another name", "My File.zip", 0, "My File.zip",
       false},
      {"missing", "LongFileName-Tools-1.2.zip", 0, "LongFileName-Tools-1.2.zip",
       false},
      {"NAME_MAX bytes", std::string(NAME_MAX, 'x'), 0,
       std::string(NAME_MAX, 'x'), false},
      {"NAME_MAX + 1 bytes", std::string(NAME_MAX + 1, 'x'), 64, "", false},
      {"empty", "", 64, "", false},
      {"dot", ".", 64, "", false},
      {"dot dot", "..", 64, "", false},
      {"a directory part", "..\\ABC.TIC", 64, "", false},
      {"a slash", "../ABC.TIC", 64, "", false},
      {"a drive", "C:ABC.TIC", 64, "", false},
      {"a wildcard", "*.TIC", 64, "", false},
      {"a control byte", "a\x1B.zip", 64, "", false},
      {"a quote", "a\"b.zip", 64, "", false},
      {"a bar", "a|b.zip", 64, "", false},
      {"less than", "a<b.zip", 64, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosPath found;
    EXPECT_EQ(
        RaisedNumber([&] { found = tree_.files().ResolveExact(c.input); }),
        c.raised);
    // After a raise found is still a default DosPath, so there is nothing to compare.
    if (c.raised != 0) continue;
    EXPECT_EQ(found.finalPart, c.finalPart);
    EXPECT_EQ(found.exists, c.exists);
    EXPECT_EQ(found.hostPath, tree_.Path("Fido/Inbound/" + c.finalPart));
  }
  EXPECT_EQ(
      RaisedNumber([&] { Resolve("Tools [v1], a+b=c;d.zip", NameUse::kFile); }),
      64)
      << "the rules of other names stay as they are";
}

// A name whose directory part was resolved before is looked up in the held
// directory at once, by the same rules as the first time: any case, the
// exact spelling first, fill blanks dropped, a wildcard refused, a drive
// without a separator.
TEST_F(ResolveTest, ANameInAHeldDirectoryKeepsTheRules) {
  // Neither file exists, but their directories do, and that is enough to have the parts "\mixed\"
  // and "c:" remembered. The cases below reuse exactly these parts, so they take the short way
  // from their first call.
  Resolve("\\mixed\\none.txt", NameUse::kFile);
  Resolve("c:none.txt", NameUse::kFile);
  struct Case {
    const char* input;
    NameUse use;
    int raised;
    const char* hostPath;  // below the tree's root
  };
  // "ReadMe  .txt  " loses its blanks and becomes ReadMe.txt, which equals neither twin exactly,
  // so the first in byte order, README.TXT, is taken. The kListed case keeps "abc.tic" although
  // the disk holds ABC.TIC: that use trusts the caller's spelling and does no look-up that could
  // correct it.
  const Case cases[] = {
      {"\\mixed\\readme.TXT", NameUse::kFile, 0, "Mixed/README.TXT"},
      {"\\mixed\\Readme.TXT", NameUse::kFile, 0, "Mixed/Readme.TXT"},
      {"\\mixed\\ReadMe  .txt  ", NameUse::kFile, 0, "Mixed/README.TXT"},
      {"\\mixed\\readme.txt", NameUse::kNewFile, 0, "Mixed/README.TXT"},
      {"\\mixed\\read*.txt", NameUse::kFile, 64, nullptr},
      {"\\mixed\\re?dme.txt", NameUse::kNewFile, 64, nullptr},
      {"c:ABC.tic", NameUse::kFile, 0, "Fido/Inbound/ABC.TIC"},
      {"c:abc.tic", NameUse::kListed, 0, "Fido/Inbound/abc.tic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Repeated so that a result, or a refusal, cannot change what the next call with the same name
    // gives.
    for (int time = 0; time < 2; ++time) {
      EXPECT_EQ(RaisedNumber([&] { Resolve(c.input, c.use); }), c.raised);
      if (c.hostPath == nullptr) continue;
      const DosPath resolved = Resolve(c.input, c.use);
      EXPECT_TRUE(resolved.exists);
      EXPECT_EQ(resolved.hostPath, tree_.Path(c.hostPath));
    }
  }
}

// Each of the 256 bytes inside a name: refused, or taken as a separator, a
// wildcard or a plain byte, code page 437 letters above 127 among them; the
// rules written out once more here, byte by byte, against the table the
// names are checked with.
TEST_F(ResolveTest, EveryByteIsTakenAsTheRulesSay) {
  const std::string_view refused = "\"+,;<=>[]|:";
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    // The range test uses the int, because char may be signed and a byte such as 0xE9 would then
    // be negative and count as below 0x20.
    const bool bad = byte < 0x20 || refused.find(c) != std::string_view::npos;
    const bool wildcard = c == '*' || c == '?';
    const bool separator = c == '\\' || c == '/';
    // The byte stands in third place with a letter after it, so a colon cannot pass as the drive's
    // and a blank is not at the end, where it would be dropped.
    const std::string name = std::string("ab") + c + "c";
    EXPECT_EQ(IsPlainFileName(name), !bad && !wildcard && !separator);
    // A separator raises nothing: "ab\c" merely names a file in a directory that is missing.
    EXPECT_EQ(RaisedNumber([&] { Resolve(name, NameUse::kFile); }),
              bad || wildcard ? 64 : 0);
    EXPECT_EQ(RaisedNumber([&] { Resolve(name, NameUse::kPattern); }),
              bad ? 64 : 0);
  }
}

TEST_F(ResolveTest, RelativeNamesUseTheirDrivesCurrentDirectory) {
  tree_.MakeDirectory("ddrive/Files/Sub");
  setenv("FERROW_DRIVE_D", tree_.Path("ddrive").c_str(), 1);
  tree_.Enter("Fido/Inbound");
  // Moves drive D's own current directory and leaves C: the current drive, which the bare x.zip
  // further down relies on.
  tree_.files().ChangeDirectory("D:\\Files");

  DosPath onD = Resolve("d:SUB\\x.zip", NameUse::kFile);
  EXPECT_EQ(onD.drive, 'D');
  EXPECT_EQ(onD.hostPath, tree_.Path("ddrive/Files/Sub/x.zip"));
  EXPECT_TRUE(onD.directoryExists);

  DosPath absoluteOnD = Resolve("D:\\x.zip", NameUse::kFile);
  EXPECT_EQ(absoluteOnD.hostPath, tree_.Path("ddrive/x.zip"));

  DosPath onC = Resolve("x.zip", NameUse::kFile);
  EXPECT_EQ(onC.drive, 'C');
  EXPECT_EQ(onC.hostPath, tree_.Path("Fido/Inbound/x.zip"));

  // D: stands one level below its root, so the first .. reaches the root and the other two stay
  // there.
  DosPath upD = Resolve("D:..\\..\\..", NameUse::kDirectory);
  EXPECT_EQ(upD.hostPath, tree_.Path("ddrive"));
  // The environment belongs to the whole process, unlike tree_, so the mapping would otherwise
  // reach later tests.
  unsetenv("FERROW_DRIVE_D");
}

TEST_F(ResolveTest, HostPathOfIsTheResolvedPath) {
  EXPECT_EQ(tree_.files().HostPathOf("abc.tic  "),
            tree_.Path("Fido/Inbound/ABC.TIC"));
  EXPECT_EQ(RaisedNumber([&] { tree_.files().HostPathOf("*.tic"); }), 64);
}

// Arbitrary bytes never crash the name rules: a name resolves below its
// drive's root or raises 64 or 68.
TEST_F(ResolveTest, RandomNamesResolveOrRaiseANameError) {
  setenv("FERROW_DRIVE_D", tree_.Path("Mixed").c_str(), 1);
  tree_.Enter("Fido/Inbound");
  // A second table, mapped from the same environment, gives the expected roots independently of
  // the one that Files resolves with.
  DriveTable drives;
  ASSERT_TRUE(drives.Map());
  // Separators, colons, dots and wildcards appear twice to be drawn more often than a single
  // letter. D is mapped and Q is not, so both kinds of drive occur.
  const std::string alphabet = "AaBbCcDdFfIiQq.. \\\\//::**??|+\x80\xff";
  const NameUse uses[] = {NameUse::kFile, NameUse::kPattern,
                          NameUse::kDirectory};
  // The fixed seed gives the same names on every run, so a failure can be repeated.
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
      DosPath result = Resolve(name, use);
      std::optional<std::string> root = drives.Root(result.drive);
      ASSERT_TRUE(root.has_value()) << name;
      ASSERT_EQ(result.hostPath.compare(0, root->size(), *root), 0) << name;
      // An entry cannot exist in a directory that does not, so only that combination of the flags
      // is ruled out.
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

// Every directory on the way is held once; later names in it are found
// relative to the same held directory, whether they name it from the root,
// through . and .., or from the drive's current directory.
TEST(HeldDirectories, ADirectoryResolvedOnceIsHeld) {
  TempTree tree;
  tree.Write("A/B/x.txt", "x");
  tree.Write("A/B/y.txt", "y");
  Files& files = tree.files();
  const DosPath x = files.Resolve("C:\\A\\B\\x.txt", NameUse::kFile);
  ASSERT_NE(x.directory, nullptr);
  EXPECT_EQ(x.directory->hostPath(), tree.Path("A/B"));

  const DosPath y = files.Resolve("C:\\A\\B\\y.txt", NameUse::kFile);
  EXPECT_EQ(y.directory, x.directory);
  EXPECT_TRUE(y.exists);
  EXPECT_EQ(y.finalPart, "y.txt");
  EXPECT_EQ(y.hostPath, tree.Path("A/B/y.txt"));

  // Once . and .. are worked out, the components are the same A and B, so the name must lead to
  // the same held object.
  EXPECT_EQ(files.Resolve("\\A\\.\\B\\..\\B\\y.txt", NameUse::kFile).directory,
            x.directory);
  files.ChangeDirectory("C:\\A");
  EXPECT_EQ(files.Resolve("B\\y.txt", NameUse::kFile).directory, x.directory);
}

// Another program removes a held directory and makes it again between two
// resolutions: the held one is let go, and the new one is found.
TEST(HeldDirectories, ARemovedDirectoryIsNoticed) {
  struct Case {
    const char* name;
    const char* removed;
    const char* remade;  // a file written afterwards, or null
    const char* second;
    const char* hostPath;  // below the tree's root
    bool directoryExists;
    bool exists;
  };
  const Case cases[] = {
      {"the directory remade", "A/B/C/D", "A/B/C/D/New.txt",
       "C:\\A\\B\\C\\D\\New.txt", "A/B/C/D/New.txt", true, true},
      {"remade, a name in another case", "A/B/C/D", "A/B/C/D/New.txt",
       "C:\\A\\B\\C\\D\\NEW.TXT", "A/B/C/D/New.txt", true, true},
      {"a directory on the way remade", "A/B/C", "A/B/C/D/New.txt",
       "C:\\A\\B\\C\\D\\New.txt", "A/B/C/D/New.txt", true, true},
      {"the whole tree remade", "A", "A/B/C/D/New.txt",
       "C:\\A\\B\\C\\D\\New.txt", "A/B/C/D/New.txt", true, true},
      {"removed, not remade", "A/B/C/D", nullptr, "C:\\A\\B\\C\\D\\Old.txt",
       "A/B/C/D/Old.txt", false, false},
      {"the whole tree removed, not remade", "A", nullptr,
       "C:\\A\\B\\C\\D\\Old.txt", "A/B/C/D/Old.txt", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.Write("A/B/C/D/Old.txt", "old");
    // The first resolution makes A, B, C and D held before any is removed. In the cases that
    // remove more than the last directory, the held parents are stale as well, and finding the new
    // tree means going back beyond them.
    const DosPath first =
        tree.files().Resolve("C:\\A\\B\\C\\D\\Old.txt", NameUse::kFile);
    ASSERT_TRUE(first.exists);
    fs::remove_all(tree.Path(c.removed));
    if (c.remade != nullptr) tree.Write(c.remade, "new");

    const DosPath second = tree.files().Resolve(c.second, NameUse::kFile);
    EXPECT_EQ(second.directoryExists, c.directoryExists);
    EXPECT_EQ(second.exists, c.exists);
    EXPECT_EQ(second.hostPath, tree.Path(c.hostPath));
    if (c.exists) {
      EXPECT_TRUE(second.target.isRegular);
      // first still owns the old held directory, so a new one cannot be given the same address and
      // the comparison is reliable.
      EXPECT_NE(second.directory, first.directory);
    }
  }
}

// A name that another program makes after it was found missing is found at
// the next resolution, in any case: no missing name is remembered.
TEST(HeldDirectories, ANameMadeAfterItWasMissingIsFound) {
  TempTree tree;
  tree.MakeDirectory("In");
  Files& files = tree.files();
  // The files are added to one directory in quick succession, so what was seen of it in an earlier
  // round always lacks the newest name.
  for (int i = 0; i < 50; ++i) {
    const std::string stored = "Late" + std::to_string(i) + ".Txt";
    const std::string exact = "C:\\In\\" + stored;
    const std::string folded = "c:\\in\\" + FoldName(stored);
    SCOPED_TRACE(stored);
    EXPECT_FALSE(files.Resolve(exact, NameUse::kFile).exists);
    EXPECT_FALSE(files.Resolve(folded, NameUse::kFile).exists);
    tree.Write("In/" + stored, "x");
    // The folded name goes first, so that it must be found by itself and not with the help of an
    // exact look-up that has just succeeded.
    for (const std::string& name : {folded, exact}) {
      const DosPath found = files.Resolve(name, NameUse::kFile);
      EXPECT_TRUE(found.exists) << name;
      EXPECT_EQ(found.finalPart, stored) << name;
      EXPECT_EQ(found.hostPath, tree.Path("In/" + stored)) << name;
    }
  }
}

// A symbolic link to a directory is a directory on the way and as the name.
TEST(HeldDirectories, ALinkToADirectoryLeadsIntoIt) {
  TempTree tree;
  tree.Write("Real/Inside.Txt", "x");
  fs::create_directory_symlink(tree.Path("Real"), tree.Path("Absolute"));
  fs::create_directory_symlink("Real", tree.Path("Relative"));
  fs::create_directory_symlink(tree.Path("Nowhere"), tree.Path("Dangling"));
  struct Case {
    const char* name;
    const char* input;
    const char* hostPath;  // below the tree's root
    bool exists;
  };
  // The host path goes through the link under the link's own stored name; Real does not appear in
  // it.
  const Case cases[] = {
      {"an absolute link", "C:\\ABSOLUTE\\inside.txt", "Absolute/Inside.Txt",
       true},
      {"a relative link", "relative\\INSIDE.TXT", "Relative/Inside.Txt", true},
      {"a missing name behind a link", "absolute\\none.txt",
       "Absolute/none.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DosPath resolved = tree.files().Resolve(c.input, NameUse::kFile);
    EXPECT_TRUE(resolved.directoryExists);
    EXPECT_EQ(resolved.exists, c.exists);
    EXPECT_EQ(resolved.target.isRegular, c.exists);
    EXPECT_EQ(resolved.hostPath, tree.Path(c.hostPath));
  }

  // entry describes the link and target what it leads to, so a caller can tell a linked directory
  // from a plain one and still enter it.
  const DosPath link = tree.files().Resolve("absolute", NameUse::kDirectory);
  EXPECT_TRUE(link.entry.isLink);
  EXPECT_TRUE(link.target.isDirectory);
  EXPECT_TRUE(DirectoryExists(tree.files(), "RELATIVE"));
  EXPECT_EQ(DirectorySearch(tree.files()).FirstMatch("absolute\\*.*"),
            "Inside.Txt");

  // The link itself exists, but it leads to no directory, so a name behind it is treated as one
  // behind a missing directory.
  const DosPath dangling = tree.files().Resolve("dangling\\x", NameUse::kFile);
  EXPECT_FALSE(dangling.directoryExists);
  EXPECT_FALSE(dangling.exists);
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
  // The control byte's literal is split in two because B is a hexadecimal digit, and "\x01B" would
  // be read as one escape.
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
