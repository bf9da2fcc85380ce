// The keys of ferrow.cfg and ferrow.bbs as the configuration check knows
// them: how much each takes and what a run does with it, and the lines that
// look like a key but that the readers skip.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/area_table.h"
#include "settings/settings.h"

namespace ferrow {

inline constexpr std::string_view kSettingsFileName = "ferrow.cfg";
inline constexpr std::string_view kAreaFileName = "ferrow.bbs";

// A key of ferrow.cfg.
struct SettingRule {
  std::string_view key;  // without its "="
  FixedField Settings::*field;
  long GivenLengths::*given;
  // The characters the key takes; a longer value is refused when mustFit,
  // and cut otherwise.
  long taken;
  bool mustFit;
  // A run stops when the value is blank throughout.
  bool required;
  // What a run does instead with a value that begins with a blank, such as
  // "uses the default \"PKZIP\""; empty when it keeps the blank as part of
  // the value (a name, where it is always a mistake).
  std::string_view instead;
};
// The fifteen keys in the order of the settings record.
std::span<const SettingRule> SettingRules();

// A key of each slot of ferrow.bbs, written "<word> <N>=" for N from 1 to 5.
struct AreaRule {
  std::string_view word;
  FixedField AreaSlot::*field;
  long SlotLengths::*given;
  // A value longer than its field is refused when mustFit, and cut otherwise.
  bool mustFit;
  // The value is a tag, a directory or a number, which a blank at its start
  // makes another one; a comment may begin with one.
  bool noLeadingBlank;
};
// Area, Comment, Path and File Area.
std::span<const AreaRule> AreaRules();
// "Path 3" for the rule Path and slot 3.
std::string AreaKeyName(const AreaRule& rule, int slot);

// The key a line of ferrow.cfg gives a value to (the reader's test: the key
// and "=" at the start of the line in exact case), or null.
const SettingRule* SettingRuleOf(std::string_view line);
// The same for a line of ferrow.bbs; slot receives its number.
const AreaRule* AreaRuleOf(std::string_view line, int& slot);

// For a line that gives no key of ferrow.cfg but looks like one (another
// case, blanks around the key or before "=", a byte-order mark, or a key of
// ferrow.bbs): what is wrong and how to write it. Empty for any other line.
std::string SkippedSettingLine(std::string_view line);
// The same for ferrow.bbs: another case or spacing ("Area5=", "File  Area
// 1="), a slot outside 1 to 5 ("Area 6="), no slot at all, a byte-order
// mark, or a key of ferrow.cfg.
std::string SkippedAreaLine(std::string_view line);

}  // namespace ferrow
