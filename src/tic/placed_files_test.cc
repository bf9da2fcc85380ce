/*
 * Checks the two lookups of PlacedFiles: HasFile goes by a hash of the folded file name, while
 * PlacedByRecord needs the ticket's name, its file name and its description to agree. AddFile
 * feeds only the first, AddRecord both.
 */
#include "tic/placed_files.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

TicRecord Ticket(const std::string& file, const std::string& description) {
  TicRecord tic;
  tic.fileName.Store(file);
  tic.description.Store(description);
  return tic;
}

TEST(PlacedFiles, KnowsAPlacedFileByItsNameInAnyCase) {
  PlacedFiles placed;
  // A single hash stays in the unsorted list, since merging starts at 4096, so HasFile finds it by
  // the linear search.
  placed.AddFile(Ticket("FOO.ZIP", "").fileName);
  EXPECT_TRUE(placed.HasFile(Ticket("FOO.ZIP", "").fileName));
  EXPECT_TRUE(placed.HasFile(Ticket("foo.zip", "").fileName));
  EXPECT_FALSE(placed.HasFile(Ticket("FOO.ARJ", "").fileName));
  EXPECT_EQ(placed.PlacedByRecord("A.TIC", Ticket("FOO.ZIP", "")), nullptr)
      << "a file this run placed has no ticket left to finish";
}

// Only the ticket a record was written for is finished by it: the same
// name, the same file, the same description.
TEST(PlacedFiles, FindsTheRecordOfATicketByItsNameAndItsFile) {
  JournalRecord record;
  record.ticketName = "A.TIC";
  record.placedName = "C:\\FILES\\FOO.ZIP";
  record.tic = Ticket("FOO.ZIP", "A file");
  PlacedFiles placed;
  placed.AddRecord(record);
  EXPECT_TRUE(placed.HasFile(record.tic.fileName));
  struct Case {
    const char* name;
    const char* ticket;
    TicRecord tic;
    bool found;
  };
  // Each case that is not found changes one part of the match: B.TIC misses the map, the other two
  // find A.TIC's entry and fail on a field.
  const Case cases[] = {
      {"its ticket", "A.TIC", Ticket("FOO.ZIP", "A file"), true},
      {"its ticket in another case", "a.tic", Ticket("FOO.ZIP", "A file"),
       true},
      {"another ticket for the file", "B.TIC", Ticket("FOO.ZIP", "A file"),
       false},
      {"its name for another file", "A.TIC", Ticket("BAR.ZIP", "A file"),
       false},
      {"its name and file, another description", "A.TIC",
       Ticket("FOO.ZIP", "Another"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string* placedName = placed.PlacedByRecord(c.ticket, c.tic);
    // A mismatch ends the test here, before a null name could be read below.
    ASSERT_EQ(placedName != nullptr, c.found);
    if (c.found) {
      EXPECT_EQ(*placedName, "C:\\FILES\\FOO.ZIP");
    }
  }
}

}  // namespace
}  // namespace ferrow
