/*
 * Follows a picture from its source text to the program: the text is parsed into 80 by 25 cells,
 * crunched into bytes, written out as a C++ file and drawn on a screen again. Two tests give the
 * parser small sources and check cells and error messages. The last one reads the real picture
 * files and the generated file, so it depends on the tree KESTREL_SOURCE_DIR names.
 */
#include "PictureSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ui/CrunchedScreen.h"

namespace kestrel {
namespace {

// Columns and rows count from 1, the cells from 0, row after row: column 10 of row 25 is cell 24 *
// 80 + 9 = 1929.
Cell At(const std::vector<Cell>& cells, int col, int row) { return cells[static_cast<size_t>((row - 1) * 80 + col - 1)]; }

TEST(PictureSource, RowsAsTheyLookWithTheirColours) {
  const auto cells = ParsePictureSource(
      "# a comment\n"
      "colour y 0E\n"
      "colour b 9F\n"
      "colour . 07\n"
      "\n"
      "02|┌─►x\r\n"
      "  |ybby\r\n"
      "25| Key  Text\n"
      "  |.yyy..b\n"
      "24|ab\n"
      "  |yyyyb\n");
  ASSERT_TRUE(cells) << cells.error();
  EXPECT_EQ(At(*cells, 1, 2), (Cell{0xDA, 0x0E}));
  EXPECT_EQ(At(*cells, 2, 2), (Cell{0xC4, 0x9F}));
  EXPECT_EQ(At(*cells, 3, 2), (Cell{0x10, 0x9F}));  // a PC glyph of a control code
  EXPECT_EQ(At(*cells, 4, 2), (Cell{'x', 0x0E}));
  EXPECT_EQ(At(*cells, 5, 2), kPictureBlank);        // after the text
  EXPECT_EQ(At(*cells, 1, 1), kPictureBlank);        // a row not given
  EXPECT_EQ(At(*cells, 2, 25), (Cell{'K', 0x0E}));
  EXPECT_EQ(At(*cells, 5, 25), (Cell{' ', 0x07}));
  // Ten cells of text but seven letters: cells 7 to 10 all take the seventh, b.
  EXPECT_EQ(At(*cells, 10, 25), (Cell{'t', 0x9F}));  // the last letter goes on
  EXPECT_EQ(At(*cells, 11, 25), kPictureBlank);
  EXPECT_EQ(At(*cells, 5, 24), (Cell{' ', 0x9F}));   // letters past the text colour blanks
  EXPECT_EQ(At(*cells, 6, 24), kPictureBlank);
}

TEST(PictureSource, SaysWhatIsWrongAndWhere) {
  // A missing colour line is reported at its row, because the parser steps on only after finding
  // one; an unknown letter or too many of them is reported one line later, at the colour line.
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {"colour y 0E\nhello\n", "line 2: neither a comment, a colour nor a row"},
      {"colour y 0G\n", "line 1: a colour is \"colour LETTER HH\""},
      {"colour  0E\n", "line 1: a colour is \"colour LETTER HH\""},
      {"colour y 0E\n26|x\n  |y\n", "line 2: rows are 01 to 25"},
      {"colour y 0E\n00|x\n  |y\n", "line 2: rows are 01 to 25"},
      {"colour y 0E\n01|x\n  |y\n01|z\n  |y\n", "line 4: row 1 is given twice"},
      {"colour y 0E\n01|x\n", "line 2: the row's colour line (\"  |\" and letters) must follow it"},
      {"colour y 0E\n01|x\n  |\n", "line 2: the row's colour line (\"  |\" and letters) must follow it"},
      {"colour y 0E\n01|x\n# no\n  |y\n", "line 2: the row's colour line (\"  |\" and letters) must follow it"},
      {"colour y 0E\n01|x\n  |q\n", "line 3: no colour is named q"},
      {"colour y 0E\n01|€\n  |y\n", "line 2: a character that is no PC character (or a control character)"},
      {"colour y 0E\n01|a\tb\n  |y\n", "line 2: a character that is no PC character (or a control character)"},
      {"colour y 0E\n01|" + std::string(81, 'x') + "\n  |y\n", "line 2: more than 80 cells"},
      {"colour y 0E\n01|x\n  |" + std::string(81, 'y') + "\n", "line 3: more than 80 colours"},
  };
  for (const auto& c : cases) {
    const auto cells = ParsePictureSource(c.source);
    ASSERT_FALSE(cells) << c.source;
    EXPECT_EQ(cells.error(), c.message) << c.source;
  }
}

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  // An ASSERT needs a void function, so an unreadable file records a failure here and the test
  // goes on with an empty text.
  EXPECT_TRUE(in) << relative;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program's picture bytes are those made from the sources: a picture
// changed in its source without the file made again fails here.
TEST(PictureSource, TheProgramsPicturesAreMadeFromTheSources) {
  std::array<std::string, 3> sources;
  // PictureDataFile pairs each text with the kPictureSources entry at the same index.
  for (size_t p = 0; p < kPictureSources.size(); ++p)
    sources[p] = SourceFile(std::string("src/ui/pictures/") + kPictureSources[p].fileName);
  const auto made = PictureDataFile(sources);
  ASSERT_TRUE(made) << made.error();
  EXPECT_TRUE(*made == SourceFile("src/ui/PictureData.cpp"))
      << "src/ui/PictureData.cpp is older than its pictures: run\n"
         "  build/kestrel_make_pictures src/ui/pictures src/ui/PictureData.cpp";

  // Above, the generated text was compared; here the bytes built into the program are drawn.
  for (size_t p = 0; p < kPictureSources.size(); ++p) {
    const auto cells = ParsePictureSource(sources[p]);
    ASSERT_TRUE(cells) << cells.error();
    TextScreen screen;
    // Drawing leaves cells alone where the bytes only move past them, so the screen must start out
    // blank.
    screen.Fill(TextScreen::kWhole, kPictureBlank);
    DrawCrunchedScreen(PictureBytes(kPictureSources[p].which), screen);
    EXPECT_EQ(screen.Save(TextScreen::kWhole), *cells) << kPictureSources[p].fileName;
  }
}

}  // namespace
}  // namespace kestrel
