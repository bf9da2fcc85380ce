#include "run/config_check.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>

#include "channels/channels.h"
#include "os/file_system.h"
#include "os/host_error.h"
#include "os/terminal.h"
#include "platform/drives.h"
#include "run/exit_status.h"
#include "settings/area_file.h"
#include "settings/area_keys.h"
#include "settings/key_lines.h"
#include "settings/link_table.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "settings/skipped_lines.h"
#include "settings/value_checks.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/journal_file.h"

namespace ferrow {

namespace {

using Findings = std::vector<Finding>;

const KeyLine& LineOf(const KeyLines& lines, KeyField Settings::*field) {
  return SettingLine(lines, KeyFor(SettingKeys(), field));
}

const KeyLine& LineOf(const KeyLines& lines, int slot,
                      KeyField AreaSlot::*field) {
  return AreaLine(lines, KeyFor(AreaKeys(), field), slot);
}

std::string NameOf(KeyField Settings::*field) {
  return std::string(KeyFor(SettingKeys(), field).name);
}

std::string NameOf(int slot, KeyField AreaSlot::*field) {
  return AreaKeyName(KeyFor(AreaKeys(), field), slot);
}

void Add(Findings& findings, std::string_view file, long line,
         std::string text) {
  findings.push_back(Finding{std::string(file), line, std::move(text)});
}

// What --check says of a value whose use raised error, such as
// "QWKDIR C:\QWK\: Bad file name. A run stops on it.": what names the key
// and the value, and the error's detail, or its standard message without
// one, says why.
std::string UseFinding(const std::string& what, const RunError& error) {
  const std::string reason =
      error.detail().empty() ? StandardMessage(error.number()) : error.detail();
  return what + ": " + reason + ". A run stops on it.";
}

// Runs one look at the files. What it raises a run would stop on: it becomes
// a finding about the key's line, and the check goes on with the next look.
bool Probe(Findings& findings, std::string_view file, long line,
           const std::string& what, const std::function<void()>& look) {
  try {
    look();
    return true;
  } catch (const RunError& error) {
    Add(findings, file, line, UseFinding(what, error));
    return false;
  }
}

// A name as a finding shows it: as given, or quoted with its control bytes
// escaped when it holds one, which would not show.
std::string ShownName(std::string_view name) {
  return std::any_of(name.begin(), name.end(), IsControlByte)
             ? QuotedText(name)
             : std::string(name);
}

bool BlankThroughout(const FixedField& field) {
  return TrimRight(field.Padded()).empty();
}

std::string Characters(long count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// A value longer than its key takes: refused or cut.
std::string TooLong(const std::string& key, long given, long taken,
                    bool refused) {
  const std::string length = key + " is " + Characters(given) + " long";
  const std::string fix = " Shorten it to " + Characters(taken) + ".";
  if (refused) {
    return length + ", longer than the " + std::to_string(taken) +
           " it may have, and a run stops on it." + fix;
  }
  return length + ", and a run uses only its first " + std::to_string(taken) +
         "." + fix;
}

// What a run makes of a value whose first character is a blank, when that
// is not what the sysop meant; empty when the blank does no harm.
std::string LeadingBlank(const std::string& key, BlankStart blankStart,
                         std::string_view defaultText) {
  const std::string notGiven =
      key + " begins with a blank, so a run takes it as not given and ";
  switch (blankStart) {
    case BlankStart::kKept:
      return "";
    case BlankStart::kMistake:
    case BlankStart::kNoLimit:
      return key + " begins with a blank, which a run keeps as part of it. " +
             "Remove the blank.";
    case BlankStart::kDefault:
    case BlankStart::kDefaultOnOpen:
      return notGiven + "uses the default \"" + std::string(defaultText) +
             "\". Remove the blank.";
    case BlankStart::kNoBulletin:
      return notGiven + "makes no bulletin. Remove the blank.";
    case BlankStart::kBuiltIn:
      return notGiven + "packs the message itself. Remove the blank.";
  }
  return "";
}

// A value too long, a required value not set, a value whose leading blank a
// run takes otherwise than meant, and a value without its form; key is the
// name the sysop reads. formRead tells that a run reads the value, so that
// a form it does not refuse matters.
template <typename Record>
void CheckKeyValue(std::string_view file, const std::string& key,
                   const ConfigKey<Record>& row, const Record& record,
                   const KeyLine& at, bool formRead, Findings& findings) {
  const KeyField& field = record.*row.field;
  const long given = field.given();
  const long taken = row.Taken(record);
  if (given > taken) {
    Add(findings, file, at.number,
        TooLong(key, given, taken, row.refusedWhenLonger));
  }
  if (row.Required() && BlankThroughout(field)) {
    Add(findings, file, at.number,
        key + " is not set, and a run stops on it. Give it a value of up " +
            "to " + Characters(taken) + ".");
  }
  // The value starts after the key and its "=".
  bool blankFound = false;
  if (given > 0 && at.text[key.size() + 1] == ' ') {
    std::string text = LeadingBlank(key, row.blankStart, row.defaultText);
    blankFound = !text.empty();
    if (blankFound) Add(findings, file, at.number, std::move(text));
  }
  // As a run: a value it takes as not given has no form to keep; a blank
  // that spoils the form is told as the blank, with its mend.
  const bool notGiven = row.HasDefault() && field.StartsBlank();
  if (formRead && given <= taken && !notGiven && !blankFound &&
      !row.HasItsForm(field.Padded())) {
    Add(findings, file, at.number,
        FormFinding(key, row.form, row.range, field.Trimmed(), row.formWords));
  }
}

// Reads a configuration file with its run's reader, which tells the line
// of every key. False, with a finding, when the file is missing or cannot
// be read.
bool ReadFile(Files& files, std::string_view name, Findings& findings,
              const std::function<void(Channels&)>& read) {
  bool present = false;
  Probe(findings, name, 0, "Reading " + std::string(name), [&] {
    const DosPath path = files.Resolve(name, NameUse::kFile);
    if (!path.exists || !path.target.isRegular) {
      Add(findings, name, 0,
          "There is no file " + std::string(name) + " in " +
              NamedPath(files.CurrentDirectory(), path.hostDirectory) +
              ", and a run stops on it. Start in the directory that holds " +
              "it, or name that directory with -C.");
      return;
    }
    Channels channels(files);
    read(channels);
    present = true;
  });
  return present;
}

// The lines that look like a key but give none.
void CheckSkippedLines(std::string_view file, const KeyLines& lines,
                       std::string (*skipped)(std::string_view),
                       Findings& findings) {
  for (const KeyLine& line : lines.others) {
    if (std::string text = skipped(line.text); !text.empty()) {
      Add(findings, file, line.number, std::move(text));
    }
  }
}

void CheckSettingValues(const Settings& settings, const KeyLines& lines,
                        Findings& findings) {
  for (const SettingKey& key : SettingKeys()) {
    CheckKeyValue(kSettingsFileName, std::string(key.name), key, settings,
                  SettingLine(lines, key), true, findings);
  }
}

// How a run reads drive C: when nothing maps it.
void NoteDriveC(Findings& findings) {
  if (DriveTable::VariableSet('C')) return;
  findings.push_back({"", 0,
                      "FERROW_DRIVE_C is not set, so C: is the host's root "
                      "directory /.",
                      true});
}

// Without a link a run takes every ticket, which a note says; the
// passwords of the links must be kept from the other users of the host,
// who could otherwise send tickets as the links.
void CheckLinks(Files& files, const Settings& settings, Findings& findings) {
  bool linked = false;
  std::string holders;
  for (const SettingKey& key : SettingKeys()) {
    if (key.form != ValueForm::kLink) continue;
    const KeyField& value = settings.*key.field;
    if (BlankThroughout(value)) continue;
    linked = true;
    if (!LinkPassword(value.TrimmedView()).empty()) {
      holders += (holders.empty() ? "" : ", ") + std::string(key.name);
    }
  }
  if (!linked) {
    findings.push_back({"", 0, std::string(kNoLinksNote), true});
    return;
  }
  if (holders.empty()) return;
  Probe(
      findings, kSettingsFileName, 0,
      "Reading " + std::string(kSettingsFileName), [&] {
        const DosPath path = files.Resolve(kSettingsFileName, NameUse::kFile);
        if ((path.target.mode & 0044u) == 0) return;
        Add(findings, kSettingsFileName, 0,
            std::string(kSettingsFileName) + " holds the passwords of " +
                holders + " and can be read by other users, who could send " +
                "tickets as those links. Make it readable by its owner only " +
                "(chmod 600 " + std::string(kSettingsFileName) + ").");
      });
}

// True when a value names something a run looks for: it is set, not cut,
// and a run does not take it as not given.
template <typename Record>
bool Usable(const Record& record, const ConfigKey<Record>& key) {
  const KeyField& value = record.*key.field;
  return !BlankThroughout(value) && value.given() <= key.Taken(record) &&
         !value.StartsBlank();
}

// Looks for what a value names, from the current directory. True when it
// was found.
template <typename Record>
bool LookFor(Files& files, std::string_view file, const std::string& name,
             const ConfigKey<Record>& key, const Record& record, long line,
             Findings& findings) {
  const std::string value = (record.*key.field).Trimmed();
  bool found = false;
  const std::string shown = ShownName(NameLookedFor(key.form, value));
  Probe(findings, file, line, name + " " + shown, [&] {
    std::string text = LookForValue(files, name, key, value);
    found = text.empty();
    if (!found) Add(findings, file, line, std::move(text));
  });
  if (found && key.writtenByRun) {
    Probe(
        findings, file, line, name + " " + NameLookedFor(key.form, value), [&] {
          std::string text =
              LookForWriteAccess(files, name, key.form, value,
                                 std::is_same_v<Record, AreaSlot>
                                     ? "a run leaves the area's tickets waiting"
                                     : "a run stops on it");
          if (!text.empty()) Add(findings, file, line, std::move(text));
        });
  }
  return found;
}

// zip must be told -j, or the packet's member carries the message's host
// path, which QWK readers do not take.
void CheckPackerPaths(const Settings& settings, const KeyLines& lines,
                      Findings& findings) {
  const std::vector<std::string> words =
      CommandWords(settings.PACKER.Trimmed());
  const bool junksPaths =
      std::any_of(words.begin() + 1, words.end(), [](const std::string& word) {
        return word == "--junk-paths" ||
               (word.size() > 1 && word[0] == '-' && word[1] != '-' &&
                word.find('j') != std::string::npos);
      });
  if (words[0].ends_with("zip") && words[0] != "gzip" && !junksPaths) {
    const std::string key = NameOf(&Settings::PACKER);
    Add(findings, kSettingsFileName, LineOf(lines, &Settings::PACKER).number,
        key + " runs zip without -j, so the packet's member carries the " +
            "message's host path. Add -j.");
  }
}

// What the settings name from the start directory, then the inbound
// directory entered as a run enters it. Gives true when it was entered.
bool CheckFromStartDirectory(Files& files, const Settings& settings,
                             const KeyLines& lines, Findings& findings) {
  bool inboundFound = false;
  for (const SettingKey& key : SettingKeys()) {
    if (!NamesSomething(key.form) ||
        key.namedFrom != NameBase::kStartDirectory || !Usable(settings, key)) {
      continue;
    }
    const bool found =
        LookFor(files, kSettingsFileName, std::string(key.name), key, settings,
                SettingLine(lines, key).number, findings);
    if (key.field == &Settings::INBOUND) inboundFound = found;
    if (key.field == &Settings::PACKER && found) {
      CheckPackerPaths(settings, lines, findings);
    }
  }
  if (!inboundFound) return false;
  return Probe(
      findings, kSettingsFileName, LineOf(lines, &Settings::INBOUND).number,
      NameOf(&Settings::INBOUND) + " " + ShownName(settings.INBOUND.Trimmed()),
      [&] { files.ChangeDirectory(settings.INBOUND.Padded()); });
}

// A slot's Echo is no other slot's.
void CheckEcho(const AreaTable& areas, const KeyLines& lines, int slot,
               Findings& findings) {
  const std::string echo = areas.slots[slot - 1].echo.Trimmed();
  if (echo.empty()) return;
  for (int earlier = 1; earlier < slot; ++earlier) {
    const AreaSlot& other = areas.slots[earlier - 1];
    if (BlankThroughout(other.tag) ||
        UpperCase(other.echo.Trimmed()) != UpperCase(echo)) {
      continue;
    }
    Add(findings, kAreaFileName, LineOf(lines, slot, &AreaSlot::echo).number,
        NameOf(slot, &AreaSlot::echo) + " " + QuotedText(echo) +
            " is the echo of " + NameOf(earlier, &AreaSlot::echo) +
            " when case is ignored, so slot " + std::to_string(slot) +
            " takes no ticket. Give each area its own echo.");
    return;
  }
}

// Values too long, and the slots: at least one set, no two tags alike, and
// each set slot's Path a directory prefix. A form a run does not refuse
// matters only in a slot it routes to.
void CheckAreaValues(const AreaTable& areas, const KeyLines& lines,
                     Findings& findings) {
  bool anySet = false;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas.slots[slot - 1];
    const bool set = !BlankThroughout(area.tag);
    for (const AreaKey& key : AreaKeys()) {
      CheckKeyValue(kAreaFileName, AreaKeyName(key, slot), key, area,
                    AreaLine(lines, key, slot), set || Refused(key.form),
                    findings);
    }
    if (!set) continue;
    anySet = true;
    const std::string tagKey = NameOf(slot, &AreaSlot::tag);
    const std::string pathKey = NameOf(slot, &AreaSlot::path);
    const long tagLine = LineOf(lines, slot, &AreaSlot::tag).number;
    const bool hasEcho = !area.echo.Trimmed().empty();
    for (int earlier = 1; earlier < slot; ++earlier) {
      const FixedField& tag = areas.slots[earlier - 1].tag;
      if (UpperCase(tag.Padded()) == UpperCase(area.tag.Padded())) {
        Add(findings, kAreaFileName, tagLine,
            tagKey + " " + QuotedText(area.tag.Trimmed()) + " is the tag of " +
                NameOf(earlier, &AreaSlot::tag) + " (" +
                QuotedText(tag.Trimmed()) + ") when case is ignored, so " +
                (hasEcho
                     ? "both write one listing name"
                     : "slot " + std::to_string(slot) + " takes no ticket") +
                ". Give one of them another tag.");
        break;
      }
    }
    CheckEcho(areas, lines, slot, findings);
    if (BlankThroughout(area.path)) {
      Add(findings, kAreaFileName, tagLine,
          tagKey + " has no " + pathKey + ", so its files have no " +
              "directory to go to. Set " + pathKey + "= to the area's " +
              "directory, ending in \\.");
    }
  }
  if (!anySet) {
    Add(findings, kAreaFileName, 0,
        "No area is set in ferrow.bbs. Add " + NameOf(1, &AreaSlot::tag) +
            "= with the area's tag and " + NameOf(1, &AreaSlot::path) +
            "= with the directory its files go to.");
  }
}

// What the settings and the set slots name from the inbound directory,
// taken as the ticket loop takes it; without it, only names that do not
// depend on it. A slot's value a run refuses has its finding already.
void CheckFromInboundDirectory(Files& files, const Settings* settings,
                               const KeyLines& settingLines,
                               const AreaTable* areas,
                               const KeyLines& areaLines, bool inboundEntered,
                               Findings& findings) {
  const auto reachable = [&](const KeyField& value) {
    return inboundEntered || StandsAlone(value.Trimmed());
  };
  for (const SettingKey& key : SettingKeys()) {
    if (settings == nullptr || !NamesSomething(key.form) ||
        key.namedFrom != NameBase::kInboundDirectory ||
        !Usable(*settings, key) || !reachable(settings->*key.field)) {
      continue;
    }
    LookFor(files, kSettingsFileName, std::string(key.name), key, *settings,
            SettingLine(settingLines, key).number, findings);
  }
  if (areas == nullptr) return;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas->slots[slot - 1];
    if (BlankThroughout(area.tag)) continue;
    for (const AreaKey& key : AreaKeys()) {
      const KeyField& value = area.*key.field;
      if (!NamesSomething(key.form) ||
          key.namedFrom != NameBase::kInboundDirectory || !Usable(area, key) ||
          !key.HasItsForm(value.Padded()) || !reachable(value)) {
        continue;
      }
      LookFor(files, kAreaFileName, AreaKeyName(key, slot), key, area,
              AreaLine(areaLines, key, slot).number, findings);
    }
  }
}

// A run journal that a run would stop on; its message says what to do.
// Read from the start directory, as a run reads it.
void CheckJournal(Files& files, Findings& findings) {
  try {
    ReadJournalFile(files, files.InCurrentDirectory(kJournalName));
  } catch (const RunError& error) {
    Add(findings, kJournalName, 0,
        error.detail().empty() ? StandardMessage(error.number())
                               : error.detail());
  }
}

int FileRank(const std::string& file) {
  if (file == kSettingsFileName) return 1;
  if (file == kAreaFileName) return 2;
  return 0;
}

}  // namespace

std::vector<Finding> CheckConfiguration(Files& files) {
  Findings findings;
  if (!files.MapDrives()) {
    Add(findings, "", 0,
        "The start directory lies under no mapped drive, and a run stops on "
        "it. Set FERROW_DRIVE_C (or another FERROW_DRIVE_<letter>) to a "
        "directory that holds it.");
    return findings;
  }
  NoteDriveC(findings);
  if (std::string text = LookForStartDirectoryAccess(files); !text.empty()) {
    Add(findings, "", 0, std::move(text));
  }
  Settings settings;
  KeyLines settingLines;
  const bool settingsRead =
      ReadFile(files, kSettingsFileName, findings, [&](Channels& channels) {
        ReadSettings(files, channels, settings, &settingLines);
      });
  if (settingsRead) {
    CheckSkippedLines(kSettingsFileName, settingLines, SkippedSettingLine,
                      findings);
    CheckSettingValues(settings, settingLines, findings);
    CheckLinks(files, settings, findings);
  }
  AreaTable areas;
  KeyLines areaLines;
  const bool areasRead =
      ReadFile(files, kAreaFileName, findings, [&](Channels& channels) {
        ReadAreas(files, channels, areas, &areaLines);
      });
  if (areasRead) {
    CheckSkippedLines(kAreaFileName, areaLines, SkippedAreaLine, findings);
    CheckAreaValues(areas, areaLines, findings);
  }
  CheckJournal(files, findings);
  const bool inboundEntered =
      settingsRead &&
      CheckFromStartDirectory(files, settings, settingLines, findings);
  CheckFromInboundDirectory(files, settingsRead ? &settings : nullptr,
                            settingLines, areasRead ? &areas : nullptr,
                            areaLines, inboundEntered, findings);
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) {
                     const int rankA = FileRank(a.file);
                     const int rankB = FileRank(b.file);
                     if (rankA != rankB) return rankA < rankB;
                     return a.line < b.line;
                   });
  return findings;
}

namespace {

// What --check says of the value of a key that a run stopped on, where it
// says it.
template <typename Record>
std::string StopCauseOf(std::string_view file, const std::string& key,
                        const ConfigKey<Record>& row, const Record& record,
                        const KeyLine& at, const RunError& raised) {
  const KeyField& field = record.*row.field;
  std::string text;
  switch (raised.number()) {
    case kValueTooLong:
      text = TooLong(key, field.given(), row.Taken(record), true);
      break;
    case kValueRefused:
      // The value of the link set-up stays unwritten.
      text = FormFinding(key, row.form, row.range,
                         KeptFromRun(row.form)
                             ? std::nullopt
                             : std::optional(field.TrimmedView()),
                         row.formWords);
      break;
    default:
      text = UseFinding(key + " " + ShownName(field.Trimmed()), raised);
      break;
  }
  return FindingLine(Finding{std::string(file), at.number, std::move(text)});
}

}  // namespace

std::string SettingStopCause(const Settings& settings, const KeyLines& lines,
                             const SettingKey& key, const RunError& raised) {
  return StopCauseOf(kSettingsFileName, std::string(key.name), key, settings,
                     SettingLine(lines, key), raised);
}

std::string AreaStopCause(const AreaTable& areas, const KeyLines& lines,
                          const AreaKey& key, int slot,
                          const RunError& raised) {
  return StopCauseOf(kAreaFileName, AreaKeyName(key, slot), key,
                     areas.slots[slot - 1], AreaLine(lines, key, slot), raised);
}

std::string FindingLine(const Finding& finding) {
  if (finding.note) return "note: " + finding.text;
  if (finding.file.empty()) return finding.text;
  std::string place = finding.file;
  if (finding.line > 0) place += " line " + std::to_string(finding.line);
  return place + ": " + finding.text;
}

std::string CheckSummaryLine(std::size_t findings) {
  if (findings == 0) return "ferrow --check: no problems found.";
  return "ferrow --check: " + std::to_string(findings) +
         (findings == 1 ? " problem found." : " problems found.");
}

int RunConfigurationCheck() {
  PosixFileSystem system;
  Files files(system);
  const std::vector<Finding> findings = CheckConfiguration(files);
  std::string report;
  std::size_t problems = 0;
  for (const Finding& finding : findings) {
    report += FindingLine(finding) + "\n";
    if (!finding.note) ++problems;
  }
  report += CheckSummaryLine(problems) + "\n";
  // A report that cannot be written leaves the sysop nothing to go by: it
  // counts as a failed check.
  if (!WriteStandardOutput(report)) return kExitFatal;
  return problems == 0 ? kExitDone : kExitFatal;
}

}  // namespace ferrow
