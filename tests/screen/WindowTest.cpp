#include "screen/Window.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using WindowTest = test::ScreenFixture;

// Inside, frame and title get three different attributes, so a test can tell from one cell which
// part drew it.
WindowSpec Box(Rect r, FrameStyle style = FrameStyle::SingleVertical, std::string title = "") {
  WindowSpec s;
  s.rect = r;
  s.insideAttr = 0x1E;
  s.frameAttr = 0x1F;
  s.titleAttr = 0x70;
  s.frame = style;
  s.title = std::move(title);
  return s;
}

TEST_F(WindowTest, AQuestionSizedWindowLeavesEveryCellAsBefore) {
  FillPattern();
  const auto before = Snapshot();
  screen.MarkWrites();
  windows.Open(Box(Rect{7, 15, 34, 17}));
  EXPECT_EQ(TextAt(7, 15, 3), "╒══");
  EXPECT_EQ(TextAt(34, 17, 1), "╛");
  EXPECT_EQ(TextAt(7, 16, 1), "│");
  EXPECT_EQ(AttrAt(7, 15), 0x1F);
  EXPECT_EQ(AttrAt(8, 16), 0x1E);
  windows.Close();
  EXPECT_EQ(Snapshot(), before);
  // Only the 28 x 3 cells it covers were drawn and put back.
  EXPECT_EQ(screen.WritesSinceMark(), 2 * 28 * 3);
}

TEST_F(WindowTest, ClosingAWindowGivesBackTheWorkRowOfBeforeIt) {
  // What a terminal of 24 rows follows: the full-screen window of another
  // program, put back, leaves the work where it was, not on row 25.
  FillPattern();
  screen.Write(1, 5, "the work", 0x07);
  // Drawing this window reaches row 25, so closing it must also bring back the last written row,
  // here 5, and not just the cells.
  windows.Open(Box(Rect{1, 1, 80, 25}));
  windows.Close();
  EXPECT_EQ(screen.LastWrittenRow(), 5);
  // Closed from below, the windows above keep the work.
  const auto below = windows.Open(Box(Rect{1, 10, 40, 25}));
  windows.Open(Box(Rect{5, 2, 30, 4}));
  screen.Write(6, 3, "above", 0x1E);
  windows.Close(below);
  EXPECT_EQ(screen.LastWrittenRow(), 3);
}

TEST_F(WindowTest, ClosingAWindowGivesBackTheOutputWindowAndTheCursor) {
  // Writing at the cursor in an output window of its own, a box on top:
  // after it the writing goes on where it was, not at the top left.
  screen.SetWindow(Rect{3, 4, 60, 20});
  screen.GotoXY(5, 7);
  windows.Open(Box(Rect{10, 10, 40, 12}));
  EXPECT_EQ(screen.Window(), TextScreen::kWhole);
  screen.SetCursor(12, 11);
  windows.Close();
  EXPECT_EQ(screen.Window(), (Rect{3, 4, 60, 20}));
  EXPECT_EQ(screen.WhereX(), 5);
  EXPECT_EQ(screen.WhereY(), 7);
  screen.Print("on");
  EXPECT_EQ(TextAt(7, 10, 3), "on ");

  // Closed from below, the windows above keep their cursor.
  const auto below = windows.Open(Box(Rect{1, 10, 40, 25}));
  windows.Open(Box(Rect{5, 2, 30, 4}));
  screen.SetCursor(8, 3);
  windows.Close(below);
  EXPECT_EQ(screen.CursorColumn(), 8);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST_F(WindowTest, TitleIsCentredAndCutToTheInnerWidth) {
  windows.Open(Box(Rect{10, 2, 21, 4}, FrameStyle::Double, " Save Name "));
  // The inner width is 21 - 10 - 1 = 10 and the title has 11 characters, so its final blank is
  // cut. "Path" below leaves six cells, three on each side.
  EXPECT_EQ(TextAt(10, 2, 12), "╔ Save Name╗");
  EXPECT_EQ(AttrAt(11, 2), 0x70);
  windows.Open(Box(Rect{30, 2, 41, 4}, FrameStyle::Single, "Path"));
  EXPECT_EQ(TextAt(30, 2, 12), "┌───Path───┐");
}

TEST_F(WindowTest, FrameStylesUseTheirCharacters) {
  const struct {
    FrameStyle style;
    const char* top;
    const char* bottom;
  } rows[] = {
      {FrameStyle::Double, "╔═╗", "╚═╝"},
      {FrameStyle::SingleVertical, "╒═╕", "╘═╛"},
      {FrameStyle::Hanging, "╤═╤", "╘═╛"},
      {FrameStyle::Single, "┌─┐", "└─┘"},
  };
  for (const auto& r : rows) {
    // At 3 by 3, the top and bottom rows show both corners and one piece of the edge between them.
    windows.Open(Box(Rect{1, 1, 3, 3}, r.style));
    EXPECT_EQ(TextAt(1, 1, 3), r.top);
    EXPECT_EQ(TextAt(1, 3, 3), r.bottom);
    windows.Close();
  }
}

TEST_F(WindowTest, RemovingAWindowFromBelowKeepsTheOnesAboveDrawn) {
  FillPattern();
  const auto before = Snapshot();
  auto lower = windows.Open(Box(Rect{21, 9, 59, 15}, FrameStyle::Double));
  screen.Write(24, 11, "Menu File Name", 0x0F);
  windows.Open(Box(Rect{12, 4, 31, 10}));
  const auto upper = screen.Save(Rect{12, 4, 31, 10});
  // The two windows share columns 21 to 31 of rows 9 and 10. Those cells must stay as the upper
  // window drew them, while its saved copy takes over what lay under the lower one; otherwise the
  // last Close would bring back pieces of a window that is gone.
  windows.Close(lower);
  EXPECT_EQ(screen.Save(Rect{12, 4, 31, 10}), upper);
  // Snapshots run row by row from index 0, so column 24 of row 11 is entry 10 * 80 + 23 = 823.
  auto cellBefore = [&](int col, int row) { return before[(row - 1) * 80 + (col - 1)]; };
  EXPECT_EQ(screen.At(24, 11), cellBefore(24, 11));  // the lower window's text is gone
  EXPECT_EQ(screen.At(59, 15), cellBefore(59, 15));
  windows.Close();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(WindowTest, UnsavedAndUnclearedWindows) {
  FillPattern();
  const auto before = Snapshot();
  WindowSpec full = FullScreenSave(false);
  windows.Open(full);
  EXPECT_EQ(Snapshot(), before);  // not cleared, no frame
  screen.Write(1, 1, "over", 0x0F);
  windows.Close();
  EXPECT_EQ(Snapshot(), before);

  WindowSpec unsaved = Box(Rect{5, 5, 8, 8});
  unsaved.saveBeneath = false;
  windows.Open(unsaved);
  windows.Close();
  EXPECT_EQ(TextAt(5, 5, 1), "╒");  // nothing to put back
}

TEST_F(WindowTest, OpeningAWindowResetsTheOutputWindow) {
  screen.SetWindow(Rect{1, 2, 80, 25});
  {
    ScopedWindow w(windows, Box(Rect{5, 5, 10, 10}));
    EXPECT_EQ(screen.Window(), TextScreen::kWhole);
  }
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
