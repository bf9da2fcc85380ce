/*
 * Translates between three views of a failure: the reasons of HostFault, the host's errno values
 * and the error numbers a run sees. HostCode goes from reason to errno and ErrorNumberFor from
 * errno to number; the raising functions pass through the latter, the rename ones with one
 * exception laid over it. The text functions build the detail that RaiseHostFailure and
 * RaiseRenameFailure attach to the error they throw.
 */
#include "os/host_error.h"

#include <cerrno>
#include <cstring>

#include "text/run_error.h"

namespace ferrow {

int HostCode(HostFault fault) {
  switch (fault) {
    case HostFault::kNoEntry:
      return ENOENT;
    case HostFault::kNotDirectory:
      return ENOTDIR;
    case HostFault::kIsDirectory:
      return EISDIR;
    case HostFault::kAccessDenied:
      return EACCES;
    case HostFault::kNotPermitted:
      return EPERM;
    case HostFault::kExists:
      return EEXIST;
    case HostFault::kOtherMount:
      return EXDEV;
    case HostFault::kDiskFull:
      return ENOSPC;
    case HostFault::kInvalid:
      return EINVAL;
    case HostFault::kUnsupported:
      return ENOSYS;
    case HostFault::kLink:
      return ELOOP;
    case HostFault::kNoReader:
      return ENXIO;
    case HostFault::kNameTooLong:
      return ENAMETOOLONG;
    case HostFault::kInUse:
      return EAGAIN;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so that a compiler
  // can warn when a new enumerator gets no case.
  return EINVAL;
}

bool IsFault(int hostError, HostFault fault) {
  return hostError == HostCode(fault);
}

bool IsMissing(int hostError) {
  // ENOTDIR counts as well: below something that is no directory, no name can exist.
  return hostError == ENOENT || hostError == ENOTDIR;
}

ErrorNumber ErrorNumberFor(int hostError) {
  switch (hostError) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EEXIST:
    case ENOTEMPTY:
      return kFileAlreadyExists;
    case EXDEV:
      return kRenameAcrossDisks;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kPathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case ELOOP:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    case EBADMSG:
    case EUCLEAN:
      return kDiskMediaError;
    case ENOMEM:
      return kOutOfMemory;
    // Codes without a case, 0 among them, end here with the same number as EIO.
    // RenameErrorNumberFor has to name EIO itself to tell the two apart.
    case EIO:
    default:
      return kDeviceIoError;
  }
}

void RaiseHostError(const char* file, unsigned line) {
  // errno is read here, so the caller must make no call in between that could change it.
  RaiseHostErrorFor(errno, file, line);
}

void RaiseHostErrorFor(int hostError, const char* file, unsigned line) {
  throw RunError(ErrorNumberFor(hostError), file, line);
}

namespace {

// The number of a failed rename: an error that the drive does not report
// (one the table gives 57 for, other than EIO) is an illegal call.
ErrorNumber RenameErrorNumberFor(int hostError) {
  // EINVAL has no case in the table and becomes kIllegalFunctionCall; EIO stays kDeviceIoError,
  // and EACCES keeps its kPathFileAccessError.
  if (hostError != EIO && ErrorNumberFor(hostError) == kDeviceIoError) {
    return kIllegalFunctionCall;
  }
  return ErrorNumberFor(hostError);
}

}  // namespace

void RaiseRenameErrorFor(int hostError, const char* file, unsigned line) {
  throw RunError(RenameErrorNumberFor(hostError), file, line);
}

// The text is copied at once, since a later strerror call may overwrite the buffer it points to.
std::string HostReason(int hostError) { return std::strerror(hostError); }

std::string NamedPath(std::string_view dosName, std::string_view hostPath) {
  // An empty name, or one of blanks only, has no last non-blank and leaves nothing before the
  // bracket.
  const std::size_t end = dosName.find_last_not_of(' ');
  std::string text(end == std::string_view::npos ? std::string_view()
                                                 : dosName.substr(0, end + 1));
  text += " (";
  text += hostPath;
  text += ')';
  return text;
}

std::string FailureDetail(std::string_view operation, std::string_view what,
                          int hostError) {
  return FailureDetail(operation, what, HostReason(hostError));
}

std::string FailureDetail(std::string_view operation, std::string_view what,
                          std::string_view reason) {
  std::string detail = "cannot ";
  detail += operation;
  detail += ' ';
  detail += what;
  detail += ": ";
  detail += reason;
  return detail;
}

void RaiseHostFailure(int hostError, std::string detail, const char* file,
                      unsigned line) {
  throw RunError(ErrorNumberFor(hostError), file, line).With(std::move(detail));
}

void RaiseRenameFailure(int hostError, std::string detail, const char* file,
                        unsigned line) {
  throw RunError(RenameErrorNumberFor(hostError), file, line)
      .With(std::move(detail));
}

}  // namespace ferrow
