/*
 * Looks up an error number in one constant table and derives from its entry the reaction, the
 * fatal message and the cause a stop names. The three public functions share EntryFor, so a
 * number's texts and reactions come from the same row. Nothing here keeps state or writes output;
 * the caller acts on the answers.
 */
#include "run/error_table.h"

#include <optional>

namespace ferrow {

namespace {

// StopCause recognises this text by its address, so a table entry has to name this array; the same
// words spelled out again as a literal need not match.
constexpr char kUnexpected[] = "An unexpected FATAL error has occurred.";

struct ErrorEntry {
  ErrorNumber number;
  // The text before and after the file name (58 only names one); a null
  // message takes the error's own detail, which says what was refused.
  const char* message;
  const char* afterFileName;
  // How the run stops, and what a caller that can resume does instead.
  Reaction stop;
  // Empty where the number stops the run even for a caller that can resume.
  std::optional<Reaction> resumed = {};
};

// Numbers not listed stop the run with kUnexpected after a key.
constexpr ErrorEntry kErrors[] = {
    {kFileNotFound, kUnexpected, nullptr, Reaction::kFatalStop,
     Reaction::kReportMissingFile},
    {kFileGrowing, kUnexpected, nullptr, Reaction::kFatalStop,
     Reaction::kReportGrowingFile},
    {kFileChanged, kUnexpected, nullptr, Reaction::kFatalStop,
     Reaction::kSetAsideTicket},
    {kCopyBadCrc, kUnexpected, nullptr, Reaction::kFatalStop,
     Reaction::kSetAsideBadCrc},
    {kDeviceIoError, "You should probably format the diskette.", nullptr,
     Reaction::kFatalStop},
    {kFileAlreadyExists, "The File Name ", " Already Exists",
     Reaction::kFatalStop, Reaction::kReportTakenName},
    {kBadFileName, "The drive name you specified was not correct.", nullptr,
     Reaction::kFatalStop},
    {kDeviceUnavailable, "The drive you named is unavailable.", nullptr,
     Reaction::kFatalStop},
    {kDiskNotReady, "The drive was not ready. Check the drive!", nullptr,
     Reaction::kFatalStop},
    {kSettingsFileMissing, "File not found: ferrow.cfg", nullptr,
     Reaction::kFatalStop},
    {kAreaFileMissing, "File not found: ferrow.bbs", nullptr,
     Reaction::kFatalStop},
    {kBbsidNotSet, "BBSID is not set in ferrow.cfg.", nullptr,
     Reaction::kFatalStop},
    {kInboundNotSet, "INBOUND is not set in ferrow.cfg.", nullptr,
     Reaction::kFatalStop},
    {kReportNotSet, "REPORT is not set in ferrow.cfg.", nullptr,
     Reaction::kFatalStop},
    {kValueTooLong, nullptr, nullptr, Reaction::kFatalStop},
    {kValueRefused, nullptr, nullptr, Reaction::kFatalStop},
    {kNoAreaSet, "No area is set in ferrow.bbs.", nullptr,
     Reaction::kFatalStop},
    {kJournalUnusable, nullptr, nullptr, Reaction::kFatalStop},
    {kRunInterrupted, "The run was interrupted.", nullptr,
     Reaction::kFatalStopWithoutKey},
};

// EntryFor hands this out for whatever number is not listed, so its own number says nothing about
// the error looked up.
constexpr ErrorEntry kOtherError = {kIllegalFunctionCall, kUnexpected, nullptr,
                                    Reaction::kFatalStop};

const ErrorEntry& EntryFor(ErrorNumber number) {
  for (const ErrorEntry& entry : kErrors) {
    if (entry.number == number) return entry;
  }
  return kOtherError;
}

}  // namespace

Reaction DecideReaction(ErrorNumber number, Resume resume) {
  const ErrorEntry& entry = EntryFor(number);
  // Both conditions are needed: kFileNotFound with kYes gives kReportMissingFile, but kDiskFull
  // with kYes has no resumed reaction and falls through to kFatalStop.
  if (resume == Resume::kYes && entry.resumed) return *entry.resumed;
  return entry.stop;
}

std::string FatalMessage(const RunError& error, const FixedField& fileName) {
  const ErrorEntry& entry = EntryFor(error.number());
  if (entry.message == nullptr) {
    return error.detail().empty() ? kUnexpected : error.detail();
  }
  if (entry.afterFileName == nullptr) return entry.message;
  // The padding stays in the text: FOO.ZIP in a field of 12 brings five blanks, and the sixth
  // opens " Already Exists".
  return entry.message + fileName.Padded() + entry.afterFileName;
}

std::string StopCause(const RunError& error) {
  // A configuration file that is missing names where it was looked for.
  if (error.number() == kSettingsFileMissing ||
      error.number() == kAreaFileMissing) {
    return error.detail();
  }
  // Relies on kSettingsFileMissing being the lowest of the run's own stops. The two missing files
  // lie in this range too, so they have to be answered before it.
  if (error.number() >= kSettingsFileMissing) return "";
  if (!error.detail().empty()) return error.detail();
  if (EntryFor(error.number()).message != kUnexpected) return "";
  return StandardMessage(error.number());
}

}  // namespace ferrow
