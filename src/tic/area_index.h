// AreaIndex: the slots of an area table by the tag and by the echo a ticket
// may name, made once after the table is read, so that finding a ticket's
// slot costs the same however many slots are set.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/area_table.h"

namespace ferrow {

class AreaIndex {
 public:
  // Indexes every slot of areas, in number order; the table is not kept.
  explicit AreaIndex(const AreaTable& areas);

  // The first slot without an Echo whose whole tag field (all 8 characters,
  // blanks included) equals tag without regard to ASCII case; 0 for none.
  int FirstByTag(std::string_view tag) const;
  // The first slot whose Echo, trailing blanks dropped, equals value without
  // regard to ASCII case; 0 for none.
  int FirstByEcho(std::string_view value) const;

 private:
  // Upper-cased keys, each to the first slot that gives it.
  std::unordered_map<std::string, int> byTag_;
  std::unordered_map<std::string, int> byEcho_;
};

}  // namespace ferrow
