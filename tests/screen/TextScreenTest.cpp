/*
 * Draws on a fresh fixture screen and reads the cells back to pin down clipping, wrapping,
 * scrolling and cursor movement. Write, Put and Scroll take absolute screen positions, while
 * Print, GotoXY and the line operations work inside the window set by SetWindow. Coordinates start
 * at 1, and Text takes the row before the column, the reverse of Write and At.
 */
#include "screen/TextScreen.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using test::ScreenFixture;
using TextScreenTest = ScreenFixture;

TEST_F(TextScreenTest, WritesAreCutAtTheRightEdgeAndCounted) {
  screen.MarkWrites();
  screen.Write(78, 3, "abcdef", 0x1E);
  EXPECT_EQ(screen.Text(3, 78, 3), "abc");
  EXPECT_EQ(AttrAt(80, 3), 0x1E);
  // Columns 78 to 80 take "abc"; the three characters cut off add nothing to the count.
  EXPECT_EQ(screen.WritesSinceMark(), 3);
  EXPECT_EQ(screen.LastWrittenRow(), 3);
  screen.Put(0, 1, 'x', 0x07);  // off the screen: dropped
  screen.Put(81, 1, 'x', 0x07);
  EXPECT_EQ(screen.WritesSinceMark(), 3);
}

TEST_F(TextScreenTest, PrintWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  FillPattern();
  const auto outside = screen.At(9, 5);
  screen.SetWindow(Rect{10, 5, 14, 6});
  screen.SetTextAttr(0x1F);
  screen.Print("12345678");
  EXPECT_EQ(screen.Text(5, 10, 5), "12345");
  EXPECT_EQ(screen.Text(6, 10, 3), "678");
  // WhereX and WhereY are relative to the window: five characters fill its first row, so "678"
  // leaves the cursor at column 4 of row 2.
  EXPECT_EQ(screen.WhereX(), 4);
  EXPECT_EQ(screen.WhereY(), 2);
  screen.NewLine();  // at the bottom: the window scrolls up
  EXPECT_EQ(screen.Text(5, 10, 5), "678" + screen.Text(5, 13, 2));
  EXPECT_EQ(screen.Text(6, 10, 5), "     ");
  EXPECT_EQ(screen.At(9, 5), outside);
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 2);
}

TEST_F(TextScreenTest, LineOperationsStayInsideTheWindow) {
  screen.SetWindow(Rect{1, 2, 80, 4});
  screen.SetTextAttr(0x07);
  for (int y = 1; y <= 3; ++y) {
    screen.GotoXY(1, y);
    screen.Print(std::string(1, static_cast<char>('A' + y - 1)));
  }
  screen.Write(1, 5, "below", 0x07);
  screen.GotoXY(1, 2);
  screen.InsertLine();
  // The insert at window row 2 moves B to screen row 4 and pushes C out, so the delete below
  // brings B back but not C.
  EXPECT_EQ(screen.Text(2, 1, 1) + screen.Text(3, 1, 1) + screen.Text(4, 1, 1), "A B");
  screen.DeleteLine();
  EXPECT_EQ(screen.Text(2, 1, 1) + screen.Text(3, 1, 1) + screen.Text(4, 1, 1), "AB ");
  EXPECT_EQ(screen.Text(5, 1, 5), "below");
  screen.GotoXY(2, 1);
  screen.ClearToEndOfRow();
  screen.GotoXY(1, 1);
  EXPECT_EQ(screen.Text(2, 1, 2), "A ");
  screen.ClearWindow();
  EXPECT_EQ(screen.Text(2, 1, 1), " ");
  EXPECT_EQ(screen.Text(5, 1, 5), "below");
}

TEST_F(TextScreenTest, ScrollingAnAreaCountsOnlyTheFreedRow) {
  FillPattern();
  const auto row3 = screen.Save(Rect{2, 3, 79, 3});
  screen.MarkWrites();
  screen.Scroll(Rect{2, 2, 79, 24}, 1, Cell{' ', 0x0F});
  EXPECT_EQ(screen.Save(Rect{2, 2, 79, 2}), row3);
  EXPECT_EQ(screen.Text(24, 2, 78), std::string(78, ' '));
  // Twenty-two rows move up, yet just the 78 blanks filled into row 24 count as writes.
  EXPECT_EQ(screen.WritesSinceMark(), 78);
  screen.Scroll(Rect{2, 2, 79, 24}, -1, Cell{' ', 0x0F});
  EXPECT_EQ(screen.Save(Rect{2, 3, 79, 3}), row3);
}

TEST_F(TextScreenTest, GotoOutsideTheWindowIsIgnored) {
  screen.SetWindow(Rect{5, 5, 10, 10});
  screen.GotoXY(3, 3);
  screen.GotoXY(7, 1);
  // Window position (3,3) is screen (7,7). The window is six columns wide, so column 7 is refused
  // and the cursor stays there.
  EXPECT_EQ(screen.CursorColumn(), 7);
  EXPECT_EQ(screen.CursorRow(), 7);
}

}  // namespace
}  // namespace kestrel
