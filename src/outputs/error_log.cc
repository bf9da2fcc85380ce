#include "outputs/error_log.h"

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/run_state.h"
#include "text/run_error.h"
#include "text/text_channel.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr char kErrorLogName[] = "ferrow.err";
// Lines that begin with this are rules of the log's own making.
constexpr std::string_view kRuleStart = "**********";

void Line(std::string_view text) {
  WriteText(kErrorLogChannel, text);
  EndLine(kErrorLogChannel);
}

std::string Rule() { return RepeatByte(80, '*'); }

// True when some line of the log does not begin with ten asterisks, so that
// the log already carries a header and entries.
bool ErrorLogHasContent() {
  OpenChannel(kErrorLogName, kErrorLogChannel, ChannelKind::kInput);
  bool hasContent = false;
  while (!AtEnd(kErrorLogChannel)) {
    if (LeftPart(ReadLine(kErrorLogChannel), 10) != kRuleStart) {
      hasContent = true;
    }
  }
  CloseChannel(kErrorLogChannel);
  return hasContent;
}

}  // namespace

void PrepareErrorLog() {
  RunState& state = TheRunState();
  state.errorLogHasContent = false;
  // Opening for appending creates a missing log, so that it can be read.
  OpenChannel(kErrorLogName, kErrorLogChannel, ChannelKind::kAppend);
  CloseChannel(kErrorLogChannel);
  state.errorLogHasContent = ErrorLogHasContent();

  OpenChannel(kErrorLogName, kErrorLogChannel, ChannelKind::kAppend);
  if (state.errorLogHasContent) return;
  Line("Ferrow v1.00 Error Log");
  Line("");
  Line("Date      Time         Description");
  Line(Rule());
}

void WriteErrorEntryLine(int line, std::string_view message) {
  switch (line) {
    case 1:
    case 3:
      Line("");
      return;
    case 2:
      Line(ShortDate() + "  " + TimeText() + "     " + std::string(message));
      return;
    case 4:
      Line(Rule());
      return;
    default:
      throw RunError(kIllegalFunctionCall);
  }
}

void WriteErrorEntry(std::string_view message) {
  for (int line = 1; line <= 4; ++line) WriteErrorEntryLine(line, message);
}

}  // namespace ferrow
