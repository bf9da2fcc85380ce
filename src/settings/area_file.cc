#include "settings/area_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "settings/area_table.h"
#include "settings/config_lines.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr std::string_view kAreaFile = "ferrow.bbs";

struct AreaKey {
  std::string_view word;  // the key before " N="
  FixedField AreaSlot::*field;
  long SlotLengths::*given;
  // A value longer than its field is refused rather than cut: its cut would
  // change which tickets the slot takes or where their files go.
  bool mustFit;
};

// In the order the keys of a slot are tried and checked.
constexpr AreaKey kSlotKeys[] = {
    {"Area", &AreaSlot::tag, &SlotLengths::tag, true},
    {"Comment", &AreaSlot::comment, &SlotLengths::comment, false},
    {"Path", &AreaSlot::path, &SlotLengths::path, true},
    {"File Area", &AreaSlot::fileArea, &SlotLengths::fileArea, true},
};

// Tries the twenty keys in order: the four of slot 1, then slot 2, and so on.
void StoreAreaLine(const std::string& line, AreaTable& table) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    for (const AreaKey& k : kSlotKeys) {
      const std::string key =
          std::string(k.word) + " " + std::to_string(slot) + "=";
      const long keyLength = static_cast<long>(key.size());
      if (LeftPart(line, keyLength) == key) {
        AreaSlot& areaSlot = table.slots[slot - 1];
        FixedField& field = areaSlot.*k.field;
        field.Store(
            MidPart(line, keyLength + 1, static_cast<long>(field.width())));
        areaSlot.given.*k.given = MeasureValue(line, keyLength + 1);
        return;
      }
    }
  }
}

}  // namespace

void ReadAreas(Files& files, Channels& channels, AreaTable& table) {
  ReadConfigLines(files, channels, kAreaFile, kAreaFileMissing,
                  [&](const std::string& line) { StoreAreaLine(line, table); });
}

void CheckAreas(const AreaTable& table) {
  // Without a tag every ticket would be set aside as of an unknown area.
  const bool anyTagSet = std::any_of(
      table.slots.begin(), table.slots.end(),
      [](const AreaSlot& slot) { return !slot.tag.Trimmed().empty(); });
  if (!anyTagSet) throw RunError(kNoAreaSet);
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& areaSlot = table.slots[slot - 1];
    for (const AreaKey& k : kSlotKeys) {
      const long limit = static_cast<long>((areaSlot.*k.field).width());
      if (k.mustFit && areaSlot.given.*k.given > limit) {
        throw RunError(kValueTooLong)
            .With(
                TooLongMessage(std::string(k.word) + " " + std::to_string(slot),
                               kAreaFile, limit));
      }
    }
  }
}

}  // namespace ferrow
