// Completing and testing the system's DOS-style names and mapping them onto
// host paths, matching every component without regard to ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace ferrow {

enum class NameUse {
  kFile,       // a file to open, rename or test: no wildcards
  kPattern,    // a search or delete pattern: wildcards allowed in the last part
  kDirectory,  // a directory to change into
};

struct ResolvedName {
  char drive = 'C';
  // Host path. Every existing component has the spelling the file system
  // holds; a missing one keeps the spelling given.
  std::string hostPath;
  // The host directory that holds the final component, and that component.
  std::string hostDirectory;
  std::string finalPart;
  // Every directory on the way to the final component exists.
  bool directoryExists = false;
  // The final component exists (any kind of entry).
  bool exists = false;
};

// Completes a name: drive (current one when absent), directory (relative to
// that drive's current directory), . and .. resolved without climbing above
// the root, blanks at the end of a component and before the extension's dot
// dropped. Raises 64 for a byte below 0x20, '"', '+', ',', ';', '<', '=', '>',
// '[', ']', '|', a colon other than the drive's, or a wildcard outside a
// pattern's last part; 68 for a drive that is not mapped (64 wins).
ResolvedName ResolveName(std::string_view name, NameUse use);

// True when name is one bare file name that the rules accept: no drive or
// directory part, no wildcard, no refused byte, not empty, "." or "..".
bool IsPlainFileName(std::string_view name);

// The host path a name stands for (ResolveName's hostPath).
std::string HostPathOf(std::string_view name);

}  // namespace ferrow
