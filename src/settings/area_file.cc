/*
 * Fills the area table from ferrow.bbs and finds the first value in it that a run refuses.
 * ReadAreas has AreaKeyOf name the key and slot of a line, then stores the value in that field.
 * The searches walk the filled table slot by slot, and the two Check functions turn what they find
 * into a RunError. CheckAreas does not look at forms, so a caller that wants both checks calls
 * both.
 */
#include "settings/area_file.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "settings/area_keys.h"
#include "settings/area_table.h"
#include "settings/config_lines.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// The entries of a slot lie together, one for each key: with seven keys, Path (index 2) of slot 2
// is at 1 * 7 + 2 = 9. The key must be a row of AreaKeys() itself, since its address gives the
// index; a copy would not do.
std::size_t LineIndex(const AreaKey& key, int slot) {
  return static_cast<std::size_t>(slot - 1) * AreaKeys().size() +
         static_cast<std::size_t>(&key - AreaKeys().data());
}

}  // namespace

void ReadAreas(Files& files, Channels& channels, AreaTable& table,
               KeyLines* lines) {
  if (lines != nullptr) {
    *lines = KeyLines{};
    // Sized in full at once, so a key that no line gives can still be looked up.
    lines->given.resize(static_cast<std::size_t>(kAreaSlots) *
                        AreaKeys().size());
  }
  long number = 0;
  ReadConfigLines(
      files, channels, kAreaFileName, kAreaFileMissing,
      [&](const std::string& line) {
        // Counted before a line can be passed over, so it is the line's place in the file, from 1.
        ++number;
        const AreaKeyLine found = AreaKeyOf(line);
        if (lines != nullptr) {
          (found.key == nullptr
               ? lines->others.emplace_back()
               : lines->given[LineIndex(*found.key, found.slot)]) = {number,
                                                                     line};
        }
        // Such a line has slot 0, which would index before the first slot.
        if (found.key == nullptr) return;
        AreaSlot& slot = table.slots[found.slot - 1];
        // The value starts right after the key and its "=".
        const long column =
            static_cast<long>(AreaKeyName(*found.key, found.slot).size() + 2);
        (slot.*found.key->field)
            .StoreValue(line, column, found.key->Taken(slot));
      });
}

const KeyLine& AreaLine(const KeyLines& lines, const AreaKey& key, int slot) {
  return lines.given[LineIndex(key, slot)];
}

AreaKeyLine AreaValueWithoutForm(const AreaTable& table) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& areaSlot = table.slots[slot - 1];
    for (const AreaKey& key : AreaKeys()) {
      if (Refused(key.form) &&
          !key.HasItsForm((areaSlot.*key.field).Padded())) {
        return {&key, slot};
      }
    }
  }
  return {};
}

void CheckAreaForms(const AreaTable& table) {
  if (const AreaKeyLine value = AreaValueWithoutForm(table); value.key) {
    throw RunError(kValueRefused)
        .With(FormRefusal(AreaKeyName(*value.key, value.slot), kAreaFileName,
                          value.key->form, value.key->range));
  }
}

AreaKeyLine TooLongAreaValue(const AreaTable& table) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& areaSlot = table.slots[slot - 1];
    for (const AreaKey& key : AreaKeys()) {
      // given() is the length before the cut; the text kept in the field no longer shows it.
      if (key.refusedWhenLonger &&
          (areaSlot.*key.field).given() > key.Taken(areaSlot)) {
        return {&key, slot};
      }
    }
  }
  return {};
}

void CheckAreas(const AreaTable& table) {
  // Without a tag every ticket would be set aside as of an unknown area.
  const bool anyTagSet = std::any_of(
      table.slots.begin(), table.slots.end(),
      [](const AreaSlot& slot) { return !slot.tag.Trimmed().empty(); });
  if (!anyTagSet) throw RunError(kNoAreaSet);
  if (const AreaKeyLine value = TooLongAreaValue(table); value.key) {
    throw RunError(kValueTooLong)
        .With(TooLongMessage(AreaKeyName(*value.key, value.slot), kAreaFileName,
                             value.key->Taken(table.slots[value.slot - 1])));
  }
}

}  // namespace ferrow
