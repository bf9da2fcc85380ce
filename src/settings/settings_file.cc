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
  long GivenLengths::*given;
  long taken;
  // A value longer than taken is refused rather than cut: its cut would
  // change where a file goes or what runs.
  bool mustFit;
};

// In the order the keys are tried and checked; REPLY takes 20 characters into
// its 25-wide field.
constexpr SettingKey kKeys[] = {
    {"BBSID=", &Settings::BBSID, &GivenLengths::BBSID, 8, true},
    {"UPLOADER=", &Settings::UPLOADER, &GivenLengths::UPLOADER, 30, true},
    {"REPLY=", &Settings::REPLY, &GivenLengths::REPLY, 20, false},
    {"SUBJECT=", &Settings::SUBJECT, &GivenLengths::SUBJECT, 30, false},
    {"CONF=", &Settings::CONF, &GivenLengths::CONF, 3, true},
    {"HEADER=", &Settings::HEADER, &GivenLengths::HEADER, 60, false},
    {"CLOSER=", &Settings::CLOSER, &GivenLengths::CLOSER, 60, false},
    {"TAGLINE=", &Settings::TAGLINE, &GivenLengths::TAGLINE, 60, false},
    {"PACKER=", &Settings::PACKER, &GivenLengths::PACKER, 60, true},
    {"INBOUND=", &Settings::INBOUND, &GivenLengths::INBOUND, 30, true},
    {"QWKDIR=", &Settings::QWKDIR, &GivenLengths::QWKDIR, 30, true},
    {"WCDIR=", &Settings::WCDIR, &GivenLengths::WCDIR, 30, false},
    {"SCANLIST=", &Settings::SCANLIST, &GivenLengths::SCANLIST, 30, true},
    {"REPORT=", &Settings::REPORT, &GivenLengths::REPORT, 30, true},
    {"BULL=", &Settings::BULL, &GivenLengths::BULL, 30, true},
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
      settings.given.*k.given = MeasureValue(line, keyLength + 1);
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
  for (const SettingKey& k : kKeys) {
    if (k.mustFit && settings.given.*k.given > k.taken) {
      throw RunError(kValueTooLong)
          .With(TooLongMessage(k.key.substr(0, k.key.size() - 1), kSettingsFile,
                               k.taken));
    }
  }
}

}  // namespace ferrow
