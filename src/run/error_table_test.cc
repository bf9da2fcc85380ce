/*
 * Checks the error table's three public functions with rows of a number and the answer expected
 * for it. DecideReaction is tried with and without a caller that can resume, FatalMessage with and
 * without a detail, and StopCause on both sides of the line between failing operations and the
 * run's own stops. No run is started: the functions depend on their arguments alone, so the rows
 * are independent of each other and of their order.
 */
#include "run/error_table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(DecideReaction, ByNumberAndWhetherTheCallerCanResume) {
  struct Case {
    const char* name;
    // A plain int, so that a row can hold a bare number such as 999 beside the named ones; the
    // call below casts it back.
    int number;
    Resume resume;
    Reaction expected;
  };
  // A number that can resume appears twice, once for each Resume value, because only kYes may pick
  // its second reaction. The kYes rows for kDiskFull, kOutOfMemory and 999 show that a willing
  // caller is not enough: the entry has to offer a resumed reaction as well. kRunInterrupted gives
  // the same answer for both values.
  const Case cases[] = {
      {"missing received file where the loop can go on", kFileNotFound,
       Resume::kYes, Reaction::kReportMissingFile},
      {"missing file where nothing can resume", kFileNotFound, Resume::kNo,
       Reaction::kFatalStop},
      {"a file still being written waits", kFileGrowing, Resume::kYes,
       Reaction::kReportGrowingFile},
      {"a file still being written where nothing can resume", kFileGrowing,
       Resume::kNo, Reaction::kFatalStop},
      {"a file changed while checked is set aside", kFileChanged, Resume::kYes,
       Reaction::kSetAsideTicket},
      {"a file changed where nothing can resume", kFileChanged, Resume::kNo,
       Reaction::kFatalStop},
      {"a copy with a bad CRC is set aside as one", kCopyBadCrc, Resume::kYes,
       Reaction::kSetAsideBadCrc},
      {"a copy with a bad CRC where nothing can resume", kCopyBadCrc,
       Resume::kNo, Reaction::kFatalStop},
      {"disk full never resumes", kDiskFull, Resume::kYes,
       Reaction::kFatalStop},
      {"a target taken meanwhile waits", kFileAlreadyExists, Resume::kYes,
       Reaction::kReportTakenName},
      {"a target taken where nothing can resume", kFileAlreadyExists,
       Resume::kNo, Reaction::kFatalStop},
      {"end of the ticket queue is no error", kBadFileNumber, Resume::kNo,
       Reaction::kFatalStop},
      {"a stop of the run's own", kInboundNotSet, Resume::kNo,
       Reaction::kFatalStop},
      {"a value too long stops after a key", kValueTooLong, Resume::kYes,
       Reaction::kFatalStop},
      {"no area set stops after a key", kNoAreaSet, Resume::kYes,
       Reaction::kFatalStop},
      {"out of memory never resumes", kOutOfMemory, Resume::kYes,
       Reaction::kFatalStop},
      {"a number without an entry", 999, Resume::kYes, Reaction::kFatalStop},
      {"interrupted, resumable caller", kRunInterrupted, Resume::kYes,
       Reaction::kFatalStopWithoutKey},
      {"interrupted", kRunInterrupted, Resume::kNo,
       Reaction::kFatalStopWithoutKey},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message; EXPECT_EQ does not end the loop, so the later rows are
    // still checked.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecideReaction(static_cast<ErrorNumber>(c.number), c.resume),
              c.expected);
  }
}

TEST(FatalMessage, EachNumberItsOwnTextAndTheRestTheUnexpectedOne) {
  // Twelve wide, so the stored FOO.ZIP is followed by five blanks. The row for kFileAlreadyExists
  // expects them, plus the one that begins the text after the name.
  FixedField fileName(12);
  fileName.Store("FOO.ZIP");
  struct Case {
    int number;
    const char* expected;
  };
  // The unexpected-error text is reached in two ways: kFileNotFound has an entry that names it,
  // while kDiskFull, kPathNotFound and 12345 have none and get it from the fallback entry.
  const Case cases[] = {
      {kDeviceIoError, "You should probably format the diskette."},
      {kFileAlreadyExists, "The File Name FOO.ZIP      Already Exists"},
      {kBadFileName, "The drive name you specified was not correct."},
      {kDeviceUnavailable, "The drive you named is unavailable."},
      {kDiskNotReady, "The drive was not ready. Check the drive!"},
      {kSettingsFileMissing, "File not found: ferrow.cfg"},
      {kAreaFileMissing, "File not found: ferrow.bbs"},
      {kBbsidNotSet, "BBSID is not set in ferrow.cfg."},
      {kInboundNotSet, "INBOUND is not set in ferrow.cfg."},
      {kReportNotSet, "REPORT is not set in ferrow.cfg."},
      {kNoAreaSet, "No area is set in ferrow.bbs."},
      {kRunInterrupted, "The run was interrupted."},
      {kFileNotFound, "An unexpected FATAL error has occurred."},
      {kDiskFull, "An unexpected FATAL error has occurred."},
      {kPathNotFound, "An unexpected FATAL error has occurred."},
      {12345, "An unexpected FATAL error has occurred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(
        FatalMessage(RunError(static_cast<ErrorNumber>(c.number)), fileName),
        c.expected);
  }
}

TEST(FatalMessage, ValueTooLongAndAnUnusableJournalSayWhatTheirDetailSays) {
  // Left without a name, since a message taken from the detail does not use the field.
  FixedField fileName(12);
  for (const ErrorNumber number : {kValueTooLong, kJournalUnusable}) {
    SCOPED_TRACE(number);
    // One wording serves both numbers, because FatalMessage hands the detail on as it stands and
    // does not check that it suits the number.
    const std::string refusal =
        "Path 1 in ferrow.bbs is longer than 25 characters.";
    EXPECT_EQ(FatalMessage(RunError(number).With(refusal), fileName), refusal);
    // Raised without a detail, it still stops with a message.
    EXPECT_EQ(FatalMessage(RunError(number), fileName),
              "An unexpected FATAL error has occurred.");
  }
}

// A detail replaces the message only where the entry's message is null. These rows cover the other
// three forms: a fixed text, a text around the file name, and the fallback for a number without an
// entry. All must come out as they would with no detail.
TEST(FatalMessage, OtherNumbersKeepTheirTextWhateverTheirDetail) {
  FixedField fileName(12);
  fileName.Store("FOO.ZIP");
  struct Case {
    int number;
    const char* expected;
  };
  const Case cases[] = {
      {kInboundNotSet, "INBOUND is not set in ferrow.cfg."},
      {kFileAlreadyExists, "The File Name FOO.ZIP      Already Exists"},
      {kPathNotFound, "An unexpected FATAL error has occurred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(FatalMessage(RunError(static_cast<ErrorNumber>(c.number))
                               .With("cannot open C:\\X"),
                           fileName),
              c.expected);
  }
}

// A stop names its cause besides its message: the failing operation, or,
// when the general message has nothing more to go by, the number's own
// text; never for the run's own stops, which say what is wrong.
TEST(StopCause, IsTheDetailOrTheStandardMessage) {
  struct Case {
    const char* name;
    int number;
    const char* detail;
    const char* expected;
  };
  // The rows follow the order of the decisions in StopCause. Below the run's own stops a detail
  // wins, whether or not the number has a message of its own. Without one, kFileAlreadyOpen falls
  // back to its standard message, while kBadFileName gives nothing, as its fatal message is
  // already specific. For the run's own stops even a detail is dropped, as with kValueTooLong.
  const Case cases[] = {
      {"a failing open", kPathNotFound, "cannot open A (/a): No such file",
       "cannot open A (/a): No such file"},
      {"a message of its own and a detail", kDeviceUnavailable,
       "drive Q: is not mapped; set FERROW_DRIVE_Q",
       "drive Q: is not mapped; set FERROW_DRIVE_Q"},
      {"the general message without a detail", kFileAlreadyOpen, "",
       "File already open"},
      {"a number without an entry", kInputPastEnd, "",
       "Input past end of file"},
      {"a message of its own without a detail", kBadFileName, "", ""},
      {"a refused setting", kValueTooLong, "INBOUND is too long.", ""},
      {"an unusable journal", kJournalUnusable, "The run journal ...", ""},
      {"the interruption", kRunInterrupted, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty detail counts as none, so the rows without one can go through With like the others.
    EXPECT_EQ(
        StopCause(RunError(static_cast<ErrorNumber>(c.number)).With(c.detail)),
        c.expected);
  }
}

}  // namespace
}  // namespace ferrow
