/*
 * Fills the area table from the lines of the configuration file and checks the filled table.
 * Reading cuts values to their fields without refusing them; the checks change nothing and raise
 * an error for the first value they refuse.
 */
#include "settings/area_file.h"

#include <algorithm>
#include <string>

#include "settings/area_keys.h"
#include "settings/area_table.h"
#include "settings/config_lines.h"
#include "text/run_error.h"

namespace ferrow {

void ReadAreas(Files& files, Channels& channels, AreaTable& table) {
  ReadConfigLines(files, channels, kAreaFileName, kAreaFileMissing,
                  [&](const std::string& line) {
                    const AreaKeyLine found = AreaKeyOf(line);
                    if (found.key == nullptr) return;
                    // Slots are numbered from 1, the array from 0. For "Area 1=UTILS" the key has
                    // 6 characters, so the value starts in column 8, counted from 1.
                    AreaSlot& slot = table.slots[found.slot - 1];
                    // The value starts right after the key and its "=".
                    const long column = static_cast<long>(
                        AreaKeyName(*found.key, found.slot).size() + 2);
                    (slot.*found.key->field)
                        .StoreValue(line, column, found.key->Taken(slot));
                  });
}

void CheckAreaForms(const AreaTable& table) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& areaSlot = table.slots[slot - 1];
    for (const AreaKey& key : AreaKeys()) {
      if (!HasForm((areaSlot.*key.field).Padded(), key.form)) {
        throw RunError(kValueRefused)
            .With(FormRefusal(AreaKeyName(key, slot), kAreaFileName, key.form));
      }
    }
  }
}

void CheckAreas(const AreaTable& table) {
  // Without a tag every ticket would be set aside as of an unknown area.
  const bool anyTagSet = std::any_of(
      table.slots.begin(), table.slots.end(),
      [](const AreaSlot& slot) { return !slot.tag.Trimmed().empty(); });
  if (!anyTagSet) throw RunError(kNoAreaSet);
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& areaSlot = table.slots[slot - 1];
    for (const AreaKey& key : AreaKeys()) {
      // The stored text is already cut, so the length as written is compared: a path given with 26
      // characters exceeds the 25 taken.
      const long taken = key.Taken(areaSlot);
      if (key.refusedWhenLonger && (areaSlot.*key.field).given() > taken) {
        throw RunError(kValueTooLong)
            .With(TooLongMessage(AreaKeyName(key, slot), kAreaFileName, taken));
      }
    }
  }
}

}  // namespace ferrow
