// The one table that turns a host error code into the system's error number.
#pragma once

namespace ferrow {

// The error number for an errno value: ENOSPC 61, EACCES 75, EROFS 70, ENOENT
// 53, ENOTDIR 76, EEXIST 58, EXDEV 74, EMFILE 67, EIO 57, and 57 for the rest.
int ErrorNumberFor(int hostError);
// Raises the RunError for the current errno, placed where it is called.
[[noreturn]] void RaiseHostError(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());
// Raises the RunError for an errno value, placed where it is called.
[[noreturn]] void RaiseHostErrorFor(int hostError,
                                    const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE());

// Raises the RunError of a failed rename: an error that the drive does not
// report (one the table gives 57 for, other than EIO) is an illegal call.
[[noreturn]] void RaiseRenameErrorFor(int hostError,
                                      const char* file = __builtin_FILE(),
                                      unsigned line = __builtin_LINE());

}  // namespace ferrow
