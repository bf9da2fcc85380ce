// The one table that turns a host error code into the system's error number.
#pragma once

#include <string>
#include <string_view>

#include "text/run_error.h"

namespace ferrow {

// The host's reasons that the layers above tell apart. They never compare a
// host code themselves: they ask IsFault, and a refusal made before any host
// call carries the code HostCode gives, so that its detail reads as the
// host's own would.
enum class HostFault {
  kNoEntry,       // ENOENT: the name, or a directory on its way, is missing
  kNotDirectory,  // ENOTDIR: a part of the way is no directory
  kIsDirectory,   // EISDIR
  kAccessDenied,  // EACCES
  kNotPermitted,  // EPERM
  kExists,        // EEXIST
  kOtherMount,    // EXDEV: a rename that would cross mounts
  kDiskFull,      // ENOSPC
  kInvalid,       // EINVAL
  kUnsupported,   // ENOSYS
  kLink,          // ELOOP: a symbolic link where none is followed
  kNoReader,      // ENXIO: a socket, or a device that is not there
  kNameTooLong,   // ENAMETOOLONG
  kInUse,         // EAGAIN: a lease refused while the file is open for writing
};

// The host's code for a reason.
int HostCode(HostFault fault);
// Whether a host error code is that reason.
bool IsFault(int hostError, HostFault fault);
// Whether a host error code makes a name missing: only ENOENT and ENOTDIR do.
bool IsMissing(int hostError);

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
