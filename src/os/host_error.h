// The one table that turns a host error code into the system's error number.
#pragma once

#include <string>
#include <string_view>

#include "text/run_error.h"

namespace ferrow {

// The error number for an errno value: ENOSPC 61, EACCES 75, EROFS 70, ENOENT
// 53, ENOTDIR 76, EEXIST 58, EXDEV 74, EMFILE 67, EIO 57, and 57 for the rest.
ErrorNumber ErrorNumberFor(int hostError);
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

// The system's reason for a host error code, such as "No such file or
// directory" for ENOENT.
std::string HostReason(int hostError);
// A name as the run gave it with the host path it stands for:
// "C:\LOGS\TICKS.LOG (/srv/bbs/LOGS/TICKS.LOG)". Blanks that only fill the
// name are left out.
std::string NamedPath(std::string_view dosName, std::string_view hostPath);
// What a sysop reads about a failing operation: "cannot <operation> <what>:
// <reason>", such as "cannot open C:\LOGS\TICKS.LOG
// (/srv/bbs/LOGS/TICKS.LOG): No such file or directory".
std::string FailureDetail(std::string_view operation, std::string_view what,
                          int hostError);
// The same with a reason of the system's own, such as "still being
// written".
std::string FailureDetail(std::string_view operation, std::string_view what,
                          std::string_view reason);
// Raises the RunError for an errno value with a detail, placed where it is
// called.
[[noreturn]] void RaiseHostFailure(int hostError, std::string detail,
                                   const char* file = __builtin_FILE(),
                                   unsigned line = __builtin_LINE());
// RaiseRenameErrorFor with a detail.
[[noreturn]] void RaiseRenameFailure(int hostError, std::string detail,
                                     const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE());

}  // namespace ferrow
