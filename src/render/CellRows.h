// CellRows: a rendering as its writers take it, the cells of every row a
// caller saw from the top: the rows that scrolled off the 80x25 screen
// first, then the screen's own 25. Each row holds 80 cells. The writers of
// this folder (ANSI text, an HTML page, a PNG picture) start from these
// cells, never from a stream of sequences.
#pragma once

#include <vector>

#include "screen/TextScreen.h"

namespace kestrel {

using CellRows = std::vector<std::vector<Cell>>;

// The screen's rows, below `scrolledOff`.
CellRows WithScreenRows(CellRows scrolledOff, const TextScreen& screen);

// A blank as a cleared screen holds it: grey on black.
inline constexpr Cell kBlankCell{' ', 0x07};
inline bool IsBlankCell(const Cell& cell) { return (cell.ch == ' ' || cell.ch == 0) && cell.attr == kBlankCell.attr; }

// How many cells of `row` show something: up to its last cell that is not
// a grey-on-black blank.
std::size_t ShownLength(const std::vector<Cell>& row);

}  // namespace kestrel
