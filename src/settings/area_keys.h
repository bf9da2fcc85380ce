// The key table of ferrow.bbs: one row for each key of an area slot, written
// "<name> <N>=" for the slots N from 1 to kAreaSlots (99), N written
// without leading zeros.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/area_table.h"
#include "settings/config_key.h"

namespace ferrow {

inline constexpr std::string_view kAreaFileName = "ferrow.bbs";

using AreaKey = ConfigKey<AreaSlot>;

// The keys of a slot in the order a line is tried against them and the
// checks take them.
std::span<const AreaKey> AreaKeys();
// The key as the sysop reads it, such as "Path 3" for Path and slot 3.
std::string AreaKeyName(const AreaKey& key, int slot);

// A line of ferrow.bbs as the area reader takes it.
struct AreaKeyLine {
  const AreaKey* key = nullptr;  // null for a line that gives no key
  int slot = 0;                  // 1 to kAreaSlots; 0 with no key
};
// The key and slot whose "<name> <N>=" begins line in exact case: the test
// by which the area reader takes a line. N is the slot's number as
// AreaKeyName writes it, so "Area 1=" is never taken for "Area 12=", and a
// line naming slot 0, a number past kAreaSlots or a number with a leading
// zero gives no key. No key's name begins another's, so a line gives at most
// one.
AreaKeyLine AreaKeyOf(std::string_view line);

}  // namespace ferrow
