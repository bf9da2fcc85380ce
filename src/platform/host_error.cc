/*
 * Maps errno values to the system's error numbers and throws them as RunError. All raising
 * functions end in ErrorNumberFor, and pass on the file and line of their caller.
 */
#include "platform/host_error.h"

#include <cerrno>

#include "text/run_error.h"

namespace ferrow {

int ErrorNumberFor(int hostError) {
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
    case EIO:
    default:
      return kDeviceIoError;
  }
}

// Reads errno on entry, so no call that may change it can come between the failure and this one.
void RaiseHostError(const char* file, unsigned line) {
  RaiseHostErrorFor(errno, file, line);
}

void RaiseHostErrorFor(int hostError, const char* file, unsigned line) {
  throw RunError(ErrorNumberFor(hostError), file, line);
}

void RaiseRenameErrorFor(int hostError, const char* file, unsigned line) {
  // EINVAL, for example, has no case of its own and becomes kIllegalFunctionCall here, while EIO
  // stays kDeviceIoError.
  if (hostError != EIO && ErrorNumberFor(hostError) == kDeviceIoError) {
    throw RunError(kIllegalFunctionCall, file, line);
  }
  RaiseHostErrorFor(hostError, file, line);
}

}  // namespace ferrow
