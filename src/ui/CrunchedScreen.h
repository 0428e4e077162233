// CrunchedScreen: a full-screen picture in run-length form, read from its
// first byte to its last. The attribute starts at 0 and the output at
// column 1, row 1; output runs cell after cell along the rows (a row that
// runs past column 80 goes on in the next one). Each byte is one of:
//   0x00-0x0F  the foreground becomes the byte; background kept, blink off
//   0x10-0x17  the background becomes the byte - 0x10; the rest kept
//   0x18       column 1 of the next row
//   0x19 n     n + 1 blanks
//   0x1A n c   n + 1 copies of character c
//   0x1B       blinking (bit 7 of the attribute) on or off
//   0x1C-0xFF  one cell holding that character
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/TextScreen.h"

namespace kestrel {

// Draws `picture` into `screen`. Cells that no byte reaches keep what was
// there; output past the last cell of the screen and a run cut short by the
// end of the bytes are dropped.
void DrawCrunchedScreen(std::string_view picture, TextScreen& screen);

// The cell a picture leaves alone, as a cleared screen holds it.
inline constexpr Cell kPictureBlank{' ', 0x07};

// The bytes that draw the 80x25 `cells` (row by row) on a screen of
// kPictureBlank cells: blank row ends are left to the screen, runs of blanks
// and of equal characters are counted.
std::string CrunchScreen(const std::vector<Cell>& cells);

}  // namespace kestrel
