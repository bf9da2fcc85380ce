// The key table of ferrow.cfg: one row for each setting.
#pragma once

#include <span>
#include <string_view>

#include "settings/config_key.h"
#include "settings/settings.h"

namespace ferrow {

inline constexpr std::string_view kSettingsFileName = "ferrow.cfg";
// The scan list's name when SCANLIST is not given.
inline constexpr std::string_view kDefaultScanList = "runlater.txt";

using SettingKey = ConfigKey<Settings>;

// The keys in the order a line is tried against them and the checks take
// them.
std::span<const SettingKey> SettingKeys();
// The key whose name and "=" begin line, in exact case, or null: the test by
// which the settings reader takes a line.
const SettingKey* SettingKeyOf(std::string_view line);

}  // namespace ferrow
