// Drive letters mapped onto host directories. Each drive keeps its own current
// directory; the current drive never changes during a run.
#pragma once

#include <optional>
#include <string>

namespace ferrow {

// Reads FERROW_DRIVE_A .. FERROW_DRIVE_Z (C: is "/" unless FERROW_DRIVE_C is
// set; other letters exist only when set), makes current the mapped drive whose
// root is the longest prefix of the host working directory, with the working
// directory as its current directory; every other drive starts at its root.
// Returns false when the working directory lies under no mapped root.
bool InitDrives();

// The current drive's letter, upper case.
char CurrentDrive();
// The host root of a drive, or nothing when the letter is not mapped.
std::optional<std::string> DriveRoot(char letter);
// The current directory of a drive as a host path below its root, such as
// "" for the root or "FIDO/INBOUND" (the spelling the file system holds).
std::string DriveDirectory(char letter);
// Sets a drive's current directory (host path below its root, no leading or
// trailing slash). Used by ChangeDirectory.
void SetDriveDirectory(char letter, const std::string& below);

}  // namespace ferrow
