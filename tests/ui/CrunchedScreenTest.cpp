#include "ui/CrunchedScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// A screen whose every cell differs from what a picture draws.
TextScreen Patterned() {
  TextScreen screen;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) screen.Put(col, row, '.', 0x71);
  return screen;
}

struct Drawn {
  int col, row;
  Cell cell;
};

TEST(CrunchedScreen, DrawsEachKindOfByte) {
  const Cell untouched{'.', 0x71};
  const Cell line{0xC4, 0x00};
  const std::string fullRow = std::string("\x1A\x4F") + 'x';  // 80 cells
  const struct {
    const char* what;
    std::string bytes;
    std::vector<Drawn> cells;
  } cases[] = {
      {"0x19 0 is one blank", std::string("\x19\x00", 2), {{1, 1, {' ', 0x00}}, {2, 1, untouched}}},
      {"0x19 n is n + 1 blanks", "\x0E\x19\x04", {{5, 1, {' ', 0x0E}}, {6, 1, untouched}}},
      {"0x1A 2 c is three c", std::string("\x1A\x02\xC4"), {{1, 1, line}, {3, 1, line}, {4, 1, untouched}}},
      {"0x1A 255 c is 256 c, on into the next rows", "\x1A\xFFx", {{16, 4, {'x', 0}}, {17, 4, untouched}}},
      {"a foreground keeps the background", "\x14\x0E" "A", {{1, 1, {'A', 0x4E}}}},
      {"a background keeps the foreground", "\x0E\x14" "A", {{1, 1, {'A', 0x4E}}}},
      {"0x1B blinks, a background keeps the blink", "\x0E\x1B\x13" "A", {{1, 1, {'A', 0xBE}}}},
      {"0x1B again ends the blink", "\x1B\x1B" "A", {{1, 1, {'A', 0x00}}}},
      {"a foreground ends the blink", "\x1B\x13\x0E" "A", {{1, 1, {'A', 0x3E}}}},
      {"the glyph bytes from 0x1C", "\x1C\xFF", {{1, 1, {0x1C, 0}}, {2, 1, {0xFF, 0}}}},
      {"0x18 goes to column 1 of the next row", "AB\x18" "C", {{2, 1, {'B', 0}}, {3, 1, untouched}, {1, 2, {'C', 0}}}},
      {"a row runs on into the next one", std::string(81, 'y'), {{80, 1, {'y', 0}}, {1, 2, {'y', 0}}, {2, 2, untouched}}},
      {"0x18 after a full row skips the row it stands at", fullRow + "\x18" "B",
       {{1, 2, untouched}, {1, 3, {'B', 0}}}},
      {"blank cells between the bytes keep what was there", "A\x18\x18" "B",
       {{2, 1, untouched}, {1, 2, untouched}, {1, 3, {'B', 0}}}},
      {"a run cut short by the end draws nothing", std::string("A\x1A\x05", 3), {{1, 1, {'A', 0}}, {2, 1, untouched}}},
      {"a blank run without its count draws nothing", "A\x19", {{2, 1, untouched}}},
      {"output past the screen's last cell is dropped", std::string(24, '\x18') + "\x1A\xFFz",
       {{80, 25, {'z', 0}}, {80, 24, untouched}}},
      {"rows past the last are dropped", std::string(30, '\x18') + "A", {{1, 25, untouched}}},
  };
  for (const auto& c : cases) {
    TextScreen screen = Patterned();
    DrawCrunchedScreen(c.bytes, screen);
    for (const Drawn& d : c.cells)
      EXPECT_EQ(screen.At(d.col, d.row), d.cell) << c.what << " at " << d.col << "," << d.row;
  }
}

// What the encoder writes draws exactly the cells it was given, also for
// the characters that are format bytes, blinking, long runs and rows that
// are full, blank or blank at their end.
TEST(CrunchedScreen, CrunchedCellsDrawThemselvesAgain) {
  std::vector<Cell> cells(2000, kPictureBlank);
  for (int i = 0; i < 256; ++i) cells[static_cast<size_t>(i)] = Cell{static_cast<std::uint8_t>(i), static_cast<Attr>(i * 37)};
  for (int i = 300; i < 700; ++i) cells[static_cast<size_t>(i)] = Cell{0xB1, 0x1E};                // a run past 256
  for (int i = 700; i < 760; ++i) cells[static_cast<size_t>(i)] = Cell{' ', 0x50};                 // blanks in colour
  for (int i = 800; i < 880; ++i) cells[static_cast<size_t>(i)] = Cell{static_cast<std::uint8_t>('a' + i % 3), 0x8C};
  cells[1200] = Cell{0x18, 0x07};  // a format byte, alone
  cells[1999] = Cell{'!', 0xF0};   // the last cell
  const std::string bytes = CrunchScreen(cells);

  TextScreen screen;
  screen.Fill(TextScreen::kWhole, kPictureBlank);
  DrawCrunchedScreen(bytes, screen);
  EXPECT_EQ(screen.Save(TextScreen::kWhole), cells);
  EXPECT_LT(bytes.size(), 1500u);  // the runs were counted, not spelled out

  // A blank picture is no bytes at all.
  EXPECT_EQ(CrunchScreen(std::vector<Cell>(2000, kPictureBlank)), "");
}

}  // namespace
}  // namespace kestrel
