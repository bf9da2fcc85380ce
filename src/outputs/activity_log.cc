#include "outputs/activity_log.h"

#include <string>
#include <string_view>

#include "text/text_ops.h"

namespace ferrow {

namespace {

// The ticket line adds up to 8 + 2 + 12 + 2 + 55 = 79 characters, one short of an 80-column row.
constexpr long kDescriptionWidth = 55;
// Notes about a ticket's file stand under the file name of its ticket line.
constexpr long kNoteColumn = 11;
constexpr unsigned char kRuleByte = 196;

void Line(BufferedOutput& log, std::string_view text) {
  log.Write(text);
  log.EndLine();
}

}  // namespace

void WriteLogStart(Channels& channels, const FixedField& report,
                   const Clock& clock) {
  SharedAppend& log =
      channels.OpenAppend(report.Trimmed(), kActivityLogChannel);
  // Written out at every ticket: each write goes where the log ends then,
  // without a look at its end first.
  log.FindEndOnlyAtOpen();
  Line(log, ShortDate(clock) + "  " + TimeText(clock));
}

void WriteLogLine(BufferedOutput& log, const TicRecord& tic) {
  log.Write(BlankControlBytes(tic.areaTag.Padded()));
  log.Write("  ");
  log.Write(BlankControlBytes(tic.fileName.Padded()));
  log.Write(": ");
  Line(log, BlankControlBytes(std::string_view(tic.description.Padded())
                                  .substr(0, kDescriptionWidth)));
}

void WriteFileNote(BufferedOutput& log, const TicRecord& tic,
                   std::string_view note) {
  log.MoveToColumn(kNoteColumn);
  log.Write(BlankControlBytes(tic.fileName.Padded()));
  // A note may quote the ticket's values.
  Line(log, BlankControlBytes(note));
}

void WriteLogRule(BufferedOutput& log) { Line(log, RepeatByte(80, kRuleByte)); }

}  // namespace ferrow
