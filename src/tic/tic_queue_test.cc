#include "tic/tic_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/console.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// The stored name of the next ticket, or the empty text when none is left.
// The ticket comes resolved onto the file the tree holds.
std::string NextName(TicQueue& queue, const TempTree& tree) {
  std::optional<DosPath> ticket = queue.Next();
  if (!ticket) return "";
  EXPECT_TRUE(ticket->exists);
  EXPECT_EQ(ticket->hostPath, tree.Path(ticket->finalPart));
  return ticket->finalPart;
}

std::vector<std::string> Drain(TicQueue& queue, const TempTree& tree,
                               bool removeEach) {
  std::vector<std::string> names;
  for (std::string name = NextName(queue, tree); !name.empty();
       name = NextName(queue, tree)) {
    names.push_back(name);
    if (removeEach) std::remove(tree.Path(name).c_str());
  }
  return names;
}

TEST(ListTics, ListsOnlyPlainVisibleTicketsInAnyCaseInOrder) {
  TempTree tree;
  tree.Write("A.TIC", "");
  tree.Write("b.tic", "");
  tree.Write("C.Tic", "");
  tree.Write(".hidden.tic", "");
  tree.Write("D.TIC.BAK", "");
  tree.MakeDirectory("DIR.TIC");
  Console console;
  const PackedNames tickets =
      ListTics(tree.files(), "*.tic       ", console, tree.root());
  ASSERT_EQ(tickets.size(), 3u);
  EXPECT_EQ(tickets[0], "A.TIC");
  EXPECT_EQ(tickets[1], "C.Tic");
  EXPECT_EQ(tickets[2], "b.tic");
  // Tickets found: nothing is written on the screen.
  EXPECT_EQ(console.RowText(9), std::string(80, ' '));
}

// A symbolic link is no ticket, whatever it leads to: it is neither counted
// nor taken, so the run never reads, renames or deletes it.
TEST(TicketLinks, AreNeitherCountedNorTaken) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> make;  // makes LINK.TIC
  };
  const Case cases[] = {
      {"link to a ticket elsewhere",
       [](const TempTree& tree) {
         tree.Write("ELSEWHERE/REAL.TIC", "Area UTILS\r\n");
         fs::create_symlink(tree.Path("ELSEWHERE/REAL.TIC"),
                            tree.Path("LINK.TIC"));
       }},
      {"link to a ticket beside it",
       [](const TempTree& tree) {
         fs::create_symlink("A.TIC", tree.Path("LINK.TIC"));
       }},
      {"dangling link",
       [](const TempTree& tree) {
         fs::create_symlink("GONE.TIC", tree.Path("LINK.TIC"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.Write("A.TIC", "");
    c.make(tree);
    Console console;
    PackedNames tickets = ListTics(tree.files(), "*.tic", console, tree.root());
    EXPECT_EQ(tickets.size(), 1u);
    TicQueue queue(tree.files(), "*.tic", std::move(tickets));
    EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
              (std::vector<std::string>{"A.TIC"}));
  }
  // Only links: nothing to do.
  TempTree tree;
  fs::create_symlink("GONE.TIC", tree.Path("LINK.TIC"));
  Console console;
  EXPECT_TRUE(ListTics(tree.files(), "*.tic", console, "C:\\").empty());
  EXPECT_NE(console.RowText(9).find("Nothing to do!..."), std::string::npos);
}

TEST(TicQueue, TakesEveryTicketOnceInNameOrder) {
  TempTree tree;
  for (const char* n : {"B.TIC", "A.TIC", "c.tic"}) tree.Write(n, "");
  TicQueue queue(tree.files(), "*.tic", PackedNames());
  EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
            (std::vector<std::string>{"A.TIC", "B.TIC", "c.tic"}));
}

// The listing the run counted by is worked through first (a listing of the
// queue's own would give A.TIC first); what it did not hold comes with the
// next, and nothing twice.
TEST(TicQueue, WorksThroughTheCountedListingFirst) {
  TempTree tree;
  tree.Write("B.TIC", "");
  Console console;
  PackedNames counted = ListTics(tree.files(), "*.tic", console, tree.root());
  tree.Write("A.TIC", "");
  TicQueue queue(tree.files(), "*.tic", std::move(counted));
  EXPECT_EQ(NextName(queue, tree), "B.TIC");
  EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
            (std::vector<std::string>{"A.TIC"}));
}

TEST(TicQueue, TicketArrivingDuringTheRunIsTakenToo) {
  TempTree tree;
  tree.Write("B.TIC", "");
  TicQueue queue(tree.files(), "*.tic", PackedNames());
  EXPECT_EQ(NextName(queue, tree), "B.TIC");
  // Arrives after the listing, and sorts before the ticket already taken.
  tree.Write("A.TIC", "");
  EXPECT_EQ(NextName(queue, tree), "A.TIC");
  EXPECT_EQ(NextName(queue, tree), "");
}

TEST(TicQueue, TicketsWhoseNamesTheRulesRefuseAreLeftAlone) {
  TempTree tree;
  // Deleting "*.tic" by its name would take every other ticket with it.
  for (const char* n : {"*.tic", "A+B.TIC", "B.TIC"}) tree.Write(n, "");
  std::vector<std::string> refused;
  TicQueue queue(
      tree.files(), "*.tic", PackedNames(),
      [&refused](const std::string& name) { refused.push_back(name); });
  EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
            (std::vector<std::string>{"B.TIC"}));
  EXPECT_TRUE(tree.Exists("*.tic"));
  // Each is told once, though the queue lists the directory again at its end.
  EXPECT_EQ(refused, (std::vector<std::string>{"*.tic", "A+B.TIC"}));
}

// The queue hands out what the listing gave, without a look at each
// ticket: one removed since is handed out all the same, for its open to
// find it gone.
TEST(TicQueue, TicketRemovedSinceTheListingIsHandedOutUnlooked) {
  TempTree tree;
  tree.Write("A.TIC", "");
  tree.Write("B.TIC", "");
  TicQueue queue(tree.files(), "*.tic", PackedNames());
  EXPECT_EQ(NextName(queue, tree), "A.TIC");
  std::remove(tree.Path("B.TIC").c_str());
  const std::optional<DosPath> gone = queue.Next();
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->finalPart, "B.TIC");
  EXPECT_EQ(RaisedNumber([&] { tree.files().OpenEntry(*gone); }),
            kFileNotFound);
}

}  // namespace
}  // namespace ferrow
