#include "settings/settings_file.h"

#include <string_view>

#include "settings/config_lines.h"
#include "settings/settings.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr std::string_view kSettingsFile = "ferrow.cfg";

struct SettingKey {
  std::string_view key;
  FixedField Settings::*field;
  long taken;
};

// In the order the keys are tried; REPLY takes 20 characters into its
// 25-wide field.
constexpr SettingKey kKeys[] = {
    {"BBSID=", &Settings::BBSID, 8},
    {"UPLOADER=", &Settings::UPLOADER, 30},
    {"REPLY=", &Settings::REPLY, 20},
    {"SUBJECT=", &Settings::SUBJECT, 30},
    {"CONF=", &Settings::CONF, 3},
    {"HEADER=", &Settings::HEADER, 60},
    {"CLOSER=", &Settings::CLOSER, 60},
    {"TAGLINE=", &Settings::TAGLINE, 60},
    {"PACKER=", &Settings::PACKER, 60},
    {"INBOUND=", &Settings::INBOUND, 30},
    {"QWKDIR=", &Settings::QWKDIR, 30},
    {"WCDIR=", &Settings::WCDIR, 30},
    {"SCANLIST=", &Settings::SCANLIST, 30},
    {"REPORT=", &Settings::REPORT, 30},
    {"BULL=", &Settings::BULL, 30},
};

struct SettingDefault {
  FixedField Settings::*field;
  std::string_view text;
};

// Stored in this order into each field whose first character is a blank.
constexpr SettingDefault kDefaults[] = {
    {&Settings::SUBJECT, "New Files Recieved"},
    {&Settings::PACKER, "PKZIP"},
    {&Settings::REPLY, "ALL"},
    {&Settings::UPLOADER, "SYSOP"},
    {&Settings::CONF, "1"},
    {&Settings::HEADER, "The following files have been recieved: "},
    {&Settings::CLOSER, "Now available for download"},
    {&Settings::TAGLINE, "Ferrow v1.00, the Tic processer for Wildcat!"},
};

void StoreSettingLine(const std::string& line, Settings& settings) {
  for (const SettingKey& k : kKeys) {
    const long keyLength = static_cast<long>(k.key.size());
    if (LeftPart(line, keyLength) == k.key) {
      (settings.*k.field).Store(MidPart(line, keyLength + 1, k.taken));
      return;
    }
  }
}

bool BlankThroughout(const FixedField& field) {
  return TrimRight(field.Padded()).empty();
}

}  // namespace

void ReadSettings(Files& files, Channels& channels, Settings& settings) {
  ReadConfigLines(
      files, channels, kSettingsFile, kSettingsFileMissing,
      [&](const std::string& line) { StoreSettingLine(line, settings); });
  for (const SettingDefault& d : kDefaults) {
    FixedField& field = settings.*d.field;
    if (field.StartsBlank()) field.Store(d.text);
  }
}

void CheckSettings(const Settings& settings) {
  if (BlankThroughout(settings.BBSID)) throw RunError(kBbsidNotSet);
  if (BlankThroughout(settings.INBOUND)) throw RunError(kInboundNotSet);
  if (BlankThroughout(settings.REPORT)) throw RunError(kReportNotSet);
}

}  // namespace ferrow
