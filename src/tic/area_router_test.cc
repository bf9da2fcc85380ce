#include "tic/area_router.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/area_table.h"
#include "testing/temp_tree.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

TEST(FindSlot, ComparesWholeTagsWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::string ticketTag;
    int expected;
  };
  const Case cases[] = {
      {"exact", "UTILS", 2},
      {"other case", "utils", 2},
      {"lower slot wins over same tag", "GAMES", 1},
      {"leading blank must match", " NEW", 3},
      {"without the blank", "NEW", 0},
      {"no slot", "OTHER", 0},
      {"blank tag never matches blank slots", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    AreaTable& table = TheAreaTable();
    table.slots[0].tag.Store("games");
    table.slots[1].tag.Store("UTILS");
    table.slots[2].tag.Store(" NEW");
    table.slots[3].tag.Store("GAMES");
    CurrentTic().areaTag.Store(c.ticketTag);
    EXPECT_EQ(FindSlot(), c.expected);
  }
}

TEST(FindTicketProblem, TagFirstThenFileName) {
  struct Case {
    const char* name;
    int slot;
    std::string file;
    TicketProblem expected;
  };
  const Case cases[] = {
      {"routable", 1, "FOO.ZIP", TicketProblem::kNone},
      {"inner blank is fine", 1, "MY FILE.ZIP", TicketProblem::kNone},
      {"no slot", 0, "FOO.ZIP", TicketProblem::kUnknownArea},
      {"no slot and bad name", 0, "..", TicketProblem::kUnknownArea},
      {"blank", 1, "", TicketProblem::kBadFileName},
      {"dot", 1, ".", TicketProblem::kBadFileName},
      {"backslash", 1, "A\\B.ZIP", TicketProblem::kBadFileName},
      {"colon", 1, "C:B.ZIP", TicketProblem::kBadFileName},
      {"question mark", 1, "B?.ZIP", TicketProblem::kBadFileName},
      {"control byte", 1, "B\x01.ZIP", TicketProblem::kBadFileName},
      {"bar", 1, "A|B", TicketProblem::kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    CurrentTic().fileName.Store(c.file);
    EXPECT_EQ(FindTicketProblem(c.slot), c.expected);
  }
}

}  // namespace
}  // namespace ferrow
