#include "tic/tic_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "testing/temp_tree.h"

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

TEST(CountTics, CountsOnlyPlainVisibleTicketsInAnyCase) {
  TempTree tree;
  tree.Write("A.TIC", "");
  tree.Write("b.tic", "");
  tree.Write("C.Tic", "");
  tree.Write(".hidden.tic", "");
  tree.Write("D.TIC.BAK", "");
  tree.MakeDirectory("DIR.TIC");
  Console console;
  EXPECT_EQ(CountTics(tree.files(), "*.tic       ", console, tree.root()), 3);
  // Tickets found: nothing is written on the screen.
  EXPECT_EQ(console.RowText(9), std::string(80, ' '));
}

TEST(TicQueue, TakesEveryTicketOnceInNameOrder) {
  TempTree tree;
  for (const char* n : {"B.TIC", "A.TIC", "c.tic"}) tree.Write(n, "");
  TicQueue queue(tree.files(), "*.tic");
  EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
            (std::vector<std::string>{"A.TIC", "B.TIC", "c.tic"}));
}

TEST(TicQueue, TicketArrivingDuringTheRunIsTakenToo) {
  TempTree tree;
  tree.Write("B.TIC", "");
  TicQueue queue(tree.files(), "*.tic");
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
  TicQueue queue(tree.files(), "*.tic");
  EXPECT_EQ(Drain(queue, tree, /*removeEach=*/false),
            (std::vector<std::string>{"B.TIC"}));
  EXPECT_TRUE(tree.Exists("*.tic"));
}

TEST(TicQueue, TicketRemovedSinceTheListingIsPassedOver) {
  TempTree tree;
  tree.Write("A.TIC", "");
  tree.Write("B.TIC", "");
  TicQueue queue(tree.files(), "*.tic");
  EXPECT_EQ(NextName(queue, tree), "A.TIC");
  std::remove(tree.Path("B.TIC").c_str());
  EXPECT_EQ(NextName(queue, tree), "");
}

}  // namespace
}  // namespace ferrow
