// A stop signal during a run ends it as a fatal stop between two steps, with
// every ticket either handled whole or left as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

long CountFiles(const std::string& directory, const std::string& extension) {
  long count = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == extension) ++count;
  }
  return count;
}

long CountLines(const std::string& bytes) {
  long count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

TEST(InterruptedRun, StopSignalEndsTheRunWithNothingHalfDone) {
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(signal);
    TempTree tree;
    WriteStandardSetup(tree);
    constexpr long kTickets = 3000;
    for (long i = 0; i < kTickets; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%05ld", i);
      WriteTicket(tree, std::string(name) + ".TIC", "UTILS",
                  std::string(name) + ".ZIP", "file");
      tree.Write("IN/" + std::string(name) + ".ZIP", "x");
    }
    // The run goes on in the background; its pid and status land in files.
    const std::string command =
        "cd '" + tree.Path("FERROW") + "' && FERROW_DRIVE_C='" + tree.root() +
        "' ASAN_OPTIONS=verify_asan_link_order=0 sh -c '\"$0\" </dev/null "
        ">/dev/null 2>../stderr & echo $! >../pid; wait $!; echo $? "
        ">../status.tmp; mv ../status.tmp ../status' '" FERROW_BINARY "' &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Wait until some tickets are handled, then send the signal.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CountFiles(tree.Path("FILES/UTIL"), ".ZIP") < 10 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string kill =
        "kill -" + std::string(signal) + " $(cat '" + tree.Path("pid") + "')";
    ASSERT_EQ(std::system(kill.c_str()), 0);
    while (!tree.Exists("status") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(tree.Exists("status")) << "the run did not end";
    EXPECT_EQ(tree.Read("status"), "1\n");
    EXPECT_EQ(tree.Read("stderr"),
              "ferrow: The run was interrupted.\nferrow: Cannot continue.\n");
    EXPECT_NE(tree.Read("FERROW/ferrow.err").find("The run was interrupted."),
              std::string::npos);
    // Every ticket is handled whole or left alone: no file is lost or listed
    // without having been moved.
    const long moved = CountFiles(tree.Path("FILES/UTIL"), ".ZIP");
    const long waiting = CountFiles(tree.Path("IN"), ".ZIP");
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, kTickets) << "the signal came too late to test anything";
    EXPECT_EQ(moved + waiting, kTickets);
    EXPECT_EQ(CountFiles(tree.Path("IN"), ".TIC"), waiting);
    EXPECT_EQ(CountLines(tree.Read("FILES/UTIL/UTILS.bbs")), moved);
  }
}

}  // namespace
}  // namespace ferrow
