// Feeds arbitrary bytes, as a received file, to the reader of an archive's
// FILE_ID.DIZ: it never fails on a file that reads, and a description it
// gives is one line of at most the bound's bytes, holding no control byte,
// no escape and no blank at its ends, and reads as itself again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/memory_files.h"
#include "testing/memory_file.h"
#include "text/run_error.h"
#include "tic/diz_description.h"

namespace {

constexpr char kTarget[] = "diz";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ferrow::MemoryFile file(bytes);
  std::string line;
  try {
    line = ferrow::ArchiveDescription(file);
  } catch (const ferrow::RunError& error) {
    ferrow::FuzzFailure(kTarget, error.what());
  }
  Require(line.size() <= ferrow::kDizMost, "the line is within the bound");
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    Require(byte >= 0x20 && byte != 0x7F, "no control byte or escape");
  }
  Require(line.empty() || (line.front() != ' ' && line.back() != ' '),
          "no blank at the ends");
  Require(ferrow::DizLine(line) == line, "the line reads as itself");
  // The bytes read as a description file give a line of the same kind.
  const std::string direct = ferrow::DizLine(bytes);
  Require(ferrow::DizLine(direct) == direct, "a line reads as itself");
  return 0;
}
