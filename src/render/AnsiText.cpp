#include "render/AnsiText.h"

#include "screen/Cp437.h"

namespace kestrel {
namespace {

// The ANSI colour numbers of the PC's eight colours.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(Attr attr) {
  std::string sgr = "\x1b[0";
  if (attr & 0x08) sgr += ";1";
  if (attr & 0x80) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsiColour[attr & 7]) + ";4" + std::to_string(kAnsiColour[(attr >> 4) & 7]) + "m";
  return sgr;
}

}  // namespace

std::string RowsAsAnsi(const CellRows& rows, bool cp437) {
  size_t lastRow = rows.size();
  while (lastRow > 0 && ShownLength(rows[lastRow - 1]) == 0) --lastRow;
  std::string out;
  for (size_t r = 0; r < lastRow; ++r) {
    int shown = -1;  // the attribute in force; none at a row's start
    const std::vector<Cell>& row = rows[r];
    for (size_t col = 0, end = ShownLength(row); col < end; ++col) {
      const Cell cell = row[col];
      if (cell.attr != shown) {
        out += Sgr(cell.attr);
        shown = cell.attr;
      }
      const std::uint8_t ch = cell.ch == 0 ? ' ' : cell.ch;
      if (cp437) {
        out += static_cast<char>(ch);
      } else {
        AppendCp437Glyph(out, ch);
      }
    }
    // The colours end with the row, so that a terminal's line clears stay
    // plain; the next row says its colours again (grey on black included,
    // which need not be the terminal's own).
    if (shown != -1 && shown != kBlankCell.attr) out += "\x1b[0m";
    out += cp437 ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace kestrel
