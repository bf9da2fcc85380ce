// File and directory operations on the system's names.
#pragma once

#include <string>
#include <string_view>

namespace ferrow {

// Deletes every plain file that matches the name (wildcards allowed). Raises
// 53 when none matches, 75 for a read-only file or directory, 64, 68, 76.
void DeleteFile(std::string_view name);
// Gives the file oldName the name newName, moving it into another directory of
// the same drive. Across mounts of one drive it copies to a temporary name in
// the target directory, flushes, renames into place and then deletes the
// source. Raises 53 (no such file), 58 (newName exists, in any case), 74
// (another drive letter), 76 (a directory missing), 64, 68, 75, 5.
void RenameFile(std::string_view oldName, std::string_view newName);
// Makes the path the current directory of its drive; the current drive does
// not change. Raises 76 (missing), 75 (not a directory or refused), 64, 68.
void ChangeDirectory(std::string_view path);
// The current drive and directory, such as C:\FIDO\INBOUND, or C:\ at a root.
std::string CurrentDirectory();

// True when name is an existing plain file (any case). Raises 64, 68.
bool FileExists(std::string_view name);
// True when name is an existing directory (any case). Raises 64, 68.
bool DirectoryExists(std::string_view name);
// True when anything of that name exists (any case). Raises 64, 68.
bool NameExists(std::string_view name);
// The upper-case drive letter that the name lies on.
char DriveOf(std::string_view name);

}  // namespace ferrow
