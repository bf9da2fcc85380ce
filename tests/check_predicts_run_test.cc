// --check and a run agree: every set-up that --check finds a problem in is
// one that a run stops on or gets wrong, and every set-up a run stops on or
// gets wrong is one that --check finds a problem in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/ferrow_command.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// What a run on the set-up does with its one ticket.
enum class Outcome {
  kPlaced,    // the file placed, the packet made: nothing wrong
  kStops,     // exit 1
  kNoPacket,  // exit 3
  kWrong,     // exit 0, but the packet's member carries a host path
};

struct Case {
  const char* name;
  std::string settings{};      // appended to the standard ferrow.cfg
  std::string areas{};         // appended to the standard ferrow.bbs
  std::string area = "UTILS";  // the ticket's
  Outcome outcome = Outcome::kPlaced;
};

// Whether the packet's one member is named with a directory.
bool MemberHasAPath(const TempTree& tree) {
  const std::string command =
      "unzip -Z1 '" + tree.Path("QWK/MYBBS.rep") + "' | grep -q /";
  return std::system(command.c_str()) == 0;
}

Outcome RunOutcome(const Case& c) {
  TempTree tree;
  WriteStandardSetup(tree, c.settings, c.areas);
  WriteTicket(tree, "A.TIC", c.area, "FOO.ZIP", "a file");
  tree.Write("IN/FOO.ZIP", "f");
  const FerrowResult r = RunFerrow(tree);
  if (r.status == 1) return Outcome::kStops;
  if (r.status == 3) return Outcome::kNoPacket;
  EXPECT_EQ(r.status, 0) << r.err;
  return MemberHasAPath(tree) ? Outcome::kWrong : Outcome::kPlaced;
}

bool CheckFindsAProblem(const Case& c) {
  TempTree tree;
  WriteStandardSetup(tree, c.settings, c.areas);
  const FerrowResult r = RunFerrowWith(tree, {"--check"}, {});
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.out << r.err;
  return r.status == 1;
}

TEST(CheckPredictsRun, AFindingExactlyWhereTheRunStopsOrGetsItWrong) {
  const Case cases[] = {
      {.name = "the standard set-up", .outcome = Outcome::kPlaced},
      {.name = "the built-in packer",
       .settings = "PACKER=\r\n",
       .outcome = Outcome::kPlaced},
      {.name = "zip with -j",
       .settings = "PACKER=zip -j -q\r\n",
       .outcome = Outcome::kPlaced},
      {.name = "a value too long",
       .settings = "BBSID=ABCDEFGHI\r\n",
       .outcome = Outcome::kStops},
      {.name = "QWKDIR without its backslash",
       .settings = "QWKDIR=C:\\QWK\r\n",
       .outcome = Outcome::kStops},
      {.name = "CONF not a number",
       .settings = "CONF=FID\r\n",
       .outcome = Outcome::kStops},
      {.name = "File Area not a number",
       .areas = "File Area 1=abc\r\n",
       .outcome = Outcome::kStops},
      {.name = "Path without its backslash",
       .areas = "Path 1=C:\\FILES\\UTIL\r\n",
       .outcome = Outcome::kStops},
      {.name = "INBOUND missing",
       .settings = "INBOUND=C:\\NOWHERE\r\n",
       .outcome = Outcome::kStops},
      {.name = "no area set",
       .areas = "Area 1=\r\nArea 2=\r\n",
       .outcome = Outcome::kStops},
      {.name = "an area on a drive nothing maps",
       .areas = "Area 3=FAR\r\nPath 3=D:\\FAR\\\r\n",
       .area = "FAR",
       .outcome = Outcome::kStops},
      {.name = "a packer that is not there",
       .settings = "PACKER=nosuchpacker -x\r\n",
       .outcome = Outcome::kNoPacket},
      {.name = "zip without -j",
       .settings = "PACKER=zip -q\r\n",
       .outcome = Outcome::kWrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunOutcome(c);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(CheckFindsAProblem(c), outcome != Outcome::kPlaced);
  }
}

}  // namespace
}  // namespace ferrow
