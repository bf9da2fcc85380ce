#include "outputs/activity_log.h"

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "settings/settings.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

constexpr long kDescriptionWidth = 55;
// Notes about a ticket's file stand under the file name of its ticket line.
constexpr long kNoteColumn = 11;
constexpr unsigned char kRuleByte = 196;

void Line(std::string_view text) {
  WriteText(kActivityLogChannel, text);
  EndLine(kActivityLogChannel);
}

void FileNote(std::string_view note) {
  MoveToColumn(kActivityLogChannel, kNoteColumn);
  Line(CurrentTic().fileName.Padded() + std::string(note));
}

}  // namespace

void WriteLogStart() {
  OpenChannel(TheSettings().REPORT.Trimmed(), kActivityLogChannel,
              ChannelKind::kAppend);
  Line(ShortDate() + "  " + TimeText());
}

void WriteLogLine() {
  const TicRecord& tic = CurrentTic();
  Line(tic.areaTag.Padded() + "  " + tic.fileName.Padded() + ": " +
       LeftPart(tic.description.Padded(), kDescriptionWidth));
}

void WriteNotFoundLine() {
  FileNote(": Not found in " + TheSettings().INBOUND.Trimmed());
}

void WriteUnknownAreaLine() {
  FileNote(": Unknown area " + CurrentTic().areaTag.Trimmed());
}

void WriteBadFileNameLine() { FileNote(": Bad file name"); }

void WriteLogRule() { Line(RepeatByte(80, kRuleByte)); }

}  // namespace ferrow
