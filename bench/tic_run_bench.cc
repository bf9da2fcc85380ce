// Times whole ferrow runs over inbound directories of 1,000, 10,000 and
// 100,000 tickets and reports the cost per ticket and the peak memory. With
// --slots S, the area table sets S slots and the tickets' two areas are the
// last two of them.
//
//   tic_run_bench [--slots S] [N ...]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_tree.h"

using ferrow::bench::BuildTree;
using ferrow::bench::MovedFiles;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<long> counts = {1000, 10000, 100000};
  int slots = 2;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--slots") {
    slots = std::atoi(argv[2]);
    first = 3;
  }
  if (argc > first) {
    counts.clear();
    for (int i = first; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  }
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root =
      fs::path(tmp && *tmp ? tmp : "/tmp") / "ferrow-bench-tree";
  std::printf("%10s %10s %14s %14s\n", "tickets", "seconds", "us/ticket",
              "peak RSS MB");
  for (long n : counts) {
    BuildTree(root, n, slots);
    const std::string command = "cd '" + (root / "FERROW").string() +
                                "' && FERROW_DRIVE_C='" + root.string() +
                                "' '" FERROW_BINARY "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    // Children's peak resident size so far: the runs grow, so it is this one's.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const long moved = MovedFiles(root);
    std::printf("%10ld %10.2f %14.1f %14.1f%s\n", n, seconds, seconds * 1e6 / n,
                usage.ru_maxrss / 1024.0,
                status == 0 && moved == n ? "" : "  (run FAILED)");
  }
  fs::remove_all(root);
  return 0;
}
