#include "screen/progress_display.h"

#include <string>

#include "platform/console.h"
#include "run/run_state.h"
#include "text/text_ops.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

constexpr int kFirstProgressRow = 6;
constexpr int kMovingRow = 18;
constexpr int kTargetColumn = 32;
constexpr int kTargetWidth = 42;
constexpr int kMovingColour = 14;
constexpr long kShownDescription = 46;

int ProgressRow() { return kFirstProgressRow + TheRunState().progressRow; }

}  // namespace

void ShowTicCount() {
  // The sign blank covers the 0 of the start screen; the digits start in
  // column 12.
  MoveCursor(4, 11);
  SetColour(14);
  ConsoleWriteNumber(TheRunState().ticCount);
  ConsoleEndLine();
}

void ShowTicName(std::string_view name) {
  // Unpadded: a shorter name leaves the end of the one shown there before.
  MoveCursor(ProgressRow(), 3);
  SetColour(TheRunState().rowColour);
  ConsoleWrite(name);
  ConsoleEndLine();
}

void ShowTicEntry() {
  const TicRecord& tic = CurrentTic();
  SetColour(TheRunState().rowColour);
  MoveCursor(ProgressRow(), 18);
  ConsoleWrite(tic.fileName.Padded() + ":  " +
               LeftPart(tic.description.Padded(), kShownDescription));
  ConsoleEndLine();

  MoveCursor(kMovingRow, 12);
  SetColour(kMovingColour);
  ConsoleWrite(tic.fileName.Padded());
  ConsoleEndLine();

  // The previous ticket's target goes; only a matching slot writes a new one.
  MoveCursor(kMovingRow, kTargetColumn);
  ConsoleWrite(RepeatByte(kTargetWidth, ' '));
  ConsoleEndLine();
}

void ShowTarget() {
  MoveCursor(kMovingRow, kTargetColumn);
  ConsoleWrite(UpperCase(CurrentTarget().path.Trimmed()) +
               CurrentTic().fileName.Padded());
  ConsoleEndLine();
}

}  // namespace ferrow
