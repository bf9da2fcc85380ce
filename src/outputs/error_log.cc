#include "outputs/error_log.h"

#include <string>

#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// Lines that begin with this are rules of the log's own making.
constexpr std::string_view kRuleStart = "**********";

void Line(BufferedOutput& log, std::string_view text) {
  log.Write(text);
  log.EndLine();
}

std::string Rule() { return RepeatByte(80, '*'); }

// What stands before an entry's message: the date, the time and their
// blanks, under the header's column titles.
std::string DatedPrefix(const Clock& clock) {
  return ShortDate(clock) + "  " + TimeText(clock) + "     ";
}

// True when some line of the log does not begin with ten asterisks, so that
// the log already carries a header and entries.
bool ErrorLogHasContent(Channels& channels) {
  TextInput& log = channels.OpenInput(kErrorLogName, kErrorLogChannel);
  // The first such line answers it; the rest of the log is not read.
  bool hasContent = false;
  while (!hasContent && !log.AtEnd()) {
    hasContent = LeftPart(log.ReadLine(), 10) != kRuleStart;
  }
  channels.Close(kErrorLogChannel);
  return hasContent;
}

}  // namespace

bool PrepareErrorLog(Channels& channels) {
  // Opening for appending creates a missing log, so that it can be read.
  channels.OpenAppend(kErrorLogName, kErrorLogChannel);
  channels.Close(kErrorLogChannel);
  const bool hasContent = ErrorLogHasContent(channels);

  SharedAppend& log = channels.OpenAppend(kErrorLogName, kErrorLogChannel);
  if (hasContent) return true;
  Line(log, "Ferrow v1.00 Error Log");
  Line(log, "");
  Line(log, "Date      Time         Description");
  Line(log, Rule());
  return false;
}

void WriteErrorEntryLine(BufferedOutput& log, int line,
                         std::string_view message, std::string_view cause,
                         const Clock& clock) {
  switch (line) {
    case 1:
      Line(log, "");
      return;
    case 2:
      Line(log, DatedPrefix(clock) + BlankControlBytes(message));
      return;
    case 3: {
      // Under the message, so that the log keeps why the run stopped.
      if (cause.empty()) {
        Line(log, "");
        return;
      }
      const long indent = static_cast<long>(DatedPrefix(clock).size());
      Line(log, RepeatByte(indent, ' ') + BlankControlBytes(cause));
      return;
    }
    case 4:
      Line(log, Rule());
      return;
    default:
      throw RunError(kIllegalFunctionCall);
  }
}

void WriteErrorEntry(BufferedOutput& log, std::string_view message,
                     std::string_view cause, const Clock& clock) {
  for (int line = 1; line <= 4; ++line) {
    WriteErrorEntryLine(log, line, message, cause, clock);
  }
}

}  // namespace ferrow
