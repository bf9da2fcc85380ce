// The one table that turns a host error code into the system's error number.
#pragma once

#include <source_location>

namespace ferrow {

// The error number for an errno value: ENOSPC 61, EACCES 75, EROFS 70, ENOENT
// 53, ENOTDIR 76, EEXIST 58, EXDEV 74, EMFILE 67, EIO 57, and 57 for the rest.
int ErrorNumberFor(int hostError);
// Raises the RunError for the current errno.
[[noreturn]] void RaiseHostError(
    std::source_location place = std::source_location::current());
[[noreturn]] void RaiseHostError(
    int hostError,
    std::source_location place = std::source_location::current());

}  // namespace ferrow
