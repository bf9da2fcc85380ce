#include "os/console.h"

#include <algorithm>

#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr int kTabWidth = 8;

}  // namespace

Console::Console() = default;

void Console::ClearScreen() {
  if (unseen_) return;
  Fill(Cell{' ', foreground_, background_}, kTextRows);
}

void Console::SetColour(int foreground) {
  // Only the 32 foreground values exist; others wrap into them.
  foreground_ = ((foreground % 32) + 32) % 32;
}

void Console::MoveCursor(int row, int column) {
  // The console raises nothing: places off the text area are pulled onto it.
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void Console::Write(std::string_view text) {
  if (unseen_) return;
  // An item that does not fit into the rest of the row starts on the next one,
  // unless the row is still empty.
  const std::size_t room =
      static_cast<std::size_t>(kScreenColumns - (column_ - 1));
  if (column_ != 1 && text.size() > room) NextRow();
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
      case 7:
        if (listener_ != nullptr) listener_->Beep();
        break;
      case 9:
        do {
          Put(' ');
        } while ((column_ - 1) % kTabWidth != 0);
        break;
      case 10:
      case 13:
        NextRow();
        break;
      case 11:
        row_ = 1;
        column_ = 1;
        break;
      case 12:
        ClearScreen();
        break;
      case 28:  // right; past column 80 on to the next row, never scrolling
        if (column_ < kScreenColumns) {
          ++column_;
        } else if (row_ < kTextRows) {
          ++row_;
          column_ = 1;
        }
        break;
      case 29:  // left
        column_ = std::max(1, std::min(column_, kScreenColumns + 1) - 1);
        break;
      case 30:  // up
        if (row_ > 1) --row_;
        break;
      case 31:  // down
        if (row_ < kTextRows) ++row_;
        break;
      default:
        Put(byte);
        break;
    }
  }
}

void Console::WriteNumber(long long n) { Write(NumberText(n)); }

void Console::EndLine() {
  if (!unseen_) NextRow();
}

void Console::EndFrame() {
  if (listener_ != nullptr) listener_->FrameEnded();
}

const Cell& Console::At(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1))
      .at(static_cast<std::size_t>(column - 1));
}

std::string Console::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).byte));
  }
  return text;
}

void Console::Reset() {
  const Cell blank{};
  foreground_ = blank.foreground;
  background_ = blank.background;
  Fill(blank, kScreenRows);
}

// Sets the first rows to the blank cell, telling the listener of each cell
// that changes, and puts the cursor in row 1, column 1.
void Console::Fill(const Cell& blank, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      Cell& cell = cells_[row - 1][column - 1];
      if (cell == blank) continue;
      cell = blank;
      Changed(row, column);
    }
  }
  row_ = 1;
  column_ = 1;
}

void Console::Put(unsigned char byte) {
  // A character written into column 80 left the cursor beyond the row's end;
  // the next one starts the next row.
  if (column_ > kScreenColumns) NextRow();
  Cell& cell = cells_[row_ - 1][column_ - 1];
  const Cell written{byte, foreground_, background_};
  if (!(cell == written)) {
    cell = written;
    Changed(row_, column_);
  }
  ++column_;
}

void Console::NextRow() {
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
    return;
  }
  for (int row = 1; row < kTextRows; ++row) cells_[row - 1] = cells_[row];
  cells_[kTextRows - 1].fill(Cell{' ', foreground_, background_});
  if (listener_ != nullptr) listener_->Scrolled();
}

void Console::Changed(int row, int column) {
  if (listener_ != nullptr) {
    listener_->CellChanged(row, column, cells_[row - 1][column - 1]);
  }
}

}  // namespace ferrow
