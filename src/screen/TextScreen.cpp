// TextScreen: cells in row-major order; every mutation funnels through
// CellAt so that the write counter and the last written row stay true.
#include "screen/TextScreen.h"

#include <algorithm>
#include <cstdlib>

namespace kestrel {

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::At(int col, int row) const {
  // A position off the screen reads as a default cell, a space in attribute 0x07.
  if (!kWhole.Contains(col, row)) return Cell{};
  return cells_[(row - 1) * kColumns + (col - 1)];
}

void TextScreen::Put(int col, int row, Cell cell) {
  // A dropped write neither counts nor changes the last written row.
  if (!kWhole.Contains(col, row)) return;
  CellAt(col, row) = cell;
  ++cellsWritten_;
  lastRow_ = row;
}

void TextScreen::Write(int col, int row, std::string_view text, Attr attr) {
  for (unsigned char c : text) {
    // Only the right edge ends the loop. Text starting left of column 1 loses its first bytes in
    // Put: from column -1, "ABCD" shows C in column 1.
    if (col > kColumns) break;
    Put(col++, row, c, attr);
  }
}

void TextScreen::Paint(int col, int row, int count, Attr attr) {
  for (int i = 0; i < count; ++i) {
    Cell c = At(col + i, row);
    c.attr = attr;
    Put(col + i, row, c);
  }
}

void TextScreen::Fill(const Rect& area, Cell cell) {
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) Put(col, row, cell);
}

std::string TextScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int i = 0; i < count && col + i <= kColumns; ++i) out += static_cast<char>(At(col + i, row).ch);
  return out;
}

void TextScreen::Scroll(const Rect& area, int lines, Cell fill) {
  const int height = area.Height();
  if (lines == 0 || height <= 0) return;
  // Only an upward scroll of the whole screen reports rows, and it must do so before any cell is
  // moved or filled. Scrolling by 25 or more reports all 25 rows.
  if (lines > 0 && scrolledOff_ && area == kWhole)
    for (int row = area.top; row < area.top + std::min(lines, height); ++row)
      scrolledOff_(Save(Rect{1, row, kColumns, row}));
  if (std::abs(lines) >= height) {
    Fill(area, fill);
    return;
  }
  // Copies bypass Put, so they are neither counted nor bounds-checked; the area must lie on the
  // screen.
  auto copyRow = [&](int from, int to) {
    for (int col = area.left; col <= area.right; ++col) CellAt(col, to) = CellAt(col, from);
  };
  if (lines > 0) {
    // Going from the top down reads each row before it is overwritten. For rows 1 to 25 and 3
    // lines, row 4 goes to 1, up to 25 to 22, then rows 23 to 25 are filled.
    for (int row = area.top; row + lines <= area.bottom; ++row) copyRow(row + lines, row);
    Fill(Rect{area.left, area.bottom - lines + 1, area.right, area.bottom}, fill);
  } else {
    const int n = -lines;
    // Moving down needs the reverse order, from the bottom up, for the same reason.
    for (int row = area.bottom; row - n >= area.top; --row) copyRow(row - n, row);
    Fill(Rect{area.left, area.top, area.right, area.top + n - 1}, fill);
  }
}

std::vector<Cell> TextScreen::Save(const Rect& area) const {
  std::vector<Cell> out;
  out.reserve(static_cast<size_t>(std::max(0, area.Width() * area.Height())));
  // Cells off the screen are saved as blanks, so the order matches the one Restore walks.
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) out.push_back(At(col, row));
  return out;
}

void TextScreen::Restore(const Rect& area, const std::vector<Cell>& cells) {
  size_t i = 0;
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col)
      if (i < cells.size()) Put(col, row, cells[i++]);
}

void TextScreen::SetCursor(int col, int row) {
  cursorCol_ = std::clamp(col, 1, kColumns);
  cursorRow_ = std::clamp(row, 1, kRows);
}

void TextScreen::SetWindow(const Rect& window) {
  Rect w = window;
  w.left = std::clamp(w.left, 1, kColumns);
  // The clamped left is the lower bound, so the window keeps at least one column: 90 to 5 becomes
  // 80 to 80.
  w.right = std::clamp(w.right, w.left, kColumns);
  w.top = std::clamp(w.top, 1, kRows);
  w.bottom = std::clamp(w.bottom, w.top, kRows);
  window_ = w;
  SetCursor(w.left, w.top);
}

void TextScreen::GotoXY(int x, int y) {
  // A position outside the window leaves the cursor where it was, rather than being clamped.
  if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height()) return;
  SetCursor(window_.left + x - 1, window_.top + y - 1);
}

void TextScreen::PutChar(std::uint8_t ch) {
  // SetCursor takes absolute positions and may have left the window.
  if (!window_.Contains(cursorCol_, cursorRow_)) SetCursor(window_.left, window_.top);
  Put(cursorCol_, cursorRow_, ch, textAttr_);
  if (cursorCol_ < window_.right) {
    ++cursorCol_;
  } else {
    // The wrap is immediate, so writing the window's bottom right cell scrolls at once.
    NewLine();
  }
}

void TextScreen::Print(std::string_view text) {
  for (unsigned char c : text) PutChar(c);
}

void TextScreen::NewLine() {
  if (cursorRow_ < window_.bottom) {
    SetCursor(window_.left, cursorRow_ + 1);
  } else {
    Scroll(window_, 1, Cell{' ', textAttr_});
    SetCursor(window_.left, window_.bottom);
  }
}

void TextScreen::ClearWindow() {
  Fill(window_, Cell{' ', textAttr_});
  SetCursor(window_.left, window_.top);
}

void TextScreen::ClearToEndOfRow() {
  for (int col = cursorCol_; col <= window_.right; ++col) Put(col, cursorRow_, ' ', textAttr_);
}

void TextScreen::InsertLine() {
  // On the window's bottom row the area is one row high, so Scroll just fills it.
  Scroll(Rect{window_.left, cursorRow_, window_.right, window_.bottom}, -1, Cell{' ', textAttr_});
}

void TextScreen::DeleteLine() {
  // With the cursor on row 1 of a whole-screen window, the deleted row also goes to the
  // scrolled-off hook.
  Scroll(Rect{window_.left, cursorRow_, window_.right, window_.bottom}, 1, Cell{' ', textAttr_});
}

}  // namespace kestrel
