// Feeds arbitrary ferrow.bbs contents to the area reader and the run's
// check of what it read: every field keeps its width, the check refuses
// exactly the tables its key table says a run cannot work with, and a
// ticket tagged with a slot's tag finds that slot or an earlier one of the
// same tag.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/memory_files.h"
#include "settings/area_file.h"
#include "settings/area_keys.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/area_index.h"
#include "tic/area_router.h"

namespace {

constexpr char kTarget[] = "area reader";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  ferrow::PutInput(std::string(ferrow::kAreaFileName), data, size);
  ferrow::Channels channels{memory.files};
  ferrow::AreaTable table;
  const ferrow::AreaSlot blank;
  ferrow::ReadAreas(memory.files, channels, table);
  Require(!channels.IsOpen(ferrow::kConfigChannel), "ferrow.bbs left open");

  const ferrow::AreaIndex index(table);
  bool anyTag = false;
  std::string tooLong;
  for (int slot = 1; slot <= ferrow::kAreaSlots; ++slot) {
    const ferrow::AreaSlot& area = table.slots[slot - 1];
    anyTag = anyTag || !area.tag.Trimmed().empty();
    for (const ferrow::AreaKey& key : ferrow::AreaKeys()) {
      const ferrow::KeyField& field = area.*key.field;
      Require(field.width() == (blank.*key.field).width(),
              "a field of another width");
      if (key.refusedWhenLonger && tooLong.empty() &&
          field.given() > key.Taken(area)) {
        tooLong = ferrow::AreaKeyName(key, slot);
      }
    }
    // A ticket of the slot's tag is routed to it, or to an earlier slot of
    // the same tag, and to the first of them.
    if (area.echo.Trimmed().empty() && !area.tag.Trimmed().empty()) {
      const int found = ferrow::FindSlot(index, area.tag);
      Require(found >= 1 && found <= slot, "a tag that finds no slot");
      const auto sameTag = [&](int other) {
        const ferrow::AreaSlot& earlier = table.slots[other - 1];
        return earlier.echo.Trimmed().empty() &&
               ferrow::UpperCase(earlier.tag.Padded()) ==
                   ferrow::UpperCase(area.tag.Padded());
      };
      Require(sameTag(found), "a tag that finds another tag's slot");
      for (int earlier = 1; earlier < found; ++earlier) {
        Require(!sameTag(earlier), "a tag that finds a later slot of it");
      }
    }
  }
  const auto check = [&table] { ferrow::CheckAreas(table); };
  if (!anyTag) {
    try {
      check();
      ferrow::FuzzFailure(kTarget, "a table without tags passed");
    } catch (const ferrow::RunError& error) {
      Require(error.number() == ferrow::kNoAreaSet,
              "a table without tags refused as something else");
    }
    return 0;
  }
  ferrow::RequireTooLongRefusal(
      kTarget, check,
      tooLong.empty() ? ""
                      : tooLong + " in " + std::string(ferrow::kAreaFileName));
  return 0;
}
