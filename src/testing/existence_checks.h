// Whether a DOS name stands for an existing file, directory or entry, for
// tests that look at what the system's operations left.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace ferrow {

// True when name is an existing plain file (any case). Raises 64, 68.
bool FileExists(Files& files, std::string_view name);
// True when name is an existing directory (any case). Raises 64, 68.
bool DirectoryExists(Files& files, std::string_view name);
// True when anything of that name exists (any case). Raises 64, 68.
bool NameExists(Files& files, std::string_view name);

}  // namespace ferrow
