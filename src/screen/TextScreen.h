// TextScreen: the PC's 80x25 text screen in memory. Absolute coordinates are
// 1-based column and row; the output window is a rectangle in which writing
// goes on like a terminal (window-relative cursor, wrap, scroll at the
// bottom). Every cell written is counted, so that tests can hold each screen
// to how little it is meant to redraw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A PC text attribute: background x 16 + foreground, bit 7 blink.
using Attr = std::uint8_t;
constexpr Attr MakeAttr(int foreground, int background) {
  return static_cast<Attr>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

// The attribute for colour numbers as programs hand them over: a foreground
// above 15 shows as foreground mod 16 blinking, a background above 7 modulo 8.
constexpr Attr TextAttribute(int foreground, int background) {
  return static_cast<Attr>(((background & 0x07) << 4) | (foreground & 0x0F) | (foreground > 15 ? 0x80 : 0));
}

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// A rectangle of cells, corners included, 1-based.
struct Rect {
  int left = 1, top = 1, right = 80, bottom = 25;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(int col, int row) const {
    return col >= left && col <= right && row >= top && row <= bottom;
  }
  bool operator==(const Rect&) const = default;
};

enum class CursorShape { Hidden, Normal, Block, Underline };

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr Rect kWhole{1, 1, kColumns, kRows};

  TextScreen();

  // Cells at absolute positions. Writes outside the screen are dropped.
  Cell At(int col, int row) const;
  void Put(int col, int row, Cell cell);
  void Put(int col, int row, std::uint8_t ch, Attr attr) { Put(col, row, Cell{ch, attr}); }
  // Writes text from (col, row) along the row, cut at column 80.
  void Write(int col, int row, std::string_view text, Attr attr);
  // Changes only the attribute of `count` cells from (col, row).
  void Paint(int col, int row, int count, Attr attr);
  void Fill(const Rect& area, Cell cell);
  // The characters of a row (or of `count` cells from `col`), as bytes.
  std::string Text(int row, int col = 1, int count = kColumns) const;

  // Moves the cells of `area` up (positive) or down (negative) by `lines`,
  // filling the freed rows with `fill`; only the freed cells count as written.
  void Scroll(const Rect& area, int lines, Cell fill);
  // Called with each row that scrolling the whole screen up pushes off its
  // top, before it goes: for a recorder of everything shown (the screen
  // itself keeps only its 25 rows).
  using ScrolledOffHook = std::function<void(const std::vector<Cell>& row)>;
  void OnRowScrolledOff(ScrolledOffHook hook) { scrolledOff_ = std::move(hook); }

  // The 80 cells of a row, to be read in place (the terminal backend
  // compares them with what it sent).
  const Cell* RowCells(int row) const { return &cells_[static_cast<size_t>((row - 1) * kColumns)]; }

  // Saved cells of a rectangle, row by row, and their restoration.
  std::vector<Cell> Save(const Rect& area) const;
  void Restore(const Rect& area, const std::vector<Cell>& cells);

  // Cursor: absolute position and shape.
  void SetCursor(int col, int row);
  int CursorColumn() const { return cursorCol_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape GetCursorShape() const { return cursorShape_; }

  // The output window and terminal-like writing inside it. GotoXY and
  // WhereX/WhereY are relative to the window, as on a PC.
  void SetWindow(const Rect& window);
  const Rect& Window() const { return window_; }
  void SetTextAttr(Attr attr) { textAttr_ = attr; }
  Attr TextAttr() const { return textAttr_; }
  void GotoXY(int x, int y);
  int WhereX() const { return cursorCol_ - window_.left + 1; }
  int WhereY() const { return cursorRow_ - window_.top + 1; }
  // Writes each byte as a glyph at the cursor in the text attribute; wraps
  // at the window's right edge and scrolls the window at its bottom.
  void Print(std::string_view text);
  void PutChar(std::uint8_t ch);
  // Column 1 of the next window row, scrolling at the bottom.
  void NewLine();
  void ClearWindow();       // clear the window, cursor to its top left
  void ClearToEndOfRow();   // from the cursor to the window's right edge
  void InsertLine();        // at the cursor row; rows below move down
  void DeleteLine();        // the cursor row; rows below move up

  // Drawing economy: cells written since the last mark.
  void MarkWrites() { writesAtMark_ = cellsWritten_; }
  long WritesSinceMark() const { return cellsWritten_ - writesAtMark_; }
  // The row that was last written to (the work row when the cursor is hidden).
  int LastWrittenRow() const { return lastRow_; }
  // Says that the work is on `row` although something else was written
  // after it (a status line drawn after the cursor bar), as if it had been
  // written last.
  void NoteWorkRow(int row) { lastRow_ = row; }

 private:
  Cell& CellAt(int col, int row) { return cells_[(row - 1) * kColumns + (col - 1)]; }

  std::array<Cell, kColumns * kRows> cells_;
  int cursorCol_ = 1, cursorRow_ = 1;
  CursorShape cursorShape_ = CursorShape::Normal;
  Rect window_ = kWhole;
  Attr textAttr_ = 0x07;
  long cellsWritten_ = 0, writesAtMark_ = 0;
  int lastRow_ = 1;
  ScrolledOffHook scrolledOff_;
};

}  // namespace kestrel
