#include "render/PngPicture.h"

#include <gtest/gtest.h>

#include "support/PngPixels.h"

namespace kestrel {
namespace {

using test::ReadPng;

constexpr Rgb kBlue = kPcPalette[1], kGreen = kPcPalette[2], kYellow = kPcPalette[14], kLightRed = kPcPalette[12];

CellRows BlankRows(int count) { return CellRows(static_cast<std::size_t>(count), std::vector<Cell>(80, kBlankCell)); }

TEST(PngPicture, EightyColumnsByTheRowsInThePcFontOfNineOrEightPixels) {
  for (const auto& [width, pixels] : {std::pair{9, 720}, std::pair{8, 640}}) {
    auto png = RowsAsPng(BlankRows(25), width);
    ASSERT_TRUE(png.ok()) << png.error();
    auto picture = ReadPng(*png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, pixels);
    EXPECT_EQ(picture->height, 400);  // 25 rows of 16
  }
  EXPECT_FALSE(RowsAsPng(BlankRows(25), 10).ok());
}

// Each cell stays where the screen had it: after a row filled to the 80th
// column, and after the glyphs whose bytes are control codes to a stream
// (♪ CR, → Ctrl-Z, ○ TAB, ◙ LF, ← ESC).
TEST(PngPicture, EveryCellIsDrawnWhereItIsInItsColours) {
  CellRows rows = BlankRows(3);
  for (Cell& cell : rows[0]) cell = Cell{0xDB, 0x0C};  // a full row of █ in light red
  const std::uint8_t controls[] = {0x0D, 0x1A, 0x09, 0x0A, 0x1B};
  for (std::size_t c = 0; c < 5; ++c) rows[1][c] = Cell{controls[c], 0x1E};
  rows[1][79] = Cell{' ', 0x2F};  // the row's last cell: green
  rows[2][0] = Cell{0xDB, 0x9E};  // blinking yellow on blue, drawn as shown when on
  auto png = RowsAsPng(rows, 9);
  ASSERT_TRUE(png.ok()) << png.error();
  auto picture = ReadPng(*png);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->height, 48);
  auto cell = [&](int col, int row, Rgb colour) {  // 1-based; the pixels of that colour in the cell
    return picture->Count((col - 1) * 9, (row - 1) * 16, col * 9, row * 16, colour);
  };
  EXPECT_EQ(cell(1, 1, kLightRed), 9 * 16);  // █ fills its cell, the ninth column too
  EXPECT_EQ(cell(80, 1, kLightRed), 9 * 16);
  for (int col = 1; col <= 5; ++col) {
    EXPECT_GT(cell(col, 2, kYellow), 0) << "the glyph of column " << col;
    EXPECT_GT(cell(col, 2, kBlue), 0) << "the background of column " << col;
  }
  EXPECT_EQ(cell(80, 2, kGreen), 9 * 16);
  EXPECT_EQ(cell(1, 3, kYellow), 9 * 16);
  EXPECT_EQ(cell(2, 3, kPcPalette[0]), 9 * 16);
}

}  // namespace
}  // namespace kestrel
