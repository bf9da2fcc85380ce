/*
 * Puts set-aside tickets back under their ticket names and tells what became of each. RunRetry
 * locks the start directory, maps the drives and calls PutBack, which reads and checks the
 * settings, locks the inbound directory and then enters it. PutBackSetAsideTickets works on
 * whichever directory is current, so that change has to come first. Both locks stay held until the
 * result is written, and a RunError on the way ends as kExitFatal.
 */
#include "run/retry.h"

#include "os/terminal.h"
#include "run/run_sequence.h"
#include "settings/settings_file.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/file_placement.h"

namespace ferrow {

namespace {

// The extension a ticket is taken under by every run.
constexpr char kTicketExtension[] = ".TIC";

int PutBack(Run& run) {
  ReadSettings(run.files, run.channels, run.settings);
  CheckSettings(run.settings);
  CheckSettingForms(run.settings);
  if (!LockInbound(run)) return kExitAnotherRun;
  run.files.ChangeDirectory(run.settings.INBOUND.Padded());
  const std::vector<std::string> lines = PutBackSetAsideTickets(run.files);
  std::string text;
  std::size_t putBack = 0;
  for (const std::string& line : lines) {
    text += EscapedText(line) + "\n";
    // The count rests on how PutBackSetAsideTickets begins its lines, so a change of that wording
    // has to be made here too.
    if (line.starts_with("put back")) ++putBack;
  }
  text += putBack == 0 ? std::string("No set-aside ticket put back.\n")
                       : std::to_string(putBack) +
                             " set-aside ticket(s) put back; the next run "
                             "tries them again.\n";
  return WriteStandardOutput(text) ? kExitDone : kExitFatal;
}

}  // namespace

std::vector<std::string> PutBackSetAsideTickets(Files& files) {
  std::vector<std::string> lines;
  const PackedNames names = files.PlainFileMatches("*.b*");
  for (std::size_t at = 0; at < names.size(); ++at) {
    const std::string name(names[at]);
    if (!IsSetAsideName(name)) continue;
    const std::string ticketName =
        name.substr(0, name.rfind('.')) + kTicketExtension;
    // Looked up afresh for each ticket, so that a rename made earlier in the loop counts: FOO.B01
    // becomes FOO.TIC, and FOO.BAD after it is left because that name is now taken.
    const DosPath ticket = files.Resolve(ticketName, NameUse::kNewFile);
    if (ticket.exists) {
      lines.push_back("left " + files.InCurrentDirectory(name) + ": " +
                      ticketName + " is taken");
      continue;
    }
    files.RenameFile(files.Resolve(name, NameUse::kFile), ticket);
    lines.push_back("put back " + files.InCurrentDirectory(name) + " as " +
                    ticketName);
  }
  return lines;
}

int RunRetry() {
  RealClock clock;
  RecordedCommands commands;
  PosixFileSystem system;
  Run run(clock, commands, system);
  if (const int refused = LockStartDirectory(run); refused != 0) {
    return refused;
  }
  if (!MapRunDrives(run)) return kExitFatal;
  int status = kExitFatal;
  try {
    status = PutBack(run);
  } catch (const RunError& error) {
    WriteStandardError(
        "ferrow: " +
        EscapedText(error.detail().empty() ? error.what() : error.detail()) +
        "\n");
  }
  run.channels.CloseAll();
  run.lock.Release();
  return status;
}

}  // namespace ferrow
