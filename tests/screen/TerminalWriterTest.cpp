#include "screen/TerminalWriter.h"

#include <gtest/gtest.h>

#include <functional>

#include "screen/Cp437.h"

namespace kestrel {
namespace {

// A screen of blanks in one attribute, the cursor hidden.
TextScreen Blank(Attr attr) {
  TextScreen screen;
  screen.Fill(TextScreen::kWhole, Cell{' ', attr});
  // A hidden cursor needs no final move or show sequence, so the expected bytes end with the last
  // changed cell.
  screen.SetCursorShape(CursorShape::Hidden);
  return screen;
}

// One change to a screen and the bytes it must take, given as edits that are applied in turn to
// the same screen.
struct WriterCase {
  const char* name;
  ColorDepth depth;
  std::function<void(TextScreen&)> before;  // on top of the blank screen
  std::function<void(TextScreen&)> after;   // on top of the screen before
  std::string bytes;                        // what the change takes
  Attr blank = 0x17;
  // Alters the ANSI strings before the writer is built from them; null leaves them as they are.
  std::function<void(TerminalStrings&)> terminal = nullptr;
};

// A terminal without a scrolling region, whose screen does not scroll.
void NoScrolling(TerminalStrings& t) {
  t.csr = nullptr;
  t.ind = t.ri = "";
  t.indn.clear();
  t.rin.clear();
}

// Each case first repaints the screen before and then presents the screen
// after. In colour the repaint ends with the bottom right cell written (the
// cursor waits to wrap there, in that cell's look); a monochrome terminal
// clears in the blank's look, so only the cells that are not blank go out
// (the cursor ends after the last of them).
TEST(TerminalWriter, SendsTheFewestBytesForEachChange) {
  auto none = [](TextScreen&) {};
  const WriterCase cases[] = {
      {"a foreground-only change", ColorDepth::Sixteen, none,
       [](TextScreen& s) { s.Put(11, 4, 'A', 0x1E); },
       "\x1b[4;11H\x1b[93mA"},
      {"a background-only change", ColorDepth::Sixteen, none,
       [](TextScreen& s) { s.Put(11, 4, ' ', 0x47); },
       "\x1b[4;11H\x1b[41m "},
      {"bold on an 8-colour terminal, and off again", ColorDepth::Eight, none,
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x1E);
         s.Put(12, 4, 'B', 0x17);
       },
       "\x1b[4;11H\x1b[1;33mA\x1b[22;37mB"},
      {"blink on and off", ColorDepth::Sixteen, none,
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x97);
         s.Put(12, 4, 'B', 0x17);
       },
       "\x1b[4;11H\x1b[5mA\x1b[25mB"},
      {"a one-cell gap in the same look is rewritten", ColorDepth::Sixteen, none,
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x17);
         s.Put(13, 4, 'C', 0x17);
       },
       "\x1b[4;11HA C"},
      {"a one-cell gap in another look is skipped", ColorDepth::Sixteen,
       [](TextScreen& s) { s.Put(12, 4, ' ', 0x4F); },
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x17);
         s.Put(13, 4, 'C', 0x17);
       },
       "\x1b[4;11HA\x1b[CC"},
      {"a relative jump shorter than an absolute one", ColorDepth::Sixteen, none,
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x17);
         s.Put(11, 5, 'B', 0x17);
       },
       "\x1b[4;11HA\n\bB"},
      {"a far jump is absolute", ColorDepth::Sixteen, none,
       [](TextScreen& s) {
         s.Put(1, 2, 'A', 0x17);
         s.Put(70, 20, 'B', 0x17);
       },
       "\x1b[2;1HA\x1b[20;70HB"},
      {"monochrome reverse bars: the bar moves down a row", ColorDepth::Monochrome,
       [](TextScreen& s) { s.Paint(1, 5, 3, 0x70); },
       [](TextScreen& s) {
         s.Paint(1, 5, 3, 0x07);
         s.Paint(1, 6, 3, 0x70);
       },
       "\r\x1b[27m   \r\n\x1b[7m   ", 0x07, NoScrolling},
      {"monochrome bright text is bold", ColorDepth::Monochrome,
       [](TextScreen& s) { s.Paint(1, 5, 1, 0x70); },
       [](TextScreen& s) {
         s.Put(2, 5, 'X', 0x0F);
         s.Put(3, 5, 'Y', 0x07);
       },
       "\x1b[1;27mX\x1b[22mY", 0x07},
      {"strings that cannot be joined go one by one, and bold goes off by a reset", ColorDepth::Eight, none,
       [](TextScreen& s) {
         s.Put(11, 4, 'A', 0x1E);
         s.Put(12, 4, 'B', 0x17);
       },
       "\x1b[4;11H!B\x1b[33mA\x1b[m\x1b[37m\x1b[44mB", 0x17,
       [](TerminalStrings& t) { t.bold = "!B"; }},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalStrings strings = AnsiTerminalStrings();
    if (c.terminal) c.terminal(strings);
    TerminalWriter writer(strings, c.depth, 25, 80);
    TextScreen screen = Blank(c.blank);
    c.before(screen);
    std::string out;
    writer.Frame(screen, 0, out);
    c.after(screen);
    out.clear();
    writer.Frame(screen, 0, out);
    EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(c.bytes));
    out.clear();
    writer.Frame(screen, 0, out);
    EXPECT_EQ(out, "") << "nothing changed";
  }
}

// Rows first..last labelled "Row n" and a letter of n, n from `from` on;
// the rest blank.
void Labelled(TextScreen& screen, int first, int last, int from) {
  for (int row = first; row <= last; ++row) {
    const int n = from + row - first;
    std::string text = "Row " + std::to_string(n) + std::string(30, static_cast<char>('A' + n % 26));
    text.resize(80, ' ');
    screen.Write(1, row, text, 0x07);
  }
}

struct ScrollCase {
  const char* name;
  int rows, shift;
  std::function<void(TextScreen&)> before, after;
  std::string bytes;
  std::function<void(TerminalStrings&)> terminal = nullptr;
  long scrolls = 1;
};

// A band of labelled rows moved by one: the region, the scroll, the region
// set back, then only the row scrolled in (all of it where the terminal
// fills new rows in its own colours).
TEST(TerminalWriter, RowsThatMovedTogetherAreScrolledByTheTerminal) {
  const std::string blanks(77, ' ');
  const ScrollCase cases[] = {
      {"up within rows 2..24", 25, 0, [](TextScreen& s) { Labelled(s, 2, 24, 2); },
       [](TextScreen& s) {
         Labelled(s, 2, 23, 3);
         s.Write(1, 24, "New" + std::string(33, ' '), 0x07);
       },
       "\x1b[2;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1HNew" + blanks},
      {"down within rows 2..24", 25, 0, [](TextScreen& s) { Labelled(s, 2, 24, 3); },
       [](TextScreen& s) {
         Labelled(s, 3, 24, 3);
         s.Write(1, 2, "New" + std::string(33, ' '), 0x07);
       },
       "\x1b[2;24r\x1b[2;1H\x1bM\x1b[1;25r\x1b[2;1HNew" + blanks},
      {"up, on a terminal that scrolls blanks in in the colour in force", 25, 0,
       [](TextScreen& s) { Labelled(s, 2, 24, 2); },
       [](TextScreen& s) {
         Labelled(s, 2, 23, 3);
         s.Write(1, 24, "New" + std::string(33, ' '), 0x07);
       },
       "\x1b[2;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1HNew", [](TerminalStrings& t) { t.backColorErase = true; }},
      {"by three, counted", 25, 0, [](TextScreen& s) { Labelled(s, 2, 24, 10); },
       [](TextScreen& s) {
         Labelled(s, 2, 21, 13);
         for (int row = 22; row <= 24; ++row) s.Write(1, row, std::string(40, ' '), 0x07);
       },
       "\x1b[2;25r\x1b[25;1H\x1b[3S\x1b[1;25r",
       [](TerminalStrings& t) {
         t.backColorErase = true;
         t.ind = "";
       }},
      {"the 24-row view: the whole terminal scrolls, no region", 24, 1, [](TextScreen& s) { Labelled(s, 2, 25, 2); },
       [](TextScreen& s) {
         Labelled(s, 2, 24, 3);
         s.Write(1, 25, "New" + std::string(33, ' '), 0x07);
       },
       "\r\nNew" + blanks},
      {"a terminal without an alternate screen keeps its scrollback", 24, 1,
       [](TextScreen& s) { Labelled(s, 2, 25, 2); },
       [](TextScreen& s) {
         Labelled(s, 2, 24, 3);
         s.Write(1, 25, "New" + std::string(33, ' '), 0x07);
       },
       "", [](TerminalStrings& t) { t.smcup = t.rmcup = ""; }, 0},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalStrings strings = AnsiTerminalStrings();
    if (c.terminal) c.terminal(strings);
    TerminalWriter writer(strings, ColorDepth::Sixteen, c.rows, 80);
    TextScreen screen = Blank(0x07);
    c.before(screen);
    std::string out;
    writer.Frame(screen, c.shift, out);
    c.after(screen);
    out.clear();
    writer.Frame(screen, c.shift, out);
    if (!c.bytes.empty()) {
      EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(c.bytes));
    }
    EXPECT_EQ(writer.ScrollsSent(), c.scrolls);
    for (int row = 0; row < c.rows; ++row)
      for (int col = 0; col < 80; ++col)
        ASSERT_EQ(writer.ShownAt(row, col).glyph, Cp437ToUnicode(screen.At(col + 1, row + 1 + c.shift).ch));
  }
}

TEST(TerminalWriter, ARepaintClearsThenSendsEveryCellRowAfterRow) {
  TerminalWriter writer(AnsiTerminalStrings(), ColorDepth::Sixteen, 25, 80);
  TextScreen screen = Blank(0x17);
  screen.Write(1, 1, "Hi", 0x1E);
  std::string out;
  writer.Frame(screen, 0, out);
  const std::string row = std::string(80, ' ');
  // After "Hi" only the foreground changes, since the blue stays set; the 78 blanks left of the
  // row follow.
  std::string expected = "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[93;44mHi\x1b[37m" + row.substr(2);
  for (int r = 2; r <= 25; ++r) expected += "\r\n" + row;
  EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(expected));

  // After Invalidate (another program had the terminal) it all goes again.
  writer.Invalidate();
  out.clear();
  writer.Frame(screen, 0, out);
  EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(expected));
}

TEST(TerminalWriter, TheCursorEndsWhereTheScreenHasIt) {
  TerminalWriter writer(AnsiTerminalStrings(), ColorDepth::Sixteen, 25, 80);
  TextScreen screen = Blank(0x17);
  std::string out;
  writer.Frame(screen, 0, out);

  // A character typed at the end of a field: the glyph alone, the cursor
  // shown once it stands after it.
  screen.Write(10, 8, "ab", 0x1F);
  // Writing "ab" from column 10 leaves the terminal's cursor in column 12 by itself, so no move
  // precedes the show sequence.
  screen.SetCursor(12, 8);
  screen.SetCursorShape(CursorShape::Normal);
  out.clear();
  writer.Frame(screen, 0, out);
  EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(std::string("\x1b[8;10H\x1b[97mab\x1b[?25h")));
  screen.Put(12, 8, 'c', 0x1F);
  screen.SetCursor(13, 8);
  out.clear();
  writer.Frame(screen, 0, out);
  // Position, look and visibility already fit, which leaves the glyph as the whole output.
  EXPECT_EQ(out, "c");
  // The writer counts from 0 and the screen from 1: column 13, row 8 reads back as 12 and 7.
  EXPECT_EQ(writer.CursorRow(), 7);
  EXPECT_EQ(writer.CursorColumn(), 12);

  // The block cursor: the normal one first, then the very visible one.
  screen.SetCursorShape(CursorShape::Block);
  screen.SetCursor(1, 1);
  out.clear();
  writer.Frame(screen, 0, out);
  EXPECT_EQ(testing::PrintToString(out), testing::PrintToString(std::string("\x1b[H\x1b[?12;25h")));
}

TEST(TerminalWriter, TheShiftedViewAndTheMessage) {
  TerminalWriter writer(AnsiTerminalStrings(), ColorDepth::Sixteen, 24, 80);
  TextScreen screen = Blank(0x07);
  screen.Write(1, 25, "bottom", 0x07);
  std::string out;
  writer.Frame(screen, 1, out);
  EXPECT_EQ(writer.ShownAt(23, 0).glyph, U'b');  // screen row 25 on the last terminal row
  out.clear();
  writer.Frame(screen, 0, out);  // the view moves: everything again
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  // Unshifted, the 24 terminal rows show screen rows 1 to 24, so row 25 falls outside the view.
  EXPECT_EQ(out.find("bottom"), std::string::npos);

  writer.Resize(10, 40);
  out.clear();
  writer.Message({"too", "small"}, out);
  // The message is centred: two lines on 10 rows start at row (10 - 2) / 2 = 4, and "too" on 40
  // columns at (40 - 3) / 2 = 18, rounded down. The escape sequence counts from 1, hence 5;19.
  EXPECT_EQ(writer.ShownAt(4, 18).glyph, U't');
  EXPECT_EQ(writer.ShownAt(5, 17).glyph, U's');
  EXPECT_NE(out.find("\x1b[5;19Htoo"), std::string::npos);
  out.clear();
  writer.Message({"too", "small"}, out);
  EXPECT_EQ(out, "") << "the same message is not sent again";
}

}  // namespace
}  // namespace kestrel
