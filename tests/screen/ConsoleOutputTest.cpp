#include "screen/ConsoleOutput.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

class ConsoleOutputTest : public test::ScreenFixture {};

TEST_F(ConsoleOutputTest, WritesLikeTheConsoleDevice) {
  screen.SetWindow(Rect{1, 1, 20, 3});
  screen.SetTextAttr(0x1E);
  ConsoleOutput out(ui);
  // CR LF and LF alone start a row, TAB goes to column 9 or 17, BS steps
  // back, BEL sounds, ESC is a glyph for now, the edge wraps.
  out.Write("AB\r\nC\tD\tE\nXY\bZ\a\x1B" "1234567890123456789");
  // The wrap of the last row scrolled the first one ("AB") away.
  EXPECT_EQ(TextAt(1, 1, 20), "C       D       E   ");
  EXPECT_EQ(TextAt(1, 2, 20), "XZ←12345678901234567");
  EXPECT_EQ(TextAt(1, 3, 3), "89 ");
  EXPECT_EQ(AttrAt(2, 2), 0x1E);
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 3);
}

}  // namespace
}  // namespace kestrel
