/*
 * Runs the colour chooser on scripted keys and clicks, and judges it by the screen as it stood at
 * a wait and by the colour pairs left when it returns. Each test starts from pairs held in the
 * fixture's members, which live on from one run to the next within a test, and then looks for the
 * marker's ring by its attribute. A `<Pause>` in a script is what keeps a copy of the screen while
 * the window is open.
 */
#include "text/ColorChooser.h"

#include <gtest/gtest.h>

#include "support/ScreenFixture.h"
#include "support/SentFrames.h"

namespace kestrel {
namespace {

using test::TextOf;

class ColorChooserTest : public test::ScreenFixture {
 protected:
  ColorWork work;
  ColorPair line{7, 0};

  // Line mode stores its result through `cursorLine`, so `line` shows what was chosen. Every
  // script here ends with a key or double click that closes the chooser.
  void Choose(ColorMode mode, std::string_view keys) {
    work.cursorLine = &line;
    Type(keys);
    ChooseColor(ui, mode, work);
  }

  // The marker's ring about the sample of (f, b) on a screen: every cell of
  // it black on light grey.
  static bool RingAt(const TextScreen& s, int f, int b) {
    // A sample is two cells wide, in a grid with steps of 3 columns and 2 rows. The ring starts
    // one column left of it: for (7, 0), columns 37 to 40 and rows 6 to 8.
    const int col = 16 + 3 * f, row = 7 + 2 * b;
    for (int c = col; c < col + 4; ++c)
      if (s.At(c, row - 1).attr != 0x70 || s.At(c, row + 1).attr != 0x70) return false;
    return s.At(col, row).attr == 0x70 && s.At(col + 3, row).attr == 0x70;
  }
  // The cells of the grid area drawn in the marker's colours.
  static int MarkerCells(const TextScreen& s) {
    // One marker gives 12: ten ring cells (4 + 4 + 2) and the two cells of sample 0 on 7, whose
    // own attribute is 7 * 16 + 0 = 0x70. The bounds leave out the headings in row 5 and the
    // labels from column 66, which have that attribute too.
    int n = 0;
    for (int row = 6; row <= 22; ++row)
      for (int col = 15; col <= 65; ++col) n += s.At(col, row).attr == 0x70;
    return n;
  }
};

TEST_F(ColorChooserTest, TheWindowShowsTheHeadingsAndAllHundredTwentyEightSamples) {
  Choose(ColorMode::Line, "<Pause><Esc>");
  const TextScreen& s = AtWait();
  EXPECT_EQ(TextOf(s, 14, 3, 57), "╔══════════════════ Choose Line Color ══════════════════╗");
  EXPECT_EQ(TextOf(s, 14, 23, 1), "╚");
  EXPECT_EQ(TextOf(s, 70, 23, 1), "╝");
  EXPECT_EQ(s.At(14, 3).attr, 0x0F);
  EXPECT_EQ(TextOf(s, 17, 5, 51), "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   /");
  EXPECT_EQ(s.At(17, 5).attr, 0x70);
  for (int b = 0; b <= 7; ++b) {
    for (int f = 0; f <= 15; ++f) {
      EXPECT_EQ(TextOf(s, 17 + 3 * f, 7 + 2 * b, 2), "♦♦");
      EXPECT_EQ(s.At(18 + 3 * f, 7 + 2 * b).attr, b * 16 + f);
    }
    EXPECT_EQ(TextOf(s, 66, 7 + 2 * b, 2), "0" + std::to_string(b));
    EXPECT_EQ(s.At(66, 6 + 2 * b).attr, 0x70);
    EXPECT_EQ(s.At(67, 7 + 2 * b).attr, 0x70);
  }
  EXPECT_EQ(s.GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Normal);  // once it is done
}

TEST_F(ColorChooserTest, TheMarkerOfSevenOnBlackRingsTheSampleAtColumn38Row7) {
  work.workingColor = ColorPair{7, 0};
  Choose(ColorMode::Prompt, "<Pause><Esc>");
  const TextScreen& s = AtWait();
  EXPECT_TRUE(RingAt(s, 7, 0));
  EXPECT_EQ(s.At(37, 6).attr, 0x70);
  EXPECT_EQ(s.At(40, 8).attr, 0x70);
  EXPECT_EQ(s.At(37, 7).attr, 0x70);
  EXPECT_EQ(s.At(40, 7).attr, 0x70);
  EXPECT_EQ(s.At(38, 7).attr, 0x07);  // the sample itself
  EXPECT_EQ(MarkerCells(s), 12);
  // Text() takes the row first and gives one byte a cell, so the index counts cells: 21 characters
  // centred in 55 leave 17 before them, plus the corner.
  EXPECT_EQ(s.Text(3, 14, 57).find(" Choose Prompt Color "), 18u);
}

TEST_F(ColorChooserTest, TheArrowsMoveTheMarkerWithoutComingRound) {
  struct Case {
    ColorPair start;
    const char* keys;
    ColorPair end;
  } cases[] = {
      {{15, 7}, "<Right><Down>", {15, 7}},
      {{0, 0}, "<Left><Up>", {0, 0}},
      {{14, 6}, "<Right><Right><Down><Down>", {15, 7}},
      {{1, 1}, "<Left><Left><Up><Up><Right>", {1, 0}},
      {{3, 4}, "x<Home>", {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Without this, a run that never waited would be judged by the screen of the case before.
    waits.clear();
    work.workingColor = c.start;
    Choose(ColorMode::Prompt, std::string(c.keys) + "<Pause><Enter>");
    EXPECT_TRUE(RingAt(AtWait(), c.end.foreground, c.end.background));
    EXPECT_EQ(MarkerCells(AtWait()), 12);  // the old ring was wiped
    EXPECT_EQ(work.workingColor, c.end);
  }
}

TEST_F(ColorChooserTest, LineModeStoresThePairAndEscapeKeepsIt) {
  line = ColorPair{2, 1};
  work.workingColor = line;
  Choose(ColorMode::Line, "<Right><Down><Esc>");
  EXPECT_EQ(line, (ColorPair{2, 1}));
  EXPECT_EQ(work.workingColor, (ColorPair{2, 1}));
  // Enter alone shows that the move dropped by Escape is not remembered as the next start.
  Choose(ColorMode::Line, "<Enter>");
  EXPECT_EQ(line, (ColorPair{2, 1}));
  Choose(ColorMode::Line, "<Right><Down><Enter>");
  EXPECT_EQ(line, (ColorPair{3, 2}));
}

TEST_F(ColorChooserTest, HighlightModeStartsOnTheHighlightAndRedrawsItsWordEvenOnEscape) {
  FillPattern();
  // Unlike the highlight, so that the ring at (4, 2) proves which pair the marker starts from.
  work.workingColor = ColorPair{9, 9};
  work.editorHighlight = ColorPair{4, 2};
  Choose(ColorMode::Highlight, "<Pause><Up><Esc>");
  EXPECT_TRUE(RingAt(waits[0], 4, 2));
  EXPECT_EQ(waits[0].Text(3, 14, 57).find(" Choose Highlight Color "), 16u);
  EXPECT_EQ(work.editorHighlight, (ColorPair{4, 2}));
  EXPECT_EQ(work.workingColor, (ColorPair{9, 9}));  // put back
  EXPECT_EQ(TextOf(screen, 70, 1, 9), "HighLight");
  // Background 2 * 16 + foreground 4; the Up before Escape would have made it 0x14.
  EXPECT_EQ(AttrAt(70, 1), 0x24);
  EXPECT_EQ(AttrAt(78, 1), 0x24);

  Choose(ColorMode::Highlight, "<Left><Enter>");
  EXPECT_EQ(work.editorHighlight, (ColorPair{3, 2}));
  EXPECT_EQ(work.workingColor, (ColorPair{9, 9}));
  EXPECT_EQ(AttrAt(70, 1), 0x23);
}

TEST_F(ColorChooserTest, APairBeyondTheGridStandsOnItsShownSampleAndIsKeptUntilMoved) {
  FillPattern();
  const auto before = Snapshot();
  work.workingColor = line = ColorPair{20, 9};  // blinking 4, background 9 as 1
  Choose(ColorMode::Line, "<Pause><Enter>");
  EXPECT_TRUE(RingAt(waits[0], 4, 1));
  EXPECT_EQ(line, (ColorPair{20, 9}));
  EXPECT_EQ(Snapshot(), before);  // nothing was drawn outside the window
  // The move counts from the shown sample (4, 1), so the blink and the high background are lost.
  Choose(ColorMode::Line, "<Right><Enter>");
  EXPECT_EQ(line, (ColorPair{5, 1}));
}

TEST_F(ColorChooserTest, AClickMovesTheMarkerAndADoubleClickChooses) {
  // Foreground 12 on background 3: the sample at columns 53..54, row 13.
  Choose(ColorMode::Line, "<Click 54,13><Pause><Esc>");
  EXPECT_TRUE(RingAt(AtWait(), 12, 3));
  EXPECT_EQ(MarkerCells(AtWait()), 12);  // one ring (and the sample 0 on 7): the old one taken away
  EXPECT_EQ(line, (ColorPair{7, 0}));     // Escape keeps the pair
  Choose(ColorMode::Line, "<DoubleClick 53,13>");
  EXPECT_EQ(line, (ColorPair{12, 3}));
  // Between the samples, on the labels, other buttons: nothing.
  waits.clear();
  // In turn: the gap right of the sample, the row above it, a background label, then another
  // button and the wheel on sample (0, 0).
  Choose(ColorMode::Line, "<Click 55,13><Click 53,12><Click 66,7><RightClick 17,7><WheelDown 17,7><Pause><Enter>");
  EXPECT_TRUE(RingAt(AtWait(), 12, 3));
  EXPECT_EQ(line, (ColorPair{12, 3}));
}

TEST_F(ColorChooserTest, AMarkerMovedByAClickSendsWhatTheArrowSends) {
  test::SentFrames frames;
  // Frame 2 is sent anew, so the click's frame 3 follows a full repaint of 7 on 0 just as the
  // arrow's frame 1 follows frame 0. Otherwise the writer's colours and cursor left by the Left
  // key could make the bytes differ.
  console.OnWait(frames.Recording(screen, waits, 2));
  // From 7 on 0 to 8 on 0 (the sample at columns 41..42).
  Choose(ColorMode::Line, "<Pause><Right><Pause><Left><Pause><Click 41,7><Pause><Enter>");
  ASSERT_EQ(frames.bytes.size(), 4u);
  EXPECT_EQ(frames.bytes[3], frames.bytes[1]);
  EXPECT_EQ(frames.cells[3], frames.cells[1]);
  EXPECT_EQ(line, (ColorPair{8, 0}));
}

}  // namespace
}  // namespace kestrel
