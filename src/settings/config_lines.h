// Reading a configuration file of the start directory line by line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "text/text_channel.h"

namespace ferrow {

// Reads the named file on channel 1 and hands each line to storeLine, then
// closes the channel. Raises missingNumber when the file is missing, and the
// errors of reading a line.
void ReadConfigLines(Files& files, Channels& channels, std::string_view name,
                     int missingNumber,
                     const std::function<void(const std::string&)>& storeLine);

}  // namespace ferrow
