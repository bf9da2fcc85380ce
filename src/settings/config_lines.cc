#include "settings/config_lines.h"

#include "platform/files.h"
#include "text/run_error.h"
#include "text/text_channel.h"

namespace ferrow {

void ReadConfigLines(std::string_view name, int missingNumber,
                     const std::function<void(const std::string&)>& storeLine) {
  if (!FileExists(name)) throw RunError(missingNumber);
  OpenChannel(name, kConfigChannel, ChannelKind::kInput);
  while (!AtEnd(kConfigChannel)) storeLine(ReadLine(kConfigChannel));
  CloseChannel(kConfigChannel);
}

}  // namespace ferrow
