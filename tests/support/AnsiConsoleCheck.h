// AnsiConsoleCheck: what must hold for any bytes at all shown through an
// AnsiConsole. The tests run it over made-up and random files; a fuzz
// target calls AnsiConsoleFuzzInput with the fuzzer's bytes and traps on a
// non-empty answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/AnsiConsole.h"

namespace kestrel::test {

// Shows `bytes` at (startCol, startRow) in `window` of a patterned screen
// and returns the first rule broken, or "" when all held:
// - the cursor, once inside the window (it may start outside: the first byte
//   that moves it or writes takes it to the window's top left), stays there;
// - no cell outside the window changes;
// - the screen's text attribute and window stay as they were;
// - the file ends exactly at its first Ctrl-Z: Put says so from there on,
//   and the bytes after it change nothing, cursor included;
// - every BEL before the Ctrl-Z beeps once, whatever surrounds it;
// - the bytes that act (BEL, BS, TAB, LF, CR, Ctrl-Z, ESC) never show as
//   glyphs (the pattern holds none of them).
inline std::string AnsiConsoleBreaks(const Rect& window, int startCol, int startRow, std::string_view bytes) {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kColumns; ++col)
      screen.Put(col, row, static_cast<std::uint8_t>('a' + (col + row) % 26), static_cast<Attr>(col * 3 + row));
  screen.SetWindow(window);
  const Rect shownWindow = screen.Window();
  screen.SetTextAttr(0x5A);
  screen.SetCursor(startCol, startRow);
  const auto before = screen.Save(TextScreen::kWhole);

  int beeps = 0, bells = 0;
  AnsiConsole ansi(screen, [&beeps] { ++beeps; });
  bool ended = false, inside = shownWindow.Contains(startCol, startRow);
  std::vector<Cell> atEnd;
  int endCol = 0, endRow = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (!ended && b == 0x07) ++bells;
    const bool going = ansi.Put(b);
    if (!ended && b == 0x1A) {
      ended = true;
      atEnd = screen.Save(TextScreen::kWhole);
      endCol = screen.CursorColumn();
      endRow = screen.CursorRow();
    }
    if (going == ended) return "Put said " + std::string(going ? "going" : "ended") + " at byte " + std::to_string(i);
    const bool nowInside = shownWindow.Contains(screen.CursorColumn(), screen.CursorRow());
    if (inside && !nowInside) return "the cursor left the window at byte " + std::to_string(i);
    inside = nowInside;
  }
  if (ended && (screen.Save(TextScreen::kWhole) != atEnd || screen.CursorColumn() != endCol ||
                screen.CursorRow() != endRow))
    return "bytes after the Ctrl-Z changed the screen";
  if (beeps != bells) return std::to_string(bells) + " BELs gave " + std::to_string(beeps) + " beeps";
  if (screen.TextAttr() != 0x5A) return "the screen's text attribute changed";
  if (!(screen.Window() == shownWindow)) return "the window changed";
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kColumns; ++col) {
      const Cell now = screen.At(col, row);
      const std::string where = " at column " + std::to_string(col) + ", row " + std::to_string(row);
      if (!shownWindow.Contains(col, row)) {
        if (!(now == before[(row - 1) * TextScreen::kColumns + (col - 1)])) return "a cell outside the window changed" + where;
      } else if (std::string_view("\x07\x08\x09\x0A\x0D\x1A\x1B").find(static_cast<char>(now.ch)) != std::string_view::npos) {
        return "an acting byte was shown as a glyph" + where;
      }
    }
  }
  return "";
}

// The fuzz target's entry: the first four bytes choose the window's
// corners, the next two the start cursor, the rest is the file.
inline std::string AnsiConsoleFuzzInput(const std::uint8_t* data, size_t size) {
  if (size < 6) return "";
  auto col = [](std::uint8_t b) { return 1 + b % TextScreen::kColumns; };
  auto row = [](std::uint8_t b) { return 1 + b % TextScreen::kRows; };
  const int left = col(data[0]), top = row(data[1]);
  const Rect window{left, top, left + (col(data[2]) - 1) % (TextScreen::kColumns - left + 1),
                    top + (row(data[3]) - 1) % (TextScreen::kRows - top + 1)};
  return AnsiConsoleBreaks(window, col(data[4]), row(data[5]),
                           std::string_view(reinterpret_cast<const char*>(data + 6), size - 6));
}

}  // namespace kestrel::test
