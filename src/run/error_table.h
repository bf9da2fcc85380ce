// What each error number means for a run: its fatal message and the reaction
// the error dispatch gives it, decided by the number alone.
#pragma once

#include <string>

#include "text/fixed_field.h"
#include "text/run_error.h"

namespace ferrow {

// Whether the caller can go on at its next step after the reaction.
enum class Resume { kNo, kYes };

enum class Reaction {
  // Report the missing received file and go on with the next step.
  kReportMissingFile,
  // Report the received file still being written and go on with the next
  // step; its ticket waits.
  kReportGrowingFile,
  // Report that another program took the file's name in its area since it
  // was looked for, and go on with the next step; its ticket waits, for a
  // later run to find the name taken.
  kReportTakenName,
  // The caller sets its ticket aside and goes on: the received file's name
  // held another entry when it was moved.
  kSetAsideTicket,
  // The caller sets its ticket aside as a bad CRC and goes on: the bytes
  // its move copied have another CRC-32 than the ticket claims.
  kSetAsideBadCrc,
  // CannotContinue with the number's fatal message, waiting for a key.
  kFatalStop,
  // The same without waiting: whoever stopped the run wants the process gone.
  kFatalStopWithoutKey,
};

// The reaction to an error number, given whether the caller can resume.
Reaction DecideReaction(ErrorNumber number, Resume resume);
// The fatal message for an error; 58 names the file, and 245, 247 and 248 are
// their detail (the unexpected-error message when they have none).
std::string FatalMessage(const RunError& error, const FixedField& fileName);
// What a fatal stop names besides its message: the detail of a failing file,
// directory, drive or command operation (the operation, the DOS name, the
// host path and the system's reason); for a stop with the unexpected-error
// message and no detail, the number's standard message, so that no such
// stop is without its reason. Empty for the run's own stops (240 and up),
// whose message says what is wrong, but for a missing ferrow.cfg or
// ferrow.bbs, whose cause names the directory it was looked for in; and
// empty for a message of its own without a detail.
std::string StopCause(const RunError& error);

}  // namespace ferrow
