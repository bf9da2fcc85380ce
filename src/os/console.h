// The console: an 80 x 25 colour text screen kept as a model in memory, with
// the cursor, colour and write rules of the PC text screen. A renderer may
// listen to its changes and draw them on a real terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ferrow {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
// Rows 1 to 24 are the text area; row 25 is never written.
constexpr int kTextRows = 24;

struct Cell {
  unsigned char byte = ' ';
  int foreground = 7;  // 0..31; 16..31 blink
  int background = 0;
  bool operator==(const Cell&) const = default;
};

// Told of every change to the model, as it happens.
class ConsoleListener {
 public:
  virtual ~ConsoleListener() = default;
  virtual void CellChanged(int row, int column, const Cell& cell) = 0;
  // Rows 1 to 24 moved up by one; the new row 24 is blank.
  virtual void Scrolled() = 0;
  virtual void Beep() = 0;
  // What is drawn so far is one complete picture (a ticket's drawing has
  // ended): a renderer may show it now, or together with later ones.
  virtual void FrameEnded() = 0;
};

class Console {
 public:
  Console();

  // Fills rows 1 to 24 with blanks in the current colours; cursor to 1,1.
  void ClearScreen();
  void SetColour(int foreground);
  void MoveCursor(int row, int column);
  // Writes the bytes by the item-fit rule, the column-80 rule and the
  // control bytes 7, 9, 10, 13, 11, 12 and 28 to 31.
  void Write(std::string_view text);
  // The number form, as one item.
  void WriteNumber(long long n);
  // Cursor to column 1 of the next row; on row 24 the text rows scroll.
  void EndLine();
  // Tells the listener that what is drawn so far is one complete picture.
  // No other operation asks for anything to be shown.
  void EndFrame();

  const Cell& At(int row, int column) const;
  // The bytes of one row, columns 1 to 80.
  std::string RowText(int row) const;
  int row() const { return row_; }
  // 1..80, or 81 when a character was written into column 80.
  int column() const { return column_; }
  int foreground() const { return foreground_; }

  void SetListener(ConsoleListener* listener) { listener_ = listener; }
  // Nobody will ever see this console (there is no terminal to draw it on):
  // from now on clearing, writing and ending lines do nothing, so that a run
  // without a screen spends nothing on one. The model keeps what it had.
  void SetUnseen() { unseen_ = true; }
  bool unseen() const { return unseen_; }
  // Returns the model to its start: blank screen, colours 7 on 0, cursor 1,1.
  void Reset();

 private:
  void Fill(const Cell& blank, int rows);
  void Put(unsigned char byte);
  void NextRow();
  void Changed(int row, int column);

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  ConsoleListener* listener_ = nullptr;
  bool unseen_ = false;
};

}  // namespace ferrow
