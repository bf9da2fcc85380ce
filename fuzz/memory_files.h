// The files a fuzz input is read from: a file system in memory whose one
// directory is drive C: and the current directory, made once per process,
// so that an input costs no disk access.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "platform/files.h"
#include "text/run_error.h"
#include "testing/memory_file_system.h"

namespace ferrow {

struct MemoryFiles {
  MemoryFileSystem system;
  Files files{system};
};

// The process's memory files, with drive C: mapped onto the working
// directory, which the memory file system stands in for.
inline MemoryFiles& TheMemoryFiles() {
  static MemoryFiles* memory = [] {
    auto* made = new MemoryFiles;
    setenv("FERROW_DRIVE_C", std::filesystem::current_path().c_str(), 1);
    if (!made->files.MapDrives()) abort();
    return made;
  }();
  return *memory;
}

// The input's bytes as a file of the memory directory.
inline void PutInput(const std::string& name, const std::uint8_t* data,
                     std::size_t size) {
  TheMemoryFiles().system.Put(
      name, std::string(reinterpret_cast<const char*>(data), size));
}

// Ends the process with the target's name and what went wrong, so that
// libFuzzer keeps the input.
[[noreturn]] inline void FuzzFailure(const char* target,
                                     std::string_view what) {
  std::fprintf(stderr, "%s: %.*s\n", target, static_cast<int>(what.size()),
               what.data());
  abort();
}

// Ends the process when holds is false.
inline void FuzzRequire(const char* target, bool holds, const char* what) {
  if (!holds) FuzzFailure(target, what);
}

// Runs a check of what a reader read and ends the process unless it
// refuses what its key table says it must: nothing when refused is empty,
// else a value too long (245) with a detail that begins with refused.
template <typename Check>
void RequireTooLongRefusal(const char* target, const Check& check,
                           const std::string& refused) {
  ErrorNumber raised{};
  std::string detail;
  try {
    check();
  } catch (const RunError& error) {
    raised = error.number();
    detail = error.detail();
  }
  if (refused.empty()) {
    FuzzRequire(target, raised == ErrorNumber{}, "good values refused");
    return;
  }
  FuzzRequire(target, raised == kValueTooLong, "a value too long passed");
  FuzzRequire(target, detail.starts_with(refused),
              "the refusal names another key");
}

}  // namespace ferrow
