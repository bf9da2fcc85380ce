#include "settings/config_lines.h"

#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {

void ReadConfigLines(Files& files, Channels& channels, std::string_view name,
                     int missingNumber,
                     const std::function<void(const std::string&)>& storeLine) {
  const DosPath path = files.Resolve(name, NameUse::kFile);
  if (!path.exists || !path.target.isRegular) throw RunError(missingNumber);
  TextChannel& file = channels.Open(path, kConfigChannel, ChannelKind::kInput);
  while (!file.AtEnd()) storeLine(file.ReadLine());
  channels.Close(kConfigChannel);
}

}  // namespace ferrow
