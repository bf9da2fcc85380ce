#include "settings/area_file.h"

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
};

constexpr AreaKey kSlotKeys[] = {
    {"Area", &AreaSlot::tag},
    {"Comment", &AreaSlot::comment},
    {"Path", &AreaSlot::path},
    {"File Area", &AreaSlot::fileArea},
};

// Tries the twenty keys in order: the four of slot 1, then slot 2, and so on.
void StoreAreaLine(const std::string& line, AreaTable& table) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    for (const AreaKey& k : kSlotKeys) {
      const std::string key =
          std::string(k.word) + " " + std::to_string(slot) + "=";
      const long keyLength = static_cast<long>(key.size());
      if (LeftPart(line, keyLength) == key) {
        FixedField& field = table.slots[slot - 1].*k.field;
        field.Store(
            MidPart(line, keyLength + 1, static_cast<long>(field.width())));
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

}  // namespace ferrow
