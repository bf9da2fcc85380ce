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

// The area table's lines of slot N: its tag, comment, path and file area.
inline std::string SlotLines(int slot, const std::string& tag,
                             const std::string& comment,
                             const std::string& path) {
  const std::string n = std::to_string(slot);
  return "Area " + n + "=" + tag + "\r\nComment " + n + "=" + comment +
         "\r\nPath " + n + "=" + path + "\r\nFile Area " + n + "=" +
         std::to_string(10 + slot) + "\r\n";
}

// Makes root anew: C:\FERROW with the settings and the area table, C:\IN with
// n tickets alternating between the areas UTILS and GAMES, and their files.
// With slots past 2, UTILS and GAMES take the last two of them and the ones
// before hold areas no ticket names, so that every ticket is routed past
// them all.
inline void BuildTree(const fs::path& root, long n, int slots = 2) {
  fs::remove_all(root);
  fs::create_directories(root / "FERROW");
  fs::create_directories(root / "IN");
  fs::create_directories(root / "QWK");
  fs::create_directories(root / "FILES/UTIL");
  fs::create_directories(root / "FILES/GAMES");
  WriteFile(root / "FERROW/ferrow.cfg",
            "BBSID=BENCH\r\nINBOUND=C:\\IN\r\nQWKDIR=C:\\QWK\\\r\n"
            "REPORT=TICKS.LOG\r\nBULL=NEWFILES.BBS\r\n");
  std::string areas;
  if (slots <= 2) {
    areas =
        "Area 1=UTILS\r\nComment 1=Utilities\r\nPath 1=C:\\FILES\\UTIL\\\r\n"
        "File Area 1=12\r\nArea 2=GAMES\r\nComment 2=Games\r\n"
        "Path 2=C:\\FILES\\GAMES\\\r\nFile Area 2=14\r\n";
  } else {
    for (int slot = 1; slot <= slots - 2; ++slot) {
      areas += SlotLines(slot, "FILL" + std::to_string(slot), "Filler",
                         "C:\\FILES\\UTIL\\");
    }
    areas += SlotLines(slots - 1, "UTILS", "Utilities", "C:\\FILES\\UTIL\\") +
             SlotLines(slots, "GAMES", "Games", "C:\\FILES\\GAMES\\");
  }
  WriteFile(root / "FERROW/ferrow.bbs", areas);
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
