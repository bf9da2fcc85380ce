#include "tic/area_index.h"

#include "text/text_ops.h"

namespace ferrow {

namespace {

int Find(const std::unordered_map<std::string, int>& index,
         std::string_view key) {
  const auto found = index.find(UpperCase(key));
  return found == index.end() ? 0 : found->second;
}

}  // namespace

AreaIndex::AreaIndex(const AreaTable& areas) {
  for (int slot = 1; slot <= kAreaSlots; ++slot) {
    const AreaSlot& area = areas.slots[slot - 1];
    const std::string_view echo = area.echo.TrimmedView();
    // A slot with an Echo takes tickets by it alone; emplace keeps the
    // first slot of a key, as routing tries the slots in number order.
    if (echo.empty()) {
      byTag_.emplace(UpperCase(area.tag.Padded()), slot);
    } else {
      byEcho_.emplace(UpperCase(echo), slot);
    }
  }
}

int AreaIndex::FirstByTag(std::string_view tag) const {
  return Find(byTag_, tag);
}

int AreaIndex::FirstByEcho(std::string_view value) const {
  return Find(byEcho_, value);
}

}  // namespace ferrow
