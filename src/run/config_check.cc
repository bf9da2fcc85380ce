#include "run/config_check.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "channels/channels.h"
#include "os/command_runner.h"
#include "platform/drives.h"
#include "os/file_system.h"
#include "os/host_error.h"
#include "os/terminal.h"
#include "run/exit_status.h"
#include "run/skipped_lines.h"
#include "settings/area_file.h"
#include "settings/area_keys.h"
#include "settings/config_lines.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/journal_file.h"

namespace ferrow {

namespace {

using Findings = std::vector<Finding>;

// The last line that gave a key its value: its number from 1 and its text;
// number 0 when no line gave it.
struct KeyLine {
  long number = 0;
  std::string text;
};

// By key, in the order of SettingKeys.
using SettingLines = std::vector<KeyLine>;
// By slot, then by key in the order of AreaKeys.
using AreaLines = std::array<std::vector<KeyLine>, kAreaSlots>;

SettingLines NoSettingLines() { return SettingLines(SettingKeys().size()); }

AreaLines NoAreaLines() {
  AreaLines lines;
  for (std::vector<KeyLine>& slot : lines) slot.resize(AreaKeys().size());
  return lines;
}

// The place of the key of field in its table.
template <typename Record>
std::size_t IndexOf(std::span<const ConfigKey<Record>> keys,
                    KeyField Record::*field) {
  return static_cast<std::size_t>(&KeyFor(keys, field) - keys.data());
}

// The line that gave the setting of field its value.
const KeyLine& LineOf(const SettingLines& lines, KeyField Settings::*field) {
  return lines[IndexOf(SettingKeys(), field)];
}

// The line that gave the area key of field its value in a slot.
const KeyLine& LineOf(const AreaLines& lines, int slot,
                      KeyField AreaSlot::*field) {
  return lines[static_cast<std::size_t>(slot - 1)][IndexOf(AreaKeys(), field)];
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

// Runs one look at the files. What it raises a run would stop on: it becomes
// a finding about the key's line, and the check goes on with the next look.
bool Probe(Findings& findings, std::string_view file, long line,
           const std::string& what, const std::function<void()>& look) {
  try {
    look();
    return true;
  } catch (const RunError& error) {
    const std::string reason = error.detail().empty()
                                   ? StandardMessage(error.number())
                                   : error.detail();
    Add(findings, file, line, what + ": " + reason + ". A run stops on it.");
    return false;
  }
}

bool BlankThroughout(const FixedField& field) {
  return TrimRight(field.Padded()).empty();
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// True when a name does not depend on the current directory of its drive.
bool StandsAlone(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return !name.empty() && IsSeparator(name.front());
}

// A directory prefix as the directory it is meant to name.
std::string DirectoryNamed(const std::string& prefix) {
  return prefix.empty() || IsSeparator(prefix.back()) ? prefix : prefix + "\\";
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

// What a run makes of a value that lacks its form, and the mend.
std::string FormFinding(const std::string& key, ValueForm form,
                        const KeyField& value) {
  const std::string shown = key + " " + QuotedText(value.Trimmed());
  switch (form) {
    case ValueForm::kAny:
      break;
    case ValueForm::kDirectoryPrefix:
      return shown + " does not end in \\, and a run stops on it: the " +
             "file names are joined to it. End it with \\.";
    case ValueForm::kNumber:
      return shown + " is not a number, and a run stops on it. Give it 1 " +
             "to 3 digits.";
  }
  return "";
}

// A value too long, a required value not set, and a value whose leading
// blank a run takes otherwise than meant; key is the name the sysop reads.
template <typename Record>
void CheckKeyValue(std::string_view file, const std::string& key,
                   const ConfigKey<Record>& row, const Record& record,
                   const KeyLine& at, Findings& findings) {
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
  if (given <= taken && !notGiven && !blankFound &&
      !HasForm(field.Padded(), row.form)) {
    Add(findings, file, at.number, FormFinding(key, row.form, field));
  }
}

// Reads a configuration file's lines with the run's line reader. False, with
// a finding, when the file is missing or cannot be read.
bool ReadLines(Files& files, std::string_view name, ErrorNumber missingNumber,
               std::vector<std::string>& lines, Findings& findings) {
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
    ReadConfigLines(files, channels, name, missingNumber,
                    [&](const std::string& line) { lines.push_back(line); });
    present = true;
  });
  return present;
}

SettingLines FindSettingLines(const std::vector<std::string>& lines,
                              Findings& findings) {
  SettingLines found = NoSettingLines();
  const SettingKey* first = SettingKeys().data();
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const long number = static_cast<long>(at) + 1;
    if (const SettingKey* key = SettingKeyOf(lines[at])) {
      found[static_cast<std::size_t>(key - first)] = {number, lines[at]};
    } else if (std::string text = SkippedSettingLine(lines[at]);
               !text.empty()) {
      Add(findings, kSettingsFileName, number, std::move(text));
    }
  }
  return found;
}

AreaLines FindAreaLines(const std::vector<std::string>& lines,
                        Findings& findings) {
  AreaLines found = NoAreaLines();
  const AreaKey* first = AreaKeys().data();
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const long number = static_cast<long>(at) + 1;
    if (const AreaKeyLine line = AreaKeyOf(lines[at]); line.key != nullptr) {
      found[static_cast<std::size_t>(line.slot - 1)]
           [static_cast<std::size_t>(line.key - first)] = {number, lines[at]};
    } else if (std::string text = SkippedAreaLine(lines[at]); !text.empty()) {
      Add(findings, kAreaFileName, number, std::move(text));
    }
  }
  return found;
}

// Values too long, required values not set, and values that a leading
// blank turns into their default.
void CheckSettingValues(const Settings& settings, const SettingLines& lines,
                        Findings& findings) {
  std::size_t index = 0;
  for (const SettingKey& key : SettingKeys()) {
    CheckKeyValue(kSettingsFileName, std::string(key.name), key, settings,
                  lines[index++], findings);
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

// True when a setting names something to look for on the disk: it is set,
// not cut, and a run does not take it as not given.
bool Usable(const Settings& settings, KeyField Settings::*field) {
  const KeyField& value = settings.*field;
  return !BlankThroughout(value) &&
         value.given() <= KeyFor(SettingKeys(), field).Taken(settings) &&
         !value.StartsBlank();
}

// The packer a run starts: its first word must be a program the shell finds,
// and zip must be told -j, or the packet's member carries the message's
// host path, which QWK readers do not take.
void CheckPacker(const Settings& settings, const SettingLines& lines,
                 Findings& findings) {
  if (!Usable(settings, &Settings::PACKER)) return;
  const KeyField& packer = settings.PACKER;
  const long line = LineOf(lines, &Settings::PACKER).number;
  const std::string key = NameOf(&Settings::PACKER);
  const std::string command = packer.Trimmed();
  std::vector<std::string> words;
  for (std::string_view rest = command; !rest.empty();) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(" \t");
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  if (!CommandOnPath(words[0])) {
    Add(findings, kSettingsFileName, line,
        key + " runs " + words[0] + ", which is no program on the PATH, so " +
            "a run makes no reply packet. Install it, name it with its " +
            "directory, or leave " + key + " empty to pack without one.");
    return;
  }
  const bool junksPaths =
      std::any_of(words.begin() + 1, words.end(), [](const std::string& word) {
        return word == "--junk-paths" ||
               (word.size() > 1 && word[0] == '-' && word[1] != '-' &&
                word.find('j') != std::string::npos);
      });
  if (words[0].ends_with("zip") && words[0] != "gzip" && !junksPaths) {
    Add(findings, kSettingsFileName, line,
        key + " runs zip without -j, so the packet's member carries the " +
            "message's host path. Add -j.");
  }
}

// Looks for a directory that the run enters or writes into.
bool CheckDirectory(Files& files, Findings& findings, std::string_view file,
                    long line, const std::string& key,
                    const std::string& name) {
  bool found = false;
  Probe(findings, file, line, key + " " + name, [&] {
    const DosPath directory = files.Resolve(name, NameUse::kDirectory);
    const std::string named = NamedPath(name, directory.hostPath);
    if (!directory.directoryExists || !directory.exists) {
      Add(findings, file, line,
          key + " names " + named + ", which does not exist, and a run " +
              "stops on it. Create the directory or correct " + key + ".");
    } else if (!directory.target.isDirectory) {
      Add(findings, file, line,
          key + " names " + named + ", which is no directory, and a run " +
              "stops on it. Correct " + key + ".");
    } else {
      found = true;
    }
  });
  return found;
}

// Looks for the directory of a file that the run writes.
void CheckFileDirectory(Files& files, Findings& findings, long line,
                        const std::string& key, const std::string& name) {
  Probe(findings, kSettingsFileName, line, key + " " + name, [&] {
    const DosPath path = files.Resolve(name, NameUse::kFile);
    const std::string named = NamedPath(name, path.hostPath);
    if (!path.directoryExists) {
      Add(findings, kSettingsFileName, line,
          key + " names " + named + ", whose directory does not exist, and " +
              "a run stops on it. Create the directory or correct " + key +
              ".");
    } else if (path.finalPart.empty() ||
               (path.exists && path.target.isDirectory)) {
      Add(findings, kSettingsFileName, line,
          key + " names " + named + ", which is a directory, and a run " +
              "stops on it. Name a file.");
    }
  });
}

// The directories of ferrow.cfg from the start directory, then the inbound
// directory entered as a run enters it. Gives true when it was entered.
bool CheckSettingDirectories(Files& files, const Settings& settings,
                             const SettingLines& lines, Findings& findings) {
  const std::string inboundKey = NameOf(&Settings::INBOUND);
  const long inboundLine = LineOf(lines, &Settings::INBOUND).number;
  bool inboundFound = false;
  if (Usable(settings, &Settings::INBOUND)) {
    inboundFound =
        CheckDirectory(files, findings, kSettingsFileName, inboundLine,
                       inboundKey, settings.INBOUND.Trimmed());
  }
  if (Usable(settings, &Settings::QWKDIR)) {
    const std::string key = NameOf(&Settings::QWKDIR);
    const std::string qwkdir = settings.QWKDIR.Trimmed();
    const long line = LineOf(lines, &Settings::QWKDIR).number;
    CheckDirectory(files, findings, kSettingsFileName, line, key,
                   DirectoryNamed(qwkdir));
  }
  for (KeyField Settings::*field : {&Settings::REPORT, &Settings::SCANLIST}) {
    if (Usable(settings, field)) {
      CheckFileDirectory(files, findings, LineOf(lines, field).number,
                         NameOf(field), (settings.*field).Trimmed());
    }
  }
  if (!inboundFound) return false;
  return Probe(findings, kSettingsFileName, inboundLine,
               inboundKey + " " + settings.INBOUND.Trimmed(),
               [&] { files.ChangeDirectory(settings.INBOUND.Padded()); });
}

// True when a slot's Path is cut, which a run refuses.
bool PathCut(const AreaSlot& area) {
  return area.path.given() > KeyFor(AreaKeys(), &AreaSlot::path).Taken(area);
}

// A slot's Echo is no other slot's, and its Replace is Y or N.
void CheckEchoAndReplace(const AreaTable& areas, const AreaLines& lines,
                         int slot, Findings& findings) {
  const AreaSlot& area = areas.slots[slot - 1];
  const std::string echo = area.echo.Trimmed();
  if (!echo.empty()) {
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
      break;
    }
  }
  const std::string replace = area.replace.Trimmed();
  const KeyLine& replaceLine = LineOf(lines, slot, &AreaSlot::replace);
  // A value that is cut or begins with a blank has its own finding already.
  const bool flagged =
      area.replace.given() > static_cast<long>(area.replace.width()) ||
      area.replace.StartsBlank();
  if (replaceLine.number != 0 && !replace.empty() && !flagged &&
      UpperCase(replace) != "Y" && UpperCase(replace) != "N") {
    const std::string key = NameOf(slot, &AreaSlot::replace);
    Add(findings, kAreaFileName, replaceLine.number,
        key + " is " + QuotedText(replace) +
            ", which a run takes as N: only Y or y replaces. Write " + key +
            "=Y or " + key + "=N.");
  }
}

// Values too long, and the slots: at least one set, no two tags alike, and
// each set slot's Path a directory prefix.
void CheckAreaValues(const AreaTable& areas, const AreaLines& lines,
                     Findings& findings) {
  bool anySet = false;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas.slots[slot - 1];
    std::size_t index = 0;
    for (const AreaKey& key : AreaKeys()) {
      CheckKeyValue(kAreaFileName, AreaKeyName(key, slot), key, area,
                    lines[static_cast<std::size_t>(slot - 1)][index++],
                    findings);
    }
    if (BlankThroughout(area.tag)) continue;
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
    CheckEchoAndReplace(areas, lines, slot, findings);
    const std::string path = area.path.Trimmed();
    if (path.empty()) {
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

// The directories of the set slots and of the bulletin, taken from the
// inbound directory as the ticket loop takes them; without it, only names
// that do not depend on it.
void CheckInboundDirectories(Files& files, const Settings* settings,
                             const SettingLines& settingLines,
                             const AreaTable* areas, const AreaLines& areaLines,
                             bool inboundEntered, Findings& findings) {
  if (settings != nullptr && Usable(*settings, &Settings::BULL)) {
    const std::string bull = settings->BULL.Trimmed();
    if (inboundEntered || StandsAlone(bull)) {
      CheckFileDirectory(files, findings,
                         LineOf(settingLines, &Settings::BULL).number,
                         NameOf(&Settings::BULL), bull);
    }
  }
  if (areas == nullptr) return;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas->slots[slot - 1];
    const std::string path = area.path.Trimmed();
    // A path a run refuses has its finding already.
    if (BlankThroughout(area.tag) || path.empty() || area.path.StartsBlank() ||
        PathCut(area) ||
        !HasForm(area.path.Padded(), ValueForm::kDirectoryPrefix)) {
      continue;
    }
    if (inboundEntered || StandsAlone(path)) {
      CheckDirectory(files, findings, kAreaFileName,
                     LineOf(areaLines, slot, &AreaSlot::path).number,
                     NameOf(slot, &AreaSlot::path), DirectoryNamed(path));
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
  Settings settings;
  SettingLines settingLines = NoSettingLines();
  bool settingsRead = false;
  std::vector<std::string> lines;
  if (ReadLines(files, kSettingsFileName, kSettingsFileMissing, lines,
                findings)) {
    settingLines = FindSettingLines(lines, findings);
    settingsRead =
        Probe(findings, kSettingsFileName, 0, "Reading ferrow.cfg", [&] {
          Channels channels(files);
          ReadSettings(files, channels, settings);
        });
    if (settingsRead) {
      CheckSettingValues(settings, settingLines, findings);
      CheckPacker(settings, settingLines, findings);
    }
  }
  AreaTable areas;
  AreaLines areaLines = NoAreaLines();
  bool areasRead = false;
  lines.clear();
  if (ReadLines(files, kAreaFileName, kAreaFileMissing, lines, findings)) {
    areaLines = FindAreaLines(lines, findings);
    areasRead = Probe(findings, kAreaFileName, 0, "Reading ferrow.bbs", [&] {
      Channels channels(files);
      ReadAreas(files, channels, areas);
    });
    if (areasRead) CheckAreaValues(areas, areaLines, findings);
  }
  CheckJournal(files, findings);
  const bool inboundEntered =
      settingsRead &&
      CheckSettingDirectories(files, settings, settingLines, findings);
  CheckInboundDirectories(files, settingsRead ? &settings : nullptr,
                          settingLines, areasRead ? &areas : nullptr, areaLines,
                          inboundEntered, findings);
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) {
                     const int rankA = FileRank(a.file);
                     const int rankB = FileRank(b.file);
                     if (rankA != rankB) return rankA < rankB;
                     return a.line < b.line;
                   });
  return findings;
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
