/*
 * Feeds a configuration file to a callback line by line, measures the value on a line, and words
 * the refusal of a value that is too long.
 */
#include "settings/config_lines.h"

#include "channels/channels.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

void ReadConfigLines(Files& files, Channels& channels, std::string_view name,
                     ErrorNumber missingNumber,
                     const std::function<void(const std::string&)>& storeLine) {
  const DosPath path = files.Resolve(name, NameUse::kFile);
  if (!path.exists || !path.target.isRegular) {
    // The message names the file; the directory it was looked for in is
    // the stop's cause.
    throw RunError(missingNumber)
        .With(std::string(name) + " was looked for in " +
              files.CurrentDirectory() + " (" + path.hostDirectory + ")");
  }
  TextInput& file = channels.OpenInput(path, kConfigChannel);
  while (!file.AtEnd()) storeLine(file.ReadLine());
  channels.Close(kConfigChannel);
}

long MeasureValue(std::string_view line, long start) {
  // A start of 0 wraps to the largest size_t here, so the next line turns it away before substr
  // can see it.
  const std::size_t from = static_cast<std::size_t>(start - 1);
  if (start < 1 || from >= line.size()) return 0;
  // For "CONF= 123" and start 6 the result is 4: the blank before 123 counts, blanks after it
  // would not.
  return static_cast<long>(TrimRight(line.substr(from)).size());
}

std::string TooLongMessage(std::string_view key, std::string_view fileName,
                           long limit) {
  return std::string(key) + " in " + std::string(fileName) +
         " is longer than " + std::to_string(limit) + " characters.";
}

}  // namespace ferrow
