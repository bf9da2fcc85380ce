// The command batch fermsg.bat on channel 5: the lines the BBS runs after a
// run to upload the message and add the received files to its file areas.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "settings/area_table.h"
#include "settings/settings.h"
#include "text/fixed_field.h"
#include "tic/route_target.h"

namespace ferrow {

// Creates (or empties) fermsg.bat in the current directory as channel 5 for
// output, and gives its resolved name. Raises the open errors of
// Channels::Open (55, 70, 75, ...).
DosPath CreateCommandBatch(Channels& channels);
// The same for the batch's resolved name, from whatever directory is
// current.
void CreateCommandBatch(Channels& channels, const DosPath& batch);
// Writes "@echo off", the first two characters of WCDIR and "cd\wildcat",
// each line ended by CR LF. Raises 61, 57.
void WriteBatchOpening(BufferedOutput& batch, const Settings& settings);
// Writes the line that uploads the reply packet: "WCMAIL ", UPLOADER
// trimmed, " /UPLOAD", CR LF. Raises 61, 57.
void WriteMailCommand(BufferedOutput& batch, const FixedField& uploader);
// Writes the WCFILE line that adds an area's listed files: "WCFILE /A:ADD
// /D:", the listing name upper-cased, " /P:1,12,14,78 /F:", the file area
// trimmed, " /N:", uploader trimmed, " /G /K /T /E", CR LF. Raises 61, 57.
void WriteFileCommand(BufferedOutput& batch, std::string_view listingName,
                      std::string_view fileArea, const FixedField& uploader);
// The listing name and file area a slot's last WCFILE line was written for
// (an empty listing name for a slot that has had none).
struct FileCommandNote {
  std::string listingName;
  std::string fileArea;
};
// What the batch holds so far: the mail tool's line, and the WCFILE line
// written for each slot.
struct QueuedCommands {
  bool mail = false;
  std::array<FileCommandNote, kAreaSlots> slots{};
};
// Writes, once a file is placed, what the batch needs for it: the mail
// tool's line (WriteMailCommand) before the run's first WCFILE line, and
// the slot's WCFILE line for the target (WriteFileCommand with its listing
// name and file area) unless the run has written that line for the slot
// already; notes both in queued. A run that places nothing leaves the BBS
// nothing to upload. Raises 61, 57.
void QueueFileCommand(BufferedOutput& batch, QueuedCommands& queued, int slot,
                      const RouteTarget& target, const FixedField& uploader);
// Writes "CLS", the start drive and "CD " with the start directory padded with
// blanks to at least 24 characters, each line ended by CR LF. Raises 61, 57.
void WriteBatchClosing(BufferedOutput& batch, const FixedField& startDrive,
                       const std::string& startDirectory);

}  // namespace ferrow
