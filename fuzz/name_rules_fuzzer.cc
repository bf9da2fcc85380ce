// Feeds arbitrary names to the name rules. A name either resolves to a host
// path below its drive's root or raises a RunError; a control byte, and a
// wildcard in a file name, must raise 64. The same name is looked up exactly,
// as a long received file's name is.
#include <limits.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/drives.h"
#include "os/file_system.h"
#include "platform/files.h"
#include "platform/names.h"
#include "text/run_error.h"

namespace {

namespace fs = std::filesystem;

// The scratch trees made, removed when the process ends.
std::vector<std::string>& Scratches() {
  static std::vector<std::string> made;
  return made;
}

void RemoveScratches() {
  std::error_code ignored;
  for (const std::string& scratch : Scratches()) {
    fs::remove_all(scratch, ignored);
  }
}

std::string MakeScratch() {
  std::string pattern =
      (fs::temp_directory_path() / "ferrow-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) abort();
  if (Scratches().empty()) atexit(RemoveScratches);
  Scratches().push_back(pattern);
  return pattern;
}

ferrow::PosixFileSystem& System() {
  static ferrow::PosixFileSystem system;
  return system;
}

// The files every input is resolved on, and the drive table they map.
ferrow::Files& TheFiles() {
  static ferrow::Files files{System()};
  return files;
}
ferrow::DriveTable& TheDrives() {
  static ferrow::DriveTable drives;
  return drives;
}

// Drive C: and D: mapped onto scratch trees with a few entries in them, so
// that names meet existing and missing components of mixed case.
void PrepareDrives() {
  static bool prepared = false;
  if (prepared) return;
  std::string c = MakeScratch();
  std::string d = MakeScratch();
  fs::create_directories(c + "/Fido/Inbound");
  fs::create_directories(d + "/FILES");
  std::ofstream(c + "/Fido/Inbound/ABC.TIC") << "x";
  std::ofstream(c + "/ferrow.cfg") << "x";
  setenv("FERROW_DRIVE_C", c.c_str(), 1);
  setenv("FERROW_DRIVE_D", d.c_str(), 1);
  fs::current_path(c + "/Fido");
  if (!TheFiles().MapDrives() || !TheDrives().Map()) abort();
  prepared = true;
}

void Fail(const char* what, std::string_view name) {
  std::fprintf(stderr, "name rules: %s for \"%.*s\"\n", what,
               static_cast<int>(name.size()), name.data());
  abort();
}

// The exact look-up of a long name: a name with a byte no file name may
// hold raises 64; any other is found in the current directory under its own
// bytes, or one that differs from them only in case.
void CheckExact(std::string_view name) {
  bool unsafe = name.empty() || name == "." || name == "..";
  for (unsigned char byte : name) {
    unsafe = unsafe || byte < 0x20 ||
             std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) !=
                 std::string_view::npos;
  }
  try {
    const ferrow::DosPath resolved = TheFiles().ResolveExact(name);
    if (unsafe) Fail("an unsafe exact name taken", name);
    if (resolved.finalPart.size() != name.size()) {
      Fail("an exact name found under another length", name);
    }
    if (resolved.hostPath !=
        resolved.hostDirectory + "/" + resolved.finalPart) {
      Fail("an exact name outside the current directory", name);
    }
  } catch (const ferrow::RunError& error) {
    if (error.number() != ferrow::kBadFileName) {
      Fail("an exact name raised other than 64", name);
    }
    if (!unsafe && name.size() <= NAME_MAX) {
      Fail("a safe exact name refused", name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareDrives();
  if (size == 0) return 0;
  const ferrow::NameUse uses[] = {ferrow::NameUse::kFile,
                                  ferrow::NameUse::kPattern,
                                  ferrow::NameUse::kDirectory};
  ferrow::NameUse use = uses[data[0] % 3];
  std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);

  bool control = false;
  for (unsigned char byte : name) control = control || byte < 0x20;
  bool wildcard = name.find_first_of("*?") != std::string_view::npos;
  bool mustFail = control || (use == ferrow::NameUse::kFile && wildcard);

  try {
    ferrow::DosPath resolved = TheFiles().Resolve(name, use);
    if (mustFail) Fail("no error", name);
    std::optional<std::string> root = TheDrives().Root(resolved.drive);
    if (!root) Fail("resolved onto an unmapped drive", name);
    if (resolved.hostPath.compare(0, root->size(), *root) != 0) {
      Fail("host path outside the drive's root", name);
    }
    if (resolved.exists && !resolved.directoryExists) {
      Fail("an existing entry in a missing directory", name);
    }
  } catch (const ferrow::RunError& error) {
    if (control && error.number() != ferrow::kBadFileName) {
      Fail("a control byte did not raise 64", name);
    }
  }
  CheckExact(name);
  return 0;
}
