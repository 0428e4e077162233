/*
 * Turns each byte into a cursor move, a new line, a beep or a glyph in the output window.
 */
#include "screen/ConsoleOutput.h"

namespace kestrel {

void ConsoleOutput::Write(std::uint8_t byte) {
  TextScreen& s = ui_.screen;
  switch (byte) {
    case '\r':
      s.GotoXY(1, s.WhereY());
      return;
    case '\n':
      s.NewLine();
      return;
    case '\b':
      if (s.WhereX() > 1) s.GotoXY(s.WhereX() - 1, s.WhereY());
      return;
    case '\t': {
      const int width = s.Window().Width();
      // Columns 1 to 8 give 9, column 9 gives 17; a stop past the window's edge becomes a new
      // line.
      const int next = (s.WhereX() - 1) / 8 * 8 + 9;
      if (next > width) {
        s.NewLine();
      } else {
        s.GotoXY(next, s.WhereY());
      }
      return;
    }
    case '\a':
      ui_.console.Beep();
      return;
    default:
      s.PutChar(byte);
  }
}

}  // namespace kestrel
