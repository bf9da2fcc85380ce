/*
 * Gathers what waits in the start and inbound directories into one text and an exit status.
 * ReadStatus reads the settings and areas, then hands a single Report through the section
 * functions, which append their lines and may raise needsSysop; none of them lowers it. The
 * journal, the packets and the last stop are read from the start directory, the tickets and
 * set-aside tickets after the change into the inbound one, so the order of the calls matters.
 * RunStatusReport does this over an overlay file system and writes the text only once it is
 * complete.
 */
#include "run/status_report.h"

#include <memory>

#include "os/host_error.h"
#include "os/overlay_file_system.h"
#include "os/terminal.h"
#include "outputs/error_log.h"
#include "outputs/upload_message.h"
#include "run/run_sequence.h"
#include "settings/area_file.h"
#include "settings/settings_file.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/area_index.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/journal_file.h"
#include "tic/set_aside_file.h"
#include "tic/tic_reader.h"
#include "tic/wait_limit.h"

namespace ferrow {

namespace {

// How much of the activity log's end is looked at for the last start line:
// far more than the lines of one run.
constexpr std::uint64_t kLogTail = 1024 * 1024;
constexpr std::size_t kRuleWidth = 80;

// A clock that always reads one time, to write a file's date as the
// outputs write dates.
class ReadingClock : public Clock {
 public:
  explicit ReadingClock(ClockReading reading) : reading_(reading) {}
  ClockReading Now() const override { return reading_; }

 private:
  ClockReading reading_;
};

// The outputs' date formatters take a clock, so the file's time is handed to them as one.
std::string DateOf(const FileTime& time) {
  const ReadingClock clock(LocalReadingOf(time.seconds));
  return DateText(clock) + " " + ShortTime(clock);
}

// The bytes of a file from offset on; nothing when there is no file.
std::optional<std::string> ReadFrom(Files& files, const std::string& name,
                                    std::uint64_t fromEnd = 0) {
  const DosPath path = files.Resolve(name, NameUse::kFile);
  if (!path.exists || !path.target.isRegular) return std::nullopt;
  const std::unique_ptr<HostFile> file = files.Open(path, HostFileMode::kInput);
  const std::uint64_t size = file->Size();
  // fromEnd counts back from the end: with kLogTail, a file of 1,500,000 bytes is read from byte
  // 451,424 on. Zero, or a file no longer than fromEnd, gives the whole file.
  return file->ReadRest(fromEnd != 0 && size > fromEnd ? size - fromEnd : 0);
}

// Splits without copying: the views point into bytes, which must outlive them. A line end at the
// very end adds no empty line, while blank lines between others are kept; one carriage return
// before the line end is dropped.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Empty text is refused too, so callers need no check of their own for it.
bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// Where each part of the report goes, and whether it needs the sysop.
struct Report {
  std::string text;
  bool needsSysop = false;
  void Heading(const std::string& title, std::size_t count) {
    text += title + ": " + (count == 0 ? "none" : std::to_string(count)) + "\n";
  }
  // Escapes here, so that the sections can pass file names and ticket values as they were read.
  void Item(const std::string& line) {
    text += "  " + EscapedText(line) + "\n";
  }
};

// Whether the ticket's received file stands in the current directory under
// the ticket's name for it.
bool ReceivedFileThere(Files& files, const TicRecord& tic) {
  // A ticket that names no file has nothing to wait for, so it is not listed as waiting.
  if (tic.fileValue.empty()) return true;
  try {
    // A value wider than the fileName field cannot stand in it whole, so it is looked up from
    // fileValue instead.
    const DosPath file =
        tic.fileValue.size() > tic.fileName.width()
            ? files.ResolveExact(tic.fileValue)
            : files.Resolve(tic.fileName.Trimmed(), NameUse::kFile);
    return file.exists;
  } catch (const RunError&) {
    // A name the rules refuse: the next run sets the ticket aside.
    return true;
  }
}

// Why the ticket's area cannot take its file, as a run would find it: its
// directory missing or not writable; empty when it can, or when the ticket
// names no area of the table (the run sets it aside).
std::string AreaProblem(Files& files, const AreaTable& areas,
                        const AreaIndex& index, const TicRecord& tic) {
  // Slots count from 1, with 0 for no match; hence the subtraction when the table is indexed.
  const int slot = FindTicketSlot(index, tic);
  if (slot == 0) return "";
  const AreaSlot& area = areas.slots[slot - 1];
  const std::string directory = area.path.Trimmed();
  if (directory.empty()) return "the area has no Path in ferrow.bbs";
  const DosPath path = files.Resolve(directory, NameUse::kDirectory);
  const std::string named = NamedPath(directory, path.hostPath);
  if (!path.exists || !path.target.isDirectory) {
    return "its area's directory " + named + " does not exist";
  }
  if (!files.CanWrite(path)) {
    return "its area's directory " + named + " cannot be written";
  }
  return "";
}

// Puts each ticket it can open into one of three groups, the received file being tested before the
// area: a ticket that lacks both is listed only as waiting for its file. The lines are collected
// first because each heading carries their count. A ticket still within its days does not call for
// the sysop; an overdue one or an area problem does.
void ReportTickets(Run& run, Report& report) {
  Files& files = run.files;
  const AreaIndex index(run.areas);
  const std::optional<long> days = WaitDaysOf(run.settings.WAITDAYS);
  std::vector<std::string> waiting;
  std::vector<std::string> areaWaiting;
  std::size_t ready = 0;
  const PackedNames tickets = files.PlainFileMatches("*.tic");
  for (std::size_t at = 0; at < tickets.size(); ++at) {
    DosPath ticket = files.Resolve(tickets[at], NameUse::kFile);
    EntryFile entry = files.OpenEntry(ticket);
    if (!entry.file) continue;
    // Only the file is moved into the channel that ReadTicket reads; entry.status is still needed
    // below for the date and the waiting time.
    run.channels.Adopt(std::make_unique<TextInput>(std::move(entry.file)),
                       kConfigChannel);
    TicRecord tic;
    ReadTicket(run.channels, tic);
    const std::string named = ticket.finalPart + "  " + tic.fileValue +
                              "  area " + tic.areaValue + "  since " +
                              DateOf(entry.status.modified) + ": ";
    if (!ReceivedFileThere(files, tic)) {
      // Past its days the next run sets it aside.
      const bool overdue = days && WaitedTooLong(entry.status.modified, *days,
                                                 EpochSeconds(run.clock.Now()));
      waiting.push_back(named + "its file has not come" +
                        (overdue ? "; past WAITDAYS=" + std::to_string(*days) +
                                       ", the next run sets it aside"
                                 : ""));
      if (overdue) report.needsSysop = true;
    } else if (std::string problem = AreaProblem(files, run.areas, index, tic);
               !problem.empty()) {
      areaWaiting.push_back(named + problem);
    } else {
      // Ready means only that nothing holds the ticket back: one whose area is not in the table is
      // counted here as well.
      ++ready;
    }
  }
  report.Heading("Tickets waiting for their files", waiting.size());
  for (const std::string& line : waiting) report.Item(line);
  report.Heading("Tickets waiting for their area", areaWaiting.size());
  for (const std::string& line : areaWaiting) report.Item(line);
  if (!areaWaiting.empty()) report.needsSysop = true;
  if (ready > 0) {
    report.text += "Tickets whose files are there, for the next run: " +
                   std::to_string(ready) + "\n";
  }
}

// Goes by the files present, not by the records: a ticket without a record is still listed, and a
// record whose ticket is gone is not shown. The current directory is the inbound one by now, so
// recordsName has to be a full name.
void ReportSetAside(Files& files, const std::string& recordsName,
                    Report& report) {
  const std::optional<std::string> bytes = ReadFrom(files, recordsName);
  const auto records = ReadSetAsideRecords(bytes ? *bytes : "");
  std::vector<std::string> lines;
  const PackedNames names = files.PlainFileMatches("*.b*");
  for (std::size_t at = 0; at < names.size(); ++at) {
    const std::string_view name = names[at];
    if (!IsSetAsideName(name)) continue;
    // The records are looked up by upper-case name, so the case a ticket has on the disk does not
    // matter.
    const auto found = records.find(UpperCase(name));
    if (found == records.end()) {
      lines.push_back(std::string(name) + ": no reason kept");
      continue;
    }
    const SetAsideRecord& record = found->second;
    lines.push_back(std::string(name) + " (ticket " + record.ticket +
                    ", set aside " + record.when + "): " + record.reason);
  }
  report.Heading("Set-aside tickets", lines.size());
  for (const std::string& line : lines) report.Item(line);
  if (!lines.empty()) {
    report.text +=
        "  Mend the cause, then 'ferrow --retry' puts them back for the next "
        "run.\n";
    report.needsSysop = true;
  }
}

// An unusable journal becomes a line of the report instead of an error, so that the sections after
// it are still given.
void ReportJournal(Files& files, const std::string& name, Report& report) {
  std::optional<JournalReading> reading;
  try {
    reading = ReadJournalFile(files, name);
  } catch (const RunError& error) {
    report.text += "Files of a stopped run not yet announced: the journal " +
                   name + " cannot be used\n";
    report.Item(error.detail().empty() ? error.what() : error.detail());
    report.needsSysop = true;
    return;
  }
  const std::size_t count = reading ? reading->records.size() : 0;
  report.Heading("Files of a stopped run not yet announced (" + name + ")",
                 count);
  // This return also covers a missing journal, where reading is empty and must not be dereferenced
  // below.
  if (count == 0) return;
  for (const JournalRecord& record : reading->records) {
    report.Item(record.placedName + " (ticket " + record.ticketName + ")");
  }
  report.text += "  The next run announces them.\n";
  report.needsSysop = true;
}

void ReportPackets(Files& files, const Settings& settings, Report& report) {
  const std::string directory = settings.QWKDIR.Trimmed();
  std::vector<std::string> kept;
  const PackedNames names =
      files.PlainFileMatches(directory + settings.BBSID.Trimmed() + ".r??");
  for (std::size_t at = 0; at < names.size(); ++at) {
    const std::string_view name = names[at];
    // Skips the dot and the letter after it: MYBBS.r07 gives 07 and is kept, while MYBBS.rep gives
    // ep, which is no number, and is passed over like 00.
    const std::string_view number = name.substr(name.rfind('.') + 2);
    if (!IsDigits(number) || number == "00") continue;
    kept.push_back(files.HostPathOf(directory + std::string(name)));
  }
  report.Heading("Kept reply packets the BBS has not taken", kept.size());
  for (const std::string& line : kept) report.Item(line);
  if (!kept.empty()) report.needsSysop = true;
}

// Compares the stamp that opens the last error entry with the last start in the activity log. When
// either is lacking, as with a blank REPORT, the stop is taken as the last run's and calls for the
// sysop.
void ReportLastStop(Files& files, const Settings& settings, Report& report) {
  const std::optional<std::string> log =
      ReadFrom(files, files.InCurrentDirectory(kErrorLogName));
  const std::vector<std::string> entry = LastErrorEntry(log ? *log : "");
  if (entry.empty()) {
    report.text += "Last stop (ferrow.err): none\n";
    return;
  }
  std::optional<long long> started;
  if (!settings.REPORT.StartsBlank()) {
    const std::optional<std::string> tail =
        ReadFrom(files, settings.REPORT.Trimmed(), kLogTail);
    if (tail) started = LastStartStamp(*tail);
  }
  const std::optional<long long> stopped = StampOf(entry.front());
  // Equal stamps do not count as a later start, so a run that stopped within the second it started
  // is still reported as the last one.
  const bool since = started && stopped && *started > *stopped;
  report.text += std::string("Last stop (ferrow.err)") +
                 (since ? ", a run has started since" : ", the last run") +
                 ":\n";
  for (const std::string& line : entry) report.Item(TrimRight(line));
  if (!since) report.needsSysop = true;
}

}  // namespace

std::vector<std::string> LastErrorEntry(std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes);
  const std::string rule(kRuleWidth, '*');
  std::vector<std::size_t> rules;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    // A rule has to be the whole line: a row of asterisks of another length, or one with text
    // beside it, does not count.
    if (lines[at] == rule) rules.push_back(at);
  }
  std::vector<std::string> entry;
  if (rules.size() < 2) return entry;
  for (std::size_t at = rules[rules.size() - 2] + 1; at < rules.back(); ++at) {
    if (!TrimRight(lines[at]).empty()) entry.emplace_back(lines[at]);
  }
  return entry;
}

std::optional<long long> StampOf(std::string_view line) {
  // MM-DD-YY  HH:MM:SS
  if (line.size() < 18 || line[2] != '-' || line[5] != '-' ||
      line.substr(8, 2) != "  " || line[12] != ':' || line[15] != ':') {
    return std::nullopt;
  }
  // Ordered from year down to second, so that a later time gives a larger number: 03-05-24
  // 10:15:30 becomes 240305101530. Such a value needs more than 32 bits.
  const std::string_view parts[] = {line.substr(6, 2),  line.substr(0, 2),
                                    line.substr(3, 2),  line.substr(10, 2),
                                    line.substr(13, 2), line.substr(16, 2)};
  long long stamp = 0;
  for (std::string_view part : parts) {
    if (!IsDigits(part)) return std::nullopt;
    stamp = stamp * 100 + (part[0] - '0') * 10 + (part[1] - '0');
  }
  return stamp;
}

// Searches backwards, so the first stamp met is the latest written. Only a line of exactly 18
// characters counts; one with text after the stamp is passed over.
std::optional<long long> LastStartStamp(std::string_view tail) {
  const std::vector<std::string_view> lines = Lines(tail);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->size() == 18) {
      if (const std::optional<long long> stamp = StampOf(*line)) return stamp;
    }
  }
  return std::nullopt;
}

StatusReport ReadStatus(Run& run) {
  Files& files = run.files;
  Settings& settings = run.settings;
  ReadSettings(files, run.channels, settings);
  ReadAreas(files, run.channels, run.areas);
  CheckSettings(settings);
  CheckSettingForms(settings);
  Report report;
  ReportJournal(files, files.InCurrentDirectory(kJournalName), report);
  ReportPackets(files, settings, report);
  ReportLastStop(files, settings, report);
  // The full name is built before the change of directory, since afterwards it would name a file
  // in the inbound directory.
  const std::string records = files.InCurrentDirectory(kSetAsideFileName);
  files.ChangeDirectory(settings.INBOUND.Padded());
  ReportTickets(run, report);
  ReportSetAside(files, records, report);
  report.text += report.needsSysop ? "Something above needs the sysop.\n"
                                   : "Nothing needs the sysop.\n";
  return {std::move(report.text), report.needsSysop};
}

// Takes no lock, so it can be used while a run is working. A failure and a report that needs the
// sysop both give kExitFatal; a RunError caught here also puts a message on the standard error,
// and no report is written then.
int RunStatusReport() {
  RealClock clock;
  RecordedCommands commands;
  PosixFileSystem posix;
  // Nothing the look does can reach the disk.
  OverlayFileSystem layer(posix);
  Run run(clock, commands, layer);
  if (!MapRunDrives(run)) return kExitFatal;
  try {
    const StatusReport report = ReadStatus(run);
    if (!WriteStandardOutput(report.text)) return kExitFatal;
    return report.needsSysop ? kExitFatal : kExitDone;
  } catch (const RunError& error) {
    WriteStandardError(
        "ferrow: cannot read the status: " +
        EscapedText(error.detail().empty() ? error.what() : error.detail()) +
        "\n");
    return kExitFatal;
  }
}

}  // namespace ferrow
