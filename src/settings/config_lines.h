// Reading a configuration file of the start directory line by line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "channels/channels.h"
#include "platform/files.h"
#include "text/run_error.h"

namespace ferrow {

// Reads the named file on channel 1 and hands each line to storeLine, then
// closes the channel. Raises missingNumber when the file is missing, and the
// errors of reading a line.
void ReadConfigLines(Files& files, Channels& channels, std::string_view name,
                     ErrorNumber missingNumber,
                     const std::function<void(const std::string&)>& storeLine);

// The length of the value that starts in the 1-based column start of line and
// runs to its end: trailing blanks dropped, leading blanks counted; 0 when the
// line ends before start.
long MeasureValue(std::string_view line, long start);

// The message that refuses a value longer than its key takes, such as
// "INBOUND in ferrow.cfg is longer than 30 characters.".
std::string TooLongMessage(std::string_view key, std::string_view fileName,
                           long limit);

}  // namespace ferrow
