/*
 * Puts the screen's rows under those scrolled off, and finds where a row's visible part ends, 0
 * for a blank row.
 */
#include "render/CellRows.h"

namespace kestrel {

CellRows WithScreenRows(CellRows scrolledOff, const TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    scrolledOff.push_back(screen.Save(Rect{1, row, TextScreen::kColumns, row}));
  return scrolledOff;
}

std::size_t ShownLength(const std::vector<Cell>& row) {
  std::size_t end = row.size();
  while (end > 0 && IsBlankCell(row[end - 1])) --end;
  return end;
}

}  // namespace kestrel
