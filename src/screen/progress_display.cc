#include "screen/progress_display.h"

#include <string>

#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr int kFirstProgressRow = 6;
constexpr int kProgressRows = 10;
constexpr int kFirstRowColour = 14;
constexpr int kMovingRow = 18;
constexpr int kTargetColumn = 32;
constexpr int kTargetWidth = 42;
constexpr int kMovingColour = 14;
constexpr long kShownDescription = 46;
constexpr int kNoticeColumn = 33;
constexpr int kHintRow = 22;
constexpr int kNoticeColour = 12;

}  // namespace

void ProgressDisplay::Restart() {
  progressRow_ = 0;
  rowColour_ = kFirstRowColour;
}

int ProgressDisplay::Row() const { return kFirstProgressRow + progressRow_; }

void ProgressDisplay::ShowTicCount(long long count) {
  // The sign blank covers the 0 of the start screen; the digits start in
  // column 12.
  console_.MoveCursor(4, 11);
  console_.SetColour(14);
  console_.WriteNumber(count);
  console_.EndLine();
}

void ProgressDisplay::ShowTicName(std::string_view name) {
  ticketRow_ = Row();
  // Unpadded: a shorter name leaves the end of the one shown there before.
  console_.MoveCursor(Row(), 3);
  console_.SetColour(rowColour_);
  console_.Write(name);
  console_.EndLine();
}

void ProgressDisplay::ShowTicEntry(const TicRecord& tic) {
  // Nothing to build the texts for.
  if (console_.unseen()) return;
  console_.SetColour(rowColour_);
  console_.MoveCursor(Row(), 18);
  console_.Write(tic.fileName.Padded() + ":  " +
                 LeftPart(tic.description.Padded(), kShownDescription));
  console_.EndLine();

  console_.MoveCursor(kMovingRow, 12);
  console_.SetColour(kMovingColour);
  console_.Write(tic.fileName.Padded());
  console_.EndLine();

  // The previous ticket's target goes; only a matching slot writes a new one.
  console_.MoveCursor(kMovingRow, kTargetColumn);
  console_.Write(RepeatByte(kTargetWidth, ' '));
  console_.EndLine();
}

void ProgressDisplay::ShowTarget(const RouteTarget& target,
                                 const TicRecord& tic) {
  if (console_.unseen()) return;
  console_.MoveCursor(kMovingRow, kTargetColumn);
  console_.Write(UpperCase(target.path.Trimmed()) + tic.fileName.Padded());
  console_.EndLine();
}

void ProgressDisplay::ShowMissingFile() {
  console_.MoveCursor(ticketRow_, kNoticeColumn);
  console_.SetColour(kNoticeColour);
  console_.Write("File not yet recieved...." + RepeatByte(20, ' '));
  console_.EndLine();
}

void ProgressDisplay::ShowReportHint(const FixedField& report) {
  console_.MoveCursor(kHintRow, 2);
  console_.Write("Please Check " + report.Trimmed());
  console_.EndLine();
}

void ProgressDisplay::AdvanceRow() {
  // The ticket's drawing is complete: a picture the terminal may show.
  console_.EndFrame();
  if (++progressRow_ == kProgressRows) {
    progressRow_ = 0;
    rowColour_ -= 2;
    if (rowColour_ == 0) rowColour_ = kFirstRowColour;
  }
}

}  // namespace ferrow
