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
  // The caller sets its ticket aside and goes on: the received file's name
  // held another entry when it was moved.
  kSetAsideTicket,
  // CannotContinue with the number's fatal message, waiting for a key.
  kFatalStop,
  // The same without waiting: whoever stopped the run wants the process gone.
  kFatalStopWithoutKey,
};

// The reaction to an error number, given whether the caller can resume.
Reaction DecideReaction(ErrorNumber number, Resume resume);
// The fatal message for an error; 58 names the file, and 245 is its detail
// (the unexpected-error message when it has none).
std::string FatalMessage(const RunError& error, const FixedField& fileName);

}  // namespace ferrow
