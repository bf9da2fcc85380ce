// The ticket tree the benchmarks run ferrow over: a start directory, an
// inbound directory with n tickets and their files, and two areas; the run
// packs its message itself.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ferrow::bench {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Makes root anew: C:\FERROW with the settings and the area table, C:\IN with
// n tickets alternating between the areas UTILS and GAMES, and their files.
inline void BuildTree(const fs::path& root, long n) {
  fs::remove_all(root);
  fs::create_directories(root / "FERROW");
  fs::create_directories(root / "IN");
  fs::create_directories(root / "QWK");
  fs::create_directories(root / "FILES/UTIL");
  fs::create_directories(root / "FILES/GAMES");
  WriteFile(root / "FERROW/ferrow.cfg",
            "BBSID=BENCH\r\nINBOUND=C:\\IN\r\nQWKDIR=C:\\QWK\\\r\n"
            "REPORT=TICKS.LOG\r\nBULL=NEWFILES.BBS\r\n");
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

// How many received files a run moved into the two areas.
inline long MovedFiles(const fs::path& root) {
  const auto count = [](const fs::path& directory) {
    return std::distance(fs::directory_iterator(directory),
                         fs::directory_iterator{});
  };
  // Less the two listing files.
  return count(root / "FILES/UTIL") + count(root / "FILES/GAMES") - 2;
}

}  // namespace ferrow::bench
