// RunError: the numbered error that every failing operation raises, with the
// place of the operation that raised it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace ferrow {

// Every error number the run knows: those of failing operations, the run's
// own stops before any file operation fails, and the interruption.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  // Missing configuration files and settings that cannot work.
  kSettingsFileMissing = 240,  // ferrow.cfg
  kAreaFileMissing = 241,      // ferrow.bbs
  kBbsidNotSet = 242,
  kInboundNotSet = 243,
  kReportNotSet = 244,
  // A setting or area-table value longer than its key takes; the detail says
  // which.
  kValueTooLong = 245,
  // An area table whose slots all have a blank tag.
  kNoAreaSet = 246,
  // A value given in a form the run cannot use (a directory prefix without
  // its final separator, a number that is none); the detail says which.
  kValueRefused = 247,
  // A run journal that cannot be used; the detail says why and what to do.
  kJournalUnusable = 248,
  // A received file that changed while it was checked or moved: still being
  // written (its size or date moved), or its name no longer holding it. The
  // detail names the file; the ticket waits, or is set aside.
  kFileGrowing = 249,
  kFileChanged = 250,
  // A received file copied onto another file system whose bytes, as the
  // copy read them, have another CRC-32 than its ticket claims; the copy is
  // removed and the ticket set aside.
  kCopyBadCrc = 251,
  // A signal asked the run to stop; it is stopped at the next step boundary.
  kRunInterrupted = 255,
};

// The standard message of an error number, such as "File not found" for 53;
// "Unprintable error" for a number that has none.
std::string StandardMessage(ErrorNumber number);

class RunError : public std::exception {
 public:
  // The place defaults to the source file and line of the expression that
  // raises the error.
  explicit RunError(ErrorNumber number, const char* file = __builtin_FILE(),
                    unsigned line = __builtin_LINE());

  ErrorNumber number() const { return number_; }
  // The place of the failing operation as two groups of four upper-case hex
  // digits joined by ":" (the source file, then the line).
  std::string PlaceText() const;
  const char* what() const noexcept override { return message_.c_str(); }

  // What a sysop needs beyond the number: for a failing file operation the
  // operation, the DOS name, the host path and the system's reason, such as
  // "cannot open C:\LOGS\TICKS.LOG (/bbs/LOGS/TICKS.LOG): No such file or
  // directory"; empty when there is nothing more to say.
  const std::string& detail() const { return detail_; }
  // Gives the error its detail: throw RunError(number).With(text).
  RunError& With(std::string detail) {
    detail_ = std::move(detail);
    return *this;
  }

 private:
  ErrorNumber number_;
  std::uint16_t segment_;
  std::uint16_t offset_;
  std::string message_;
  std::string detail_;
};

}  // namespace ferrow
