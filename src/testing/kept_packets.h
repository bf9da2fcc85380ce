// What runs announced: a packer that keeps each run's reply message and
// batch for a test to read, and the file names a message announces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/temp_tree.h"

namespace ferrow {

// Writes a packer script into the tree's root and gives the PACKER setting
// (with its CR LF) that runs it from the standard start directory. It makes
// the reply packet as a copy of the message, and keeps the message and
// fermsg.bat under PACKETS/<n>/, n counting the runs that got there from
// 000001; it waits pause seconds before the packet and again after it, then
// marks the directory done.
std::string WriteKeepingPacker(const TempTree& tree,
                               const std::string& pause = "0");

struct KeptPacket {
  std::string message;
  std::string batch;
  // The packer ran to its end.
  bool done = false;
};

// The packets kept so far, in the order they were begun; one whose message
// was not copied yet has an empty message.
std::vector<KeptPacket> KeptPackets(const TempTree& tree);

// The file names of a reply message's entries, in their order.
std::vector<std::string> AnnouncedFiles(std::string_view message);

}  // namespace ferrow
