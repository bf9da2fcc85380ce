#include "channels/line_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "os/file_system.h"
#include "platform/files.h"
#include "testing/memory_file.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

using Lines = std::vector<std::string>;

// Every line an input channel gives for a file's bytes. Fails the test when
// the reader gives more lines than the file has bytes, so a reader that stops
// making progress ends here instead of looping.
Lines ReadAllLines(std::string bytes) {
  MemoryFile file(bytes);
  LineReader reader;
  Lines lines;
  while (!reader.AtEnd(file)) {
    if (lines.size() > bytes.size()) {
      ADD_FAILURE() << "reader gives more lines than bytes";
      break;
    }
    lines.push_back(reader.ReadLine(file));
  }
  EXPECT_EQ(RaisedNumber([&] { reader.ReadLine(file); }), kInputPastEnd);
  return lines;
}

TEST(LineReader, EndsLinesAtCrLfAndCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"mixed ends and Ctrl-Z",
       "A\r\nB\nC\r\r\n\x1A"
       "D",
       {"A", "B", "C", ""}},
      {"LF only", "one\ntwo\nthree\n", {"one", "two", "three"}},
      {"CR only", "one\rtwo\rthree\r", {"one", "two", "three"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"NUL dropped", std::string("A\0B\r\n\0\r\n", 8), {"AB", ""}},
      {"only NULs", std::string("\0\0", 2), {""}},
      {"trailing Ctrl-Z", "A\r\nB\r\n\x1A", {"A", "B"}},
      {"Ctrl-Z inside a line",
       "AB\x1A"
       "CD\r\n",
       {"AB"}},
      {"Ctrl-Z first",
       "\x1A"
       "A\r\n",
       {}},
      {"empty file", "", {}},
      {"high bytes and tabs kept", "\xC4\t\xFE\r\n", {"\xC4\t\xFE"}},
      {"blanks kept", "  A  \r\n", {"  A  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(c.bytes), c.lines);
  }
}

TEST(LineReader, ALongLineKeepsItsStartAndSaysWhetherMoreThanBlanksWent) {
  const std::size_t kept = LineReader::kLineKept;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    bool cut;  // of the first line
  };
  const Case cases[] = {
      {"a line of exactly what is kept",
       std::string(kept, 'L') + "\r\nshort",
       {std::string(kept, 'L'), "short"},
       false},
      {"longer than two reads, CR LF across the reads",
       std::string(64 * 1024 - 1, 'L') + "\r\nshort",
       {std::string(kept, 'L'), "short"},
       true},
      {"the rest only blanks",
       "A" + std::string(100000, ' ') + "\r\nnext",
       {"A" + std::string(kept - 1, ' '), "next"},
       false},
      {"a Ctrl-Z far out ends the file",
       std::string(200000, 'x') + "\x1A" + "y",
       {std::string(kept, 'x')},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    MemoryFile file(bytes);
    LineReader reader;
    Lines lines;
    bool firstCut = false;
    while (!reader.AtEnd(file)) {
      lines.push_back(reader.ReadLine(file));
      if (lines.size() == 1) firstCut = reader.LineWasCut();
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(firstCut, c.cut);
  }
}

// A file is read 64 KiB at a time and each line end is searched for once
// in what has been read: short lines, each with a NUL inside, run across
// the ends of two reads, so that an end or a NUL falls at every place
// around them.
TEST(LineReader, LinesAcrossTheEndsOfReadsAreWhole) {
  const char* const ends[] = {"\r\n", "\n", "\r"};
  for (const char* end : ends) {
    for (std::size_t shift = 0; shift < 12; ++shift) {
      SCOPED_TRACE(testing::Message()
                   << "end " << testing::PrintToString(std::string(end))
                   << ", shift " << shift);
      Lines lines = {std::string(shift, 'P')};
      std::string bytes = lines[0] + end;
      for (int i = 0; bytes.size() < 2 * 64 * 1024 + 100; ++i) {
        const std::string text = "L" + std::to_string(i);
        lines.push_back(text);
        bytes += text.substr(0, 1) + '\0' + text.substr(1) + end;
      }
      ASSERT_EQ(ReadAllLines(bytes), lines);
    }
  }
}

TEST(LineReader, OnRandomBytesGivesCleanLinesAndEnds) {
  std::mt19937 random(20240613);
  // Mostly the bytes the reader treats apart, so that their runs are common.
  const char special[] = {'\r', '\n', '\0', '\x1A', 'a', ' '};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string bytes(random() % 200, '\0');
    for (char& byte : bytes) {
      byte = random() % 3 == 0 ? static_cast<char>(random() % 256)
                               : special[random() % sizeof special];
    }
    Lines lines = ReadAllLines(bytes);
    std::string content = bytes.substr(0, bytes.find('\x1A'));
    std::size_t kept = 0;
    for (char byte : content) {
      if (byte != '\r' && byte != '\n' && byte != '\0') ++kept;
    }
    std::size_t given = 0;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)),
                std::string::npos);
      given += line.size();
    }
    // Every byte before the end mark other than line ends and NULs is given.
    EXPECT_EQ(given, kept);
  }
}

}  // namespace
}  // namespace ferrow
