// Feeds arbitrary file contents to an input channel and checks that the line
// reader gives lines free of CR, LF and NUL, reaches its end and stops there.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/files.h"
#include "text/run_error.h"
#include "channels/channels.h"

namespace {

// A scratch directory, mapped as drive C: and made current once per process,
// and the files on it.
ferrow::Files& ScratchFiles() {
  static ferrow::PosixFileSystem system;
  static ferrow::Files files{system};
  static bool entered = false;
  if (entered) return files;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "ferrow-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) abort();
  setenv("FERROW_DRIVE_C", pattern.c_str(), 1);
  std::filesystem::current_path(pattern);
  if (!files.MapDrives()) abort();
  entered = true;
  return files;
}

void Fail(const char* what) {
  std::fprintf(stderr, "line reader: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ferrow::Files& files = ScratchFiles();
  {
    std::ofstream file("IN.TXT", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data),
               static_cast<std::streamsize>(size));
  }
  ferrow::Channels channels{files};
  ferrow::TextChannel& in =
      channels.Open("IN.TXT", 1, ferrow::ChannelKind::kInput);
  std::size_t lines = 0;
  while (!in.AtEnd()) {
    if (++lines > size) Fail("more lines than bytes");
    std::string line = in.ReadLine();
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      Fail("a line holds CR, LF or NUL");
    }
  }
  bool raised62 = false;
  try {
    in.ReadLine();
  } catch (const ferrow::RunError& error) {
    raised62 = error.number() == ferrow::kInputPastEnd;
  }
  if (!raised62) Fail("reading at the end did not raise 62");
  channels.Close(1);
  return 0;
}
