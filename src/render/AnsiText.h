// AnsiText: rows of cells as a terminal draws them from the top, in ANSI
// colour sequences (bright as bold, blink as 5): each row up to its last
// cell that is not a grey-on-black blank, the rows up to the last such
// row; one SGR sequence where the attribute changes, the colours reset at
// the end of each coloured row. In UTF-8 for a terminal, or in the PC's
// own bytes with CR LF line ends (an .ANS file for other tools).
#pragma once

#include <string>

#include "render/CellRows.h"

namespace kestrel {

std::string RowsAsAnsi(const CellRows& rows, bool cp437);

}  // namespace kestrel
