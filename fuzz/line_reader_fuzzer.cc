// Feeds arbitrary file contents to an input channel and checks that the line
// reader gives lines free of CR, LF and NUL, reaches its end and stops there.
// The bytes stay in memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/memory_files.h"
#include "testing/memory_file.h"
#include "text/run_error.h"

namespace {

constexpr char kTarget[] = "line reader";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ferrow::TextInput in = ferrow::MemoryInput(bytes);
  std::size_t lines = 0;
  while (!in.AtEnd()) {
    if (++lines > size) ferrow::FuzzFailure(kTarget, "more lines than bytes");
    const std::string line = in.ReadLine();
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      ferrow::FuzzFailure(kTarget, "a line holds CR, LF or NUL");
    }
  }
  bool raised62 = false;
  try {
    in.ReadLine();
  } catch (const ferrow::RunError& error) {
    raised62 = error.number() == ferrow::kInputPastEnd;
  }
  if (!raised62) {
    ferrow::FuzzFailure(kTarget, "reading at the end did not raise 62");
  }
  in.Close();
  return 0;
}
