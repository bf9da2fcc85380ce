#include "run/config_check.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "channels/channels.h"
#include "platform/file_system.h"
#include "platform/host_error.h"
#include "platform/terminal.h"
#include "run/config_keys.h"
#include "run/exit_status.h"
#include "settings/area_file.h"
#include "settings/config_lines.h"
#include "settings/settings_file.h"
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

// By key, in the order of SettingRules.
using SettingLines = std::vector<KeyLine>;
// By slot, then by key in the order of AreaRules.
using AreaLines = std::array<std::vector<KeyLine>, kAreaSlots>;
// The places of Area and Path in AreaRules.
constexpr std::size_t kTagKey = 0;
constexpr std::size_t kPathKey = 2;

SettingLines NoSettingLines() { return SettingLines(SettingRules().size()); }

AreaLines NoAreaLines() {
  AreaLines lines;
  for (std::vector<KeyLine>& slot : lines) slot.resize(AreaRules().size());
  return lines;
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
                    bool mustFit) {
  const std::string length = key + " is " + Characters(given) + " long";
  const std::string fix = " Shorten it to " + Characters(taken) + ".";
  if (mustFit) {
    return length + ", longer than the " + std::to_string(taken) +
           " it may have, and a run stops on it." + fix;
  }
  return length + ", and a run uses only its first " + std::to_string(taken) +
         "." + fix;
}

// A name whose first character is a blank.
std::string LeadingBlank(const std::string& key) {
  return key + " begins with a blank, which a run keeps as part of it. " +
         "Remove the blank.";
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
  const SettingRule* first = SettingRules().data();
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const long number = static_cast<long>(at) + 1;
    if (const SettingRule* rule = SettingRuleOf(lines[at])) {
      found[static_cast<std::size_t>(rule - first)] = {number, lines[at]};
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
  const AreaRule* first = AreaRules().data();
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const long number = static_cast<long>(at) + 1;
    int slot = 0;
    if (const AreaRule* rule = AreaRuleOf(lines[at], slot)) {
      found[static_cast<std::size_t>(slot - 1)]
           [static_cast<std::size_t>(rule - first)] = {number, lines[at]};
    } else if (std::string text = SkippedAreaLine(lines[at]); !text.empty()) {
      Add(findings, kAreaFileName, number, std::move(text));
    }
  }
  return found;
}

// Values too long, required values not set, and values that a leading blank
// turns into their default.
void CheckSettingValues(const Settings& settings, const SettingLines& lines,
                        Findings& findings) {
  std::size_t index = 0;
  for (const SettingRule& rule : SettingRules()) {
    const KeyLine& at = lines[index++];
    const std::string key(rule.key);
    const long given = settings.given.*rule.given;
    if (given > rule.taken) {
      Add(findings, kSettingsFileName, at.number,
          TooLong(key, given, rule.taken, rule.mustFit));
    }
    if (rule.required && BlankThroughout(settings.*rule.field)) {
      Add(findings, kSettingsFileName, at.number,
          key + " is not set, and a run stops on it. Give it a value of up " +
              "to " + Characters(rule.taken) + ".");
    }
    const std::string_view value = std::string_view(at.text).substr(
        std::min(at.text.size(), key.size() + 1));
    if (given > 0 && value.starts_with(' ')) {
      Add(findings, kSettingsFileName, at.number,
          rule.instead.empty()
              ? LeadingBlank(key)
              : key + " begins with a blank, so a run takes it as not given " +
                    "and " + std::string(rule.instead) + ". Remove the blank.");
    }
  }
}

// The place of a key in SettingRules; called with the keys it holds.
std::size_t IndexOf(std::string_view key) {
  std::size_t index = 0;
  while (index + 1 < SettingRules().size() &&
         SettingRules()[index].key != key) {
    ++index;
  }
  return index;
}

// True when a setting names something to look for on the disk: it is set,
// not cut, and a run does not take it as not given.
bool Usable(const Settings& settings, std::string_view key) {
  const SettingRule& rule = SettingRules()[IndexOf(key)];
  const FixedField& field = settings.*rule.field;
  return !BlankThroughout(field) && settings.given.*rule.given <= rule.taken &&
         !field.StartsBlank();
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

// The line of a setting by its key.
long LineOf(const SettingLines& lines, std::string_view key) {
  return lines[IndexOf(key)].number;
}

// The directories of ferrow.cfg from the start directory, then the inbound
// directory entered as a run enters it. Gives true when it was entered.
bool CheckSettingDirectories(Files& files, const Settings& settings,
                             const SettingLines& lines, Findings& findings) {
  bool inboundFound = false;
  if (Usable(settings, "INBOUND")) {
    inboundFound = CheckDirectory(files, findings, kSettingsFileName,
                                  LineOf(lines, "INBOUND"), "INBOUND",
                                  settings.INBOUND.Trimmed());
  }
  if (Usable(settings, "QWKDIR")) {
    const std::string qwkdir = settings.QWKDIR.Trimmed();
    const long line = LineOf(lines, "QWKDIR");
    if (!IsSeparator(qwkdir.back())) {
      Add(findings, kSettingsFileName, line,
          "QWKDIR does not end in \\, so a run joins the message's name to " +
              ("its last part (" + qwkdir + settings.BBSID.Trimmed() +
               ".msg). End it with \\."));
    }
    CheckDirectory(files, findings, kSettingsFileName, line, "QWKDIR",
                   DirectoryNamed(qwkdir));
  }
  if (Usable(settings, "REPORT")) {
    CheckFileDirectory(files, findings, LineOf(lines, "REPORT"), "REPORT",
                       settings.REPORT.Trimmed());
  }
  if (Usable(settings, "SCANLIST")) {
    CheckFileDirectory(files, findings, LineOf(lines, "SCANLIST"), "SCANLIST",
                       settings.SCANLIST.Trimmed());
  }
  if (!inboundFound) return false;
  return Probe(findings, kSettingsFileName, LineOf(lines, "INBOUND"),
               "INBOUND " + settings.INBOUND.Trimmed(),
               [&] { files.ChangeDirectory(settings.INBOUND.Padded()); });
}

// Values too long, and the slots: at least one set, no two tags alike, and
// each set slot's Path a directory prefix.
void CheckAreaValues(const AreaTable& areas, const AreaLines& lines,
                     Findings& findings) {
  bool anySet = false;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas.slots[slot - 1];
    const auto& slotLines = lines[static_cast<std::size_t>(slot - 1)];
    std::size_t index = 0;
    for (const AreaRule& rule : AreaRules()) {
      const long given = area.given.*rule.given;
      const long width = static_cast<long>((area.*rule.field).width());
      const KeyLine& at = slotLines[index++];
      const std::string key = AreaKeyName(rule, slot);
      if (given > width) {
        Add(findings, kAreaFileName, at.number,
            TooLong(key, given, width, rule.mustFit));
      }
      // The value starts after the key and its "=".
      if (rule.noLeadingBlank && given > 0 && at.text[key.size() + 1] == ' ') {
        Add(findings, kAreaFileName, at.number, LeadingBlank(key));
      }
    }
    if (BlankThroughout(area.tag)) continue;
    anySet = true;
    const std::string number = std::to_string(slot);
    const long tagLine = slotLines[kTagKey].number;
    for (int earlier = 1; earlier < slot; ++earlier) {
      const FixedField& tag = areas.slots[earlier - 1].tag;
      if (UpperCase(tag.Padded()) == UpperCase(area.tag.Padded())) {
        Add(findings, kAreaFileName, tagLine,
            "Area " + number + " \"" + area.tag.Trimmed() + "\" is the " +
                "tag of Area " + std::to_string(earlier) + " (\"" +
                tag.Trimmed() + "\") when case is ignored, so slot " + number +
                " takes no ticket. Give one of them another tag.");
        break;
      }
    }
    const std::string path = area.path.Trimmed();
    const bool pathCut = area.given.path > static_cast<long>(area.path.width());
    if (path.empty()) {
      Add(findings, kAreaFileName, tagLine,
          "Area " + number + " has no Path " + number + ", so its files " +
              "have no directory to go to. Set Path " + number + "= to the " +
              "area's directory, ending in \\.");
    } else if (!pathCut && !IsSeparator(path.back())) {
      Add(findings, kAreaFileName, slotLines[kPathKey].number,
          "Path " + number + " does not end in \\, so a run joins the file " +
              "names to its last part (" + path + "FILE.ZIP). End it " +
              "with \\.");
    }
  }
  if (!anySet) {
    Add(findings, kAreaFileName, 0,
        "No area is set in ferrow.bbs. Add Area 1= with the area's tag and "
        "Path 1= with the directory its files go to.");
  }
}

// The directories of the set slots and of the bulletin, taken from the
// inbound directory as the ticket loop takes them; without it, only names
// that do not depend on it.
void CheckInboundDirectories(Files& files, const Settings* settings,
                             const SettingLines& settingLines,
                             const AreaTable* areas, const AreaLines& areaLines,
                             bool inboundEntered, Findings& findings) {
  if (settings != nullptr && Usable(*settings, "BULL")) {
    const std::string bull = settings->BULL.Trimmed();
    if (inboundEntered || StandsAlone(bull)) {
      CheckFileDirectory(files, findings, LineOf(settingLines, "BULL"), "BULL",
                         bull);
    }
  }
  if (areas == nullptr) return;
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas->slots[slot - 1];
    const std::string path = area.path.Trimmed();
    if (BlankThroughout(area.tag) || path.empty() || area.path.StartsBlank() ||
        area.given.path > static_cast<long>(area.path.width())) {
      continue;
    }
    if (inboundEntered || StandsAlone(path)) {
      CheckDirectory(
          files, findings, kAreaFileName,
          areaLines[static_cast<std::size_t>(slot - 1)][kPathKey].number,
          "Path " + std::to_string(slot), DirectoryNamed(path));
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
    if (settingsRead) CheckSettingValues(settings, settingLines, findings);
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
  for (const Finding& finding : findings) {
    report += FindingLine(finding) + "\n";
  }
  report += CheckSummaryLine(findings.size()) + "\n";
  // A report that cannot be written leaves the sysop nothing to go by: it
  // counts as a failed check.
  if (!WriteStandardOutput(report)) return kExitFatal;
  return findings.empty() ? kExitDone : kExitFatal;
}

}  // namespace ferrow
