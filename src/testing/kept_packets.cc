#include "testing/kept_packets.h"

#include <algorithm>
#include <filesystem>

#include "text/text_ops.h"

namespace ferrow {

namespace fs = std::filesystem;

std::string WriteKeepingPacker(const TempTree& tree, const std::string& pause) {
  // Run as PACKER <reply packet> <message> from the start directory; the
  // message is copied under a temporary name first, so that a kept message
  // is always whole.
  tree.Write("pack.sh",
             "mkdir -p ../PACKETS\n"
             "n=1\n"
             "while ! mkdir ../PACKETS/$(printf %06d $n) 2>/dev/null; do\n"
             "  n=$((n + 1))\n"
             "done\n"
             "d=../PACKETS/$(printf %06d $n)\n"
             "sleep " +
                 pause +
                 "\n"
                 "cp fermsg.bat \"$d/bat\"\n"
                 "cp \"$2\" \"$d/msg.part\" && mv \"$d/msg.part\" \"$d/msg\"\n"
                 "cp \"$2\" \"$1\"\n"
                 "sleep " +
                 pause +
                 "\n"
                 "touch \"$d/done\"\n");
  return "PACKER=sh ../pack.sh\r\n";
}

std::vector<KeptPacket> KeptPackets(const TempTree& tree) {
  std::vector<KeptPacket> packets;
  if (!tree.Exists("PACKETS")) return packets;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(tree.Path("PACKETS"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string directory = "PACKETS/" + name + "/";
    KeptPacket packet;
    if (tree.Exists(directory + "msg"))
      packet.message = tree.Read(directory + "msg");
    if (tree.Exists(directory + "bat"))
      packet.batch = tree.Read(directory + "bat");
    packet.done = tree.Exists(directory + "done");
    packets.push_back(std::move(packet));
  }
  return packets;
}

std::vector<std::string> AnnouncedFiles(std::string_view message) {
  // An entry: a blank, the file name padded to 12, eight blanks, "In Area: ".
  constexpr std::string_view kArea = "        In Area: ";
  std::vector<std::string> files;
  for (std::size_t at = message.find(kArea); at != std::string_view::npos;
       at = message.find(kArea, at + 1)) {
    if (at >= 13) files.push_back(TrimRight(message.substr(at - 12, 12)));
  }
  return files;
}

}  // namespace ferrow
