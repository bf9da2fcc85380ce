// Drive letters mapped onto host directories. Each drive keeps its own current
// directory; the current drive never changes during a run.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace ferrow {

class DriveTable {
 public:
  // Reads FERROW_DRIVE_A .. FERROW_DRIVE_Z (C: is "/" unless FERROW_DRIVE_C is
  // set; other letters exist only when set), makes current the mapped drive
  // whose root is the longest prefix of the host working directory, with the
  // working directory as its current directory; every other drive starts at
  // its root. Returns false when the working directory lies under no mapped
  // root.
  bool Map();
  // True when the drive's letter has its own FERROW_DRIVE_ variable; C: is
  // mapped without one, to the host's root.
  static bool VariableSet(char letter);
  // The current drive's letter, upper case.
  char current() const { return current_; }
  // The host root of a drive, or nothing when the letter is not mapped.
  const std::optional<std::string>& Root(char letter) const;
  // The current directory of a drive as a host path below its root, such as
  // "" for the root or "FIDO/INBOUND" (the spelling the file system holds).
  const std::string& Directory(char letter) const;
  // Sets a drive's current directory (host path below its root, no leading or
  // trailing slash).
  void SetDirectory(char letter, const std::string& below);

 private:
  struct Drive {
    std::optional<std::string> root;
    std::string directory;  // below the root, no leading or trailing slash
  };
  std::array<Drive, 26> drives_;
  char current_ = 'C';
};

}  // namespace ferrow
