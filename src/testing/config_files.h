// Reading ferrow.cfg and ferrow.bbs of given bytes in a TempTree, as a run
// starts, for the tests of the readers and the key tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "settings/area_file.h"
#include "settings/area_table.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "testing/temp_tree.h"
#include "channels/channels.h"

namespace ferrow {

// Writes bytes as ferrow.cfg into the tree's current directory and reads
// them into fresh settings.
inline Settings ReadSettingsFile(const TempTree& tree,
                                 const std::string& bytes) {
  tree.Write("ferrow.cfg", bytes);
  Channels channels{tree.files()};
  Settings settings;
  ReadSettings(tree.files(), channels, settings);
  // Channel 1 is free again for the area table and the tickets.
  EXPECT_FALSE(channels.IsOpen(kConfigChannel));
  return settings;
}

// The same for ferrow.bbs and a fresh area table.
inline AreaTable ReadAreaFile(const TempTree& tree, const std::string& bytes) {
  tree.Write("ferrow.bbs", bytes);
  Channels channels{tree.files()};
  AreaTable table;
  ReadAreas(tree.files(), channels, table);
  // Channel 1 is free again for the tickets.
  EXPECT_FALSE(channels.IsOpen(kConfigChannel));
  return table;
}

}  // namespace ferrow
