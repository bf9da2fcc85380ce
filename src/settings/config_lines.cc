#include "settings/config_lines.h"

#include "platform/files.h"
#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {

void ReadConfigLines(Channels& channels, std::string_view name,
                     int missingNumber,
                     const std::function<void(const std::string&)>& storeLine) {
  if (!FileExists(name)) throw RunError(missingNumber);
  TextChannel& file = channels.Open(name, kConfigChannel, ChannelKind::kInput);
  while (!file.AtEnd()) storeLine(file.ReadLine());
  channels.Close(kConfigChannel);
}

}  // namespace ferrow
