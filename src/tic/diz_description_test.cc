/*
 * Checks how a description line is picked and cleaned, first on bare text through DizLine, then on
 * archives built in memory and read back through ArchiveDescription. Both tables run case by case
 * under a trace name, and the expected string is empty wherever no usable line exists. A last test
 * swaps in a file whose later reads fail, to tell a disk error from an archive that merely has no
 * description.
 */
#include "tic/diz_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/archive_bytes.h"
#include "testing/memory_file.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// Some literals are split because a hex escape takes in every hex digit after it: "\x1b" followed
// directly by 7 would be read as one longer number. In the ANSI art case the first line holds only
// escape sequences, so it cleans to nothing and the second line is taken; the cursor move ESC [5C
// is dropped, not turned into blanks.
TEST(DizLine, TakesTheFirstLineWithTextCleaned) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"one line", "Handy tools v1.2\r\nsecond\r\n", "Handy tools v1.2"},
      {"no line end", "  Last words  ", "Last words"},
      {"blank first lines", "\r\n   \r\n\t\r\n\nThird line\n", "Third line"},
      {"bare CR ends a line", "\rOnly CR\rnext", "Only CR"},
      {"ANSI art",
       "\x1b[2J\x1b[1;33;40m\r\n\x1b[0m\x1b[5C\xdb\xdb Tools \x1b[m!",
       "\xdb\xdb Tools !"},
      {"other escapes",
       "\x1b(B\x1b"
       "7Saved\x1b"
       "8 \x1b[?25lX",
       "Saved X"},
      {"control bytes",
       "\x01\x02"
       "Cut\x7f Up\x07",
       "Cut Up"},
      {"a tab is a blank", "Name\tv2", "Name v2"},
      {"code page 437 kept", "\xc9\xcd\xbb Box \x9b", "\xc9\xcd\xbb Box \x9b"},
      {"Ctrl-Z ends the text", "\r\n\x1aLater text", ""},
      {"escape alone", "\x1b[31m\x1b[0m\r\n", ""},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DizLine(c.text), c.expected);
  }
}

std::string Description(std::string bytes) {
  MemoryFile file(bytes);
  return ArchiveDescription(file);
}

// An empty line comes first, then the colour sequence and two blanks that must go, while the byte
// 0xB3 must stay.
const std::string kDiz =
    "\r\n\x1b[1;36m  Cool Util 2.0 \xb3 the best\x1b[0m\r\n"
    "Second line\r\n\x1a";
const ArchiveMember kReadme{"README.TXT", "Read me first\r\n"};

TEST(ArchiveDescription, ReadsTheTopLevelDescriptionFile) {
  // The first kDizMost bytes hold only blanks and no line end, so reading stops there with nothing
  // found.
  const std::string bomb =
      std::string(10 * 1024 * 1024, ' ') + "Text after the bound\r\n";
  // 65496 blanks, 21 bytes of text and CR LF make 65519 bytes, 17 short of the bound, so the line
  // end is still read.
  const std::string justInside =
      std::string(kDizMost - 40, ' ') + "Just inside the bound\r\n";
  std::string damaged =
      MakeArchive(ArchiveKind::kZip, {kReadme, {"FILE_ID.DIZ", kDiz}});
  damaged.resize(damaged.size() / 2);
  std::string flipped = MakeArchive(ArchiveKind::kZip, {{"FILE_ID.DIZ", kDiz}});
  // Leaves the first and last 30 bytes alone, so the file still starts and ends like a zip while
  // everything between is changed.
  for (std::size_t at = 30; at < flipped.size() - 30; ++at) flipped[at] ^= 0x5A;
  struct Case {
    const char* name;
    std::string archive;
    std::string expected;
  } const cases[] = {
      {"zip", MakeArchive(ArchiveKind::kZip, {kReadme, {"FILE_ID.DIZ", kDiz}}),
       "Cool Util 2.0 \xb3 the best"},
      {"lzh", MakeArchive(ArchiveKind::kLzh, {kReadme, {"FILE_ID.DIZ", kDiz}}),
       "Cool Util 2.0 \xb3 the best"},
      {"7-zip",
       MakeArchive(ArchiveKind::kSevenZip, {kReadme, {"FILE_ID.DIZ", kDiz}}),
       "Cool Util 2.0 \xb3 the best"},
      {"name in any case",
       MakeArchive(ArchiveKind::kZip, {{"file_id.Diz", "lower\r\n"}}), "lower"},
      {"the first of two",
       MakeArchive(ArchiveKind::kZip,
                   {{"FILE_ID.DIZ", "first\r\n"}, {"FILE_ID.DIZ", "second"}}),
       "first"},
      {"only in a directory",
       MakeArchive(ArchiveKind::kZip,
                   {kReadme, {"OLD/FILE_ID.DIZ", "Stale one\r\n"}}),
       ""},
      {"no description file", MakeArchive(ArchiveKind::kZip, {kReadme}), ""},
      {"description without text",
       MakeArchive(ArchiveKind::kZip, {{"FILE_ID.DIZ", "\x1b[0m\r\n  \r\n"}}),
       ""},
      {"damaged: cut", damaged, ""},
      {"damaged: bytes changed", flipped, ""},
      {"not an archive", "Area FILES\r\nFile FOO.ZIP\r\n", ""},
      {"empty file", "", ""},
      {"zip bomb: the line past the bound",
       MakeArchive(ArchiveKind::kZip, {{"FILE_ID.DIZ", bomb}}), ""},
      {"a line just inside the bound",
       MakeArchive(ArchiveKind::kZip, {{"FILE_ID.DIZ", justInside}}),
       "Just inside the bound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Description(c.archive), c.expected);
  }
}

// A file whose reads past its first bytes fail, as a disk error does.
class FailingFile : public MemoryFile {
 public:
  using MemoryFile::MemoryFile;
  // The first read gives at most 40 bytes; otherwise a small archive could arrive whole in one
  // read at offset 0 and the error might never be raised.
  std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
    if (offset > 0) throw RunError(kDeviceIoError);
    return MemoryFile::ReadAt(
        offset, into.first(std::min<std::size_t>(into.size(), 40)));
  }
};

// The error must survive the library: ReadSource catches and keeps it, and ArchiveDescription
// throws it again instead of returning an empty line.
TEST(ArchiveDescription, RaisesTheFilesReadError) {
  std::string bytes =
      MakeArchive(ArchiveKind::kZip, {kReadme, {"FILE_ID.DIZ", kDiz}});
  FailingFile file(bytes);
  try {
    ArchiveDescription(file);
    FAIL() << "no error raised";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDeviceIoError);
  }
}

}  // namespace
}  // namespace ferrow
