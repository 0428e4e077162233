// PngPicture: rows of cells as a PNG picture, 80 columns by the rows, in
// the PC's 8x16 code page 437 font or its 9x16 form (the VGA text mode's:
// the line and block characters 0xC0 to 0xDF carried into the ninth
// column), drawn by libansilove in the PC's sixteen colours. A blinking
// cell shows as it is when it is on.
//
// The library is handed the cells as they are, a character byte and an
// attribute byte each (its binary-screen form, 80 to a row), so that no
// rule of a reader (tabs, the line ends, a wrap after the 80th column, the
// control bytes whose glyphs a stream cannot carry) moves or loses a cell.
#pragma once

#include <string>

#include "dos/Result.h"
#include "render/CellRows.h"

namespace kestrel {

// The PNG file's bytes. `fontWidth` is 8 or 9.
Result<std::string> RowsAsPng(const CellRows& rows, int fontWidth = 9);

}  // namespace kestrel
