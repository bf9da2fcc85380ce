// The progress display: the ticket count, the ten progress rows and the
// moving line, written as the ticket loop goes. It owns which row the current
// ticket uses and the rows' colour.
#pragma once

#include <string_view>

#include "os/console.h"
#include "text/fixed_field.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

class ProgressDisplay {
 public:
  explicit ProgressDisplay(Console& console) : console_(console) {}

  // Back to the first progress row in the first colour.
  void Restart();
  // Writes the count on the status line (row 4 from column 11, colour 14).
  void ShowTicCount(long long count);
  // Writes the ticket's name at column 3 of its progress row in the row
  // colour; that row stays the ticket's row until the next name.
  void ShowTicName(std::string_view name);
  // Writes the file name and description on the progress row, the file name on
  // the moving line, and clears the moving line's target.
  void ShowTicEntry(const TicRecord& tic);
  // Writes the target (path upper-cased, file name padded) on the moving line
  // from column 32.
  void ShowTarget(const RouteTarget& target, const TicRecord& tic);
  // Writes "File not yet recieved...." on the ticket's row in colour 12.
  void ShowMissingFile();
  // Writes "Please Check " and report trimmed on row 22 from column 2.
  void ShowReportHint(const FixedField& report);
  // Ends the ticket's frame on the console; the next ticket uses the next
  // row; ten tickets per colour: 14, 12, 10, 8, 6, 4, 2, then 14 again.
  void AdvanceRow();

  // The screen row of the current progress row, and the row's colour.
  int Row() const;
  int rowColour() const { return rowColour_; }

 private:
  Console& console_;
  // Which of the ten progress rows the current ticket uses (screen row 6 + it).
  int progressRow_ = 0;
  // The screen row on which the current ticket's name was shown; the
  // missing-file notice goes there even after the row has moved on.
  int ticketRow_ = 6;
  int rowColour_ = 14;
};

}  // namespace ferrow
