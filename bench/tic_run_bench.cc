// Times whole ferrow runs over inbound directories of 1,000, 10,000 and
// 100,000 tickets and reports the cost per ticket and the peak memory.
//
//   tic_run_bench [N ...]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A start directory, an inbound directory with n tickets and their files,
// and two areas the tickets alternate between.
void BuildTree(const fs::path& root, long n) {
  fs::remove_all(root);
  fs::create_directories(root / "FERROW");
  fs::create_directories(root / "IN");
  fs::create_directories(root / "QWK");
  fs::create_directories(root / "FILES/UTIL");
  fs::create_directories(root / "FILES/GAMES");
  WriteFile(root / "FERROW/ferrow.cfg",
            "BBSID=BENCH\r\nINBOUND=C:\\IN\r\nQWKDIR=C:\\QWK\\\r\n"
            "REPORT=TICKS.LOG\r\nBULL=NEWFILES.BBS\r\nPACKER=true\r\n");
  WriteFile(
      root / "FERROW/ferrow.bbs",
      "Area 1=UTILS\r\nComment 1=Utilities\r\nPath 1=C:\\FILES\\UTIL\\\r\n"
      "File Area 1=12\r\nArea 2=GAMES\r\nComment 2=Games\r\n"
      "Path 2=C:\\FILES\\GAMES\\\r\nFile Area 2=14\r\n");
  char name[32];
  for (long i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "F%07ld.ZIP", i);
    const std::string file = name;
    std::snprintf(name, sizeof name, "T%07ld.TIC", i);
    WriteFile(root / "IN" / name,
              std::string("Area ") + (i % 2 ? "GAMES" : "UTILS") + "\r\nFile " +
                  file + "\r\nDesc Benchmark file " + file + "\r\n");
    WriteFile(root / "IN" / file, "x");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts = {1000, 10000, 100000};
  if (argc > 1) {
    counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  }
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root =
      fs::path(tmp && *tmp ? tmp : "/tmp") / "ferrow-bench-tree";
  std::printf("%10s %10s %14s %14s\n", "tickets", "seconds", "us/ticket",
              "peak RSS MB");
  for (long n : counts) {
    BuildTree(root, n);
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
    const long moved =
        std::distance(fs::directory_iterator(root / "FILES/UTIL"),
                      fs::directory_iterator{}) +
        std::distance(fs::directory_iterator(root / "FILES/GAMES"),
                      fs::directory_iterator{}) -
        2;  // the two listing files
    std::printf("%10ld %10.2f %14.1f %14.1f%s\n", n, seconds, seconds * 1e6 / n,
                usage.ru_maxrss / 1024.0,
                status == 0 && moved == n ? "" : "  (run FAILED)");
  }
  fs::remove_all(root);
  return 0;
}
