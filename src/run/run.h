// Run: everything one run reads and changes, and its seams to the outside.
// The program's entry owns it and hands it to every driver; the steps below
// the drivers take only the parts they read or write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "channels/channels.h"
#include "channels/kept_listings.h"
#include "os/clock.h"
#include "os/command_runner.h"
#include "os/console.h"
#include "os/file_system.h"
#include "os/run_lock.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "screen/progress_display.h"
#include "settings/area_table.h"
#include "settings/settings.h"
#include "tic/alias_file.h"
#include "tic/journal_file.h"
#include "tic/placed_files.h"
#include "tic/route_target.h"
#include "tic/set_aside_file.h"
#include "tic/tic_record.h"
#include "tic/ticket_batch.h"

namespace ferrow {

struct Run {
  Run(const Clock& runClock, CommandRunner& runCommands, FileSystem& system)
      : clock(runClock), commands(runCommands), files(system) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The local time the outputs carry, and the runner of the pack command.
  const Clock& clock;
  CommandRunner& commands;
  // The file system under DOS names: drives, held directories, searches.
  Files files;

  Settings settings;
  AreaTable areas;
  RunState state;
  // The ticket being handled, and the area slot values it was routed to.
  TicRecord tic;
  RouteTarget target;
  Channels channels{files};
  // The area listings kept open between their lines; the finish stage
  // closes them.
  KeptListings listings{channels};
  // The run journal: a record per placed file, kept until the finish stage
  // has announced them; and every file placed in the run, its journal's
  // included.
  JournalFile journal{channels};
  PlacedFiles placed;
  // The aliases runs made for long file names.
  AliasFile aliases{channels};
  // The placed tickets waiting for their files to be on the disk.
  TicketBatch batch;
  // Why each ticket set aside was, for a later look at what waits.
  SetAsideFile setAside{channels};
  // The screen model; a terminal renderer may draw it.
  Console console;
  ProgressDisplay progress{console};
  // The start directory and the inbound directory, each held by one run.
  RunLock lock;
  // Lines for the standard error kept while the screen is drawn.
  std::vector<std::string> notices;
  // -v: the notices a healthy run gives (a file placed or replaced, a ticket
  // finished from the journal) are written too.
  bool verbose = false;
  // A line per ticket concluded, what became of it, kept only when asked
  // for (a dry run tells them at its end).
  std::optional<std::vector<std::string>> ticketOutcomes;
};

}  // namespace ferrow
