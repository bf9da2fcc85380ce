// TicketOutcome: every end a ticket can come to in a run, placed, waiting or
// set aside, and why; tic/outcome_table.h says what each one writes.
#pragma once

namespace ferrow {

enum class TicketOutcome {
  // Nothing found yet that keeps the ticket from being placed.
  kNone,
  // Its file was moved into its area, or took the place of the old file of
  // its name there.
  kPlaced,
  kReplaced,
  // Its file was placed by a stopped run, as that run's journal says.
  kFinishedFromJournal,
  // Its file has not arrived, is still being written, or another program
  // took its name in the area since it was looked for.
  kNotFound,
  kStillBeingWritten,
  kNameTaken,
  // Its area or file name cannot be used.
  kUnknownArea,
  kBadFileName,
  // Its received file is no regular file of its own, or disagrees with the
  // ticket's claims.
  kNotRegularFile,
  kBadSize,
  kBadCrc,
  // The area holds the name already: the same bytes, or others.
  kDuplicate,
  kExistsInArea,
  // The received file's name held another entry when the file was moved.
  kChangedWhileChecked,
  // It was to be set aside, but every name it could be set aside under is
  // taken: it stays as it is.
  kSetAsideNamesTaken,
  // With links set: no sender, a sender that is no link, a link's ticket
  // without its password or with another, and a ticket for another system.
  kNoFromLine,
  kUnknownLink,
  kNoPassword,
  kWrongPassword,
  kNotForThisSystem,
  // Its received file is shorter than the ticket says: the rest is still
  // to come.
  kStillArriving,
  // Its file has not arrived in the days a ticket may wait for it.
  kNotReceived,
  // Its area cannot be used (its directory missing, not writable, full or
  // over quota; its listing not writable or not a file): it waits, and so
  // do the area's later tickets of the run, untried.
  kAreaNotUsable,
};

}  // namespace ferrow
