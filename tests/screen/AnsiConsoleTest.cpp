/*
 * Feeds byte strings with ANSI escape sequences to the console emulation and compares the
 * resulting cells, attributes and cursor with the expected ones. The table kCases checks single
 * behaviours through AnsiConsole::Put, one byte at a time, so a half-read sequence has to survive
 * between calls. Other tests go through TypeBytes, where a waiting key and a SAUCE record matter
 * too and where the screen's cursor carries over from file to file. The last test gives random
 * files to AnsiConsoleBreaks, which returns an empty string while its rules hold. Columns and rows
 * count from 1.
 */
#include "screen/AnsiConsole.h"

#include <algorithm>
#include <random>

#include "support/AnsiConsoleCheck.h"
#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

// What a case expects of the screen: the text from (col, row) and the
// attributes of its cells, from the first on (none: not looked at; the last
// one given holds for the rest).
struct Expect {
  int col, row;
  std::string text;
  std::vector<Attr> attrs = {};
};

// One file and the screen it has to leave behind. The cursor is given column first, while the H
// sequence in the bytes has the row first: "\x1b[5;10HX" ends at column 11, row 5.
struct Case {
  const char* what;
  // A plain literal converts only up to its first zero byte, so a file containing one needs an
  // explicit length, as the control-glyph case does with its 3 bytes.
  std::string bytes;
  std::vector<Expect> cells;
  int cursorCol, cursorRow;
};

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The record is 7 + 121 = 128 bytes long. It has to be defined above kCases: the table copies it
// during its own initialisation, and these objects are initialised in order of definition.
const std::string kSauce = [] {
  std::string record = "SAUCE00" + std::string(121, 'S');
  record[104] = 0;  // no comment lines
  return record;
}();

// Every case starts on a screen of dots in 0x01 with the cursor at the top
// left of the whole-screen window.
const std::vector<Case> kCases = {
    {"plain text in 7 on 0", "Hi", {{1, 1, "Hi.", {0x07, 0x07, 0x01}}}, 3, 1},
    {"foreground, background, reset",
     "\x1b[31mR\x1b[44mB\x1b[0mN",
     {{1, 1, "RBN", {0x04, 0x14, 0x07}}}, 4, 1},
    {"the ANSI colour order as PC colours",
     "\x1b[30;47m0\x1b[31m1\x1b[32m2\x1b[33m3\x1b[34m4\x1b[35m5\x1b[36m6\x1b[37;40m7",
     {{1, 1, "01234567", {0x70, 0x74, 0x72, 0x76, 0x71, 0x75, 0x73, 0x07}}}, 9, 1},
    {"bold is the bright foreground and outlives colour changes",
     "\x1b[1;34mB\x1b[32mG\x1b[0mx",
     {{1, 1, "BGx", {0x09, 0x0A, 0x07}}}, 4, 1},
    {"blink is bit 7", "\x1b[5;37;41mX", {{1, 1, "X", {0xC7}}}, 2, 1},
    {"reverse swaps the shown colours, bold keeps its bit",
     "\x1b[7mR\x1b[1mB\x1b[0;33;44;7mY\x1b[32mG",
     {{1, 1, "RBYG", {0x70, 0x78, 0x61, 0x21}}}, 5, 1},
    {"0 ends bold, blink and reverse", "\x1b[1;5;7;32;41mR\x1b[0mN", {{1, 1, "RN", {0xAC, 0x07}}}, 3, 1},
    {"ESC[m and an empty number reset", "\x1b[1;31m\x1b[mA\x1b[1;31m\x1b[;32mB", {{1, 1, "AB", {0x07, 0x02}}}, 3, 1},
    {"numbers the driver does not know are skipped", "\x1b[4;31;38;45;99mX", {{1, 1, "X", {0x54}}}, 2, 1},
    {"H goes to row;col", "\x1b[5;10HX", {{10, 5, "X", {0x07}}}, 11, 5},
    {"f goes there too, a missing row is 1", "\x1b[;7fX", {{7, 1, "X"}}, 8, 1},
    {"a missing column is 1", "\x1b[3HX", {{1, 3, "X"}}, 2, 3},
    {"0;0 is the top left", "ab\x1b[0;0HX", {{1, 1, "Xb"}}, 2, 1},
    {"huge numbers are clamped, not overflowed", "\x1b[99999999999999999999;5HX", {{5, 25, "X"}}, 6, 25},
    {"H past the bottom right is clamped there (and writing there scrolls)",
     "\x1b[99;200HX",
     {{80, 24, "X"}, {1, 25, Repeat(" ", 80), {0x07}}}, 1, 25},
    {"A, B, C, D move by their count", "\x1b[10;10H\x1b[3AU\x1b[2BD\x1b[4CR\x1b[9DL", {{10, 7, "U"}, {11, 9, "D"}, {16, 9, "R"}, {8, 9, "L"}}, 9, 9},
    {"a missing or zero count is 1", "\x1b[5;5H\x1b[A\x1b[0CX", {{6, 4, "X"}}, 7, 4},
    {"moves stop at the top left", "\x1b[2;2H\x1b[5A\x1b[5DX", {{1, 1, "X"}}, 2, 1},
    {"moves stop at the right edge", "\x1b[1;70H\x1b[99CX", {{80, 1, "X"}}, 1, 2},
    {"moves stop at the bottom without scrolling", "top\x1b[20;1H\x1b[99BX", {{1, 1, "top"}, {1, 25, "X"}}, 2, 25},
    {"s and u save and restore the cursor",
     "\x1b[3;4H\x1b[sab\x1b[10;10Hcd\x1b[uX",
     {{4, 3, "Xb"}, {10, 10, "cd"}}, 5, 3},
    {"u without s goes to the top left", "\x1b[5;5H\x1b[uX", {{1, 1, "X"}}, 2, 1},
    {"2J clears in the console's colour and goes home",
     "\x1b[9;9Hab\x1b[44m\x1b[2JX",
     {{1, 1, "X  ", {0x17}}, {9, 9, "  ", {0x17}}, {1, 25, Repeat(" ", 80), {0x17}}}, 2, 1},
    {"other J are ignored", "ab\x1b[J\x1b[1J\x1b[0JX", {{1, 1, "abX."}}, 4, 1},
    {"K erases to the end of the row in the console's colour",
     "abcdef\r\n..\x1b[1;3H\x1b[41m\x1b[K",
     {{1, 1, "ab" + Repeat(" ", 78), {0x07, 0x07, 0x47}}, {1, 2, ".."}}, 3, 1},
    {"other K are ignored", "abc\x1b[1;2H\x1b[1K\x1b[2KX", {{1, 1, "aXc"}}, 3, 1},
    {"column 80 wraps at once", Repeat("x", 80) + "y", {{1, 1, Repeat("x", 80)}, {1, 2, "y."}}, 2, 2},
    {"CR LF after a full row leaves a blank row", Repeat("x", 80) + "\r\nz", {{1, 2, "."}, {1, 3, "z"}}, 2, 3},
    {"the bottom row scrolls up",
     "first\x1b[25;1Hlast\r\nnew",
     {{1, 24, "last."}, {1, 25, "new  ", {0x07}}, {1, 1, "....."}}, 4, 25},
    {"TAB writes blanks to the next multiple of 8",
     "a\tb\t\tc\x1b[44m\t!",
     {{1, 1, "a       b", {0x07}}, {25, 1, "c       !", {0x07, 0x17}}}, 34, 1},
    {"TAB from column 75 ends at column 1 of the next row", "\x1b[1;75H\tX", {{74, 1, ".      "}, {1, 2, "X"}}, 2, 2},
    {"CR returns, LF goes down in the same column", "abc\rX\nY", {{1, 1, "Xbc"}, {1, 2, ".Y"}}, 3, 2},
    {"BS goes left without erasing and stops at column 1", "abc\b\bX\r\bY", {{1, 1, "YXc"}}, 2, 1},
    {"BEL shows nothing", "a\ab", {{1, 1, "ab."}}, 3, 1},
    {"other control bytes show their glyphs", std::string("\x01\x00\x7f", 3), {{1, 1, "☺ ⌂"}}, 4, 1},
    {"Ctrl-Z ends the file", "ab\x1a" "cd\r\n", {{1, 1, "ab.."}}, 3, 1},
    {"a SAUCE record after the Ctrl-Z is never shown", "hi\x1a" + kSauce, {{1, 1, "hi....."}, {1, 2, "."}}, 3, 1},
    {"an unknown sequence is skipped whole", "a\x1b[31;Zb\x1b[?7hc\x1b[=3hd\x1b[2 qe", {{1, 1, "abcde", {0x07}}}, 6, 1},
    {"a control byte breaks a sequence and still acts", "ab\x1b[12\rc", {{1, 1, "cb"}}, 2, 1},
    {"an ESC breaks a sequence and starts its own", "\x1b[3\x1b[31mR", {{1, 1, "R.", {0x04, 0x01}}}, 2, 1},
    {"a high byte breaks a sequence and shows", "\x1b[31\xdbX", {{1, 1, "█X", {0x07}}}, 3, 1},
    {"ESC without [ drops the ESC alone", "\x1bxy\x1b\x1b[32mg", {{1, 1, "xyg", {0x07, 0x07, 0x02}}}, 4, 1},
    {"a sequence over 64 bytes is consumed and ignored",
     "\x1b[" + std::string(61, '0') + "31mX",
     {{1, 1, "X.", {0x07, 0x01}}}, 2, 1},
    {"a sequence of 64 bytes is carried out", "\x1b[" + std::string(59, '0') + "31mX", {{1, 1, "X", {0x04}}}, 2, 1},
    {"16 numbers are carried out, 17 are not",
     "\x1b[" + Repeat("1;", 15) + "31mA\x1b[0m\x1b[" + Repeat("1;", 16) + "31mB",
     {{1, 1, "AB", {0x0C, 0x07}}}, 3, 1},
};

TEST(AnsiConsoleTest, TableOfSmallFiles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    // The dots differ from blanks, and 0x01 differs from the 0x07 of plain output, so an untouched
    // cell can be told from an erased one.
    screen.Fill(TextScreen::kWhole, Cell{'.', 0x01});
    screen.SetCursor(1, 1);
    AnsiConsole ansi(screen);
    for (unsigned char b : c.bytes) ansi.Put(b);
    for (const Expect& e : c.cells) {
      // The text is written as it looks: its width is its characters.
      int width = 0;
      // Counts the UTF-8 bytes that start a character and skips continuation bytes (binary
      // 10xxxxxx). "☺ ⌂" has 3 + 1 + 3 = 7 bytes but a width of 3.
      for (unsigned char ch : e.text) width += (ch & 0xC0) != 0x80;
      EXPECT_EQ(TextOf(screen, e.col, e.row, width), e.text) << "at column " << e.col << ", row " << e.row;
      for (int i = 0; i < width && !e.attrs.empty(); ++i) {
        // Past the end of the list the last attribute is reused: with {0x07, 0x07, 0x47} for 80
        // cells, i = 0 and 1 take 0x07 and i = 2 to 79 take 0x47. The loop's check for an empty
        // list matters here, because size() - 1 would wrap around.
        const Attr want = e.attrs[std::min(static_cast<size_t>(i), e.attrs.size() - 1)];
        EXPECT_EQ(screen.At(e.col + i, e.row).attr, want) << "attribute at column " << e.col + i << ", row " << e.row;
      }
    }
    EXPECT_EQ(screen.CursorColumn(), c.cursorCol);
    EXPECT_EQ(screen.CursorRow(), c.cursorRow);
    // Nothing in this test sets the screen's attribute, so it must still be the initial one even
    // when a case ends in another colour.
    EXPECT_EQ(screen.TextAttr(), 0x07) << "the screen's own attribute";
  }
}

// A console on which the typed key arrives only after `quiet` polls, as if
// pressed while the file was being written.
class KeyAfterPolls : public ScriptedConsole {
 public:
  KeyAfterPolls(int quiet, std::string_view script) : ScriptedConsole(script), quiet_(quiet) {}
  // The counter goes up on each call, also while the answer is still no. With `quiet` = 4 the
  // first four polls say no and the fifth is the first to ask the script. Polling this console
  // anywhere else would shift the point at which the key appears.
  bool KeyWaiting() override { return polls_++ >= quiet_ && ScriptedConsole::KeyWaiting(); }

 private:
  int quiet_, polls_ = 0;
};

TEST(AnsiConsoleTest, AKeyStopsTheOutputBetweenTwoBytesAndStaysUnread) {
  // Every byte is a poll: the colour sequence counts as five.
  const std::string file = "ab\x1b[31mcdefgh";
  // The file is 2 + 5 + 6 = 13 bytes, with a poll before each. After 4 quiet polls a, b, ESC and [
  // are consumed and only "ab" shows; after 9 the whole sequence and "cd" are through. From 13 on
  // the key comes too late to stop anything.
  struct Row {
    int quiet;
    std::string shown;
  } rows[] = {{0, ""}, {1, "a"}, {4, "ab"}, {9, "abcd"}, {13, "abcdefgh"}, {50, "abcdefgh"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.quiet);
    TextScreen screen;
    KeyAfterPolls console(r.quiet, "x");
    EXPECT_EQ(TypeBytes(screen, console, file), r.quiet < 13 ? TypeEnd::KeyWaiting : TypeEnd::Whole);
    // Nine columns are one more than the longest text, so the comparison also proves that nothing
    // was written after the last byte shown.
    EXPECT_EQ(screen.Text(1, 1, 9), r.shown + std::string(9 - r.shown.size(), ' '));
    EXPECT_EQ(screen.CursorColumn(), static_cast<int>(r.shown.size()) + 1);
    EXPECT_EQ(console.KeysLeft(), 1u);
  }
}

using TypeBytesTest = test::ScreenFixture;

// The pieces join on one row: "menu " fills columns 5 to 9, "red" 10 to 12, " line" 13 to 17 and
// "grey" 18 to 21, which leaves the cursor at 22. The BEL byte sounds but takes no cell. Bold red
// is 4 plus the bright bit 8, hence 0x0C.
TEST_F(TypeBytesTest, FilesShareTheCursorButNotTheColour) {
  screen.SetTextAttr(0x1E);
  screen.SetCursor(5, 3);
  screen.Print("menu ");
  EXPECT_EQ(TypeBytes(screen, console, "\x1b[1;31mred\x07"), TypeEnd::Whole);
  EXPECT_EQ(console.Beeps(), 1);
  screen.Print(" line");
  EXPECT_EQ(TypeBytes(screen, console, "grey"), TypeEnd::Whole);
  EXPECT_EQ(TextAt(5, 3, 18), "menu red linegrey ");
  EXPECT_EQ(AttrAt(5, 3), 0x1E);
  EXPECT_EQ(AttrAt(10, 3), 0x0C);
  EXPECT_EQ(AttrAt(13, 3), 0x1E) << "the screen's colour after a file";
  EXPECT_EQ(AttrAt(18, 3), 0x07) << "each file starts at 7 on 0";
  EXPECT_EQ(screen.TextAttr(), 0x1E);
  EXPECT_EQ(screen.CursorColumn(), 22);
}

TEST_F(TypeBytesTest, TheConsoleWorksInTheOutputWindow) {
  FillPattern();
  // Taken after the pattern is drawn and before any output, as the reference for both checks
  // below. It is indexed row by row: column 11, row 5 is at 4 * 80 + 10 = 330.
  const auto before = Snapshot();
  const Rect window{11, 5, 20, 7};
  auto outsideKept = [&] {
    for (int row = 1; row <= TextScreen::kRows; ++row)
      for (int col = 1; col <= TextScreen::kColumns; ++col)
        if (!window.Contains(col, row) && !(screen.At(col, row) == before[(row - 1) * 80 + col - 1])) return false;
    return true;
  };
  screen.SetWindow(window);
  // Positions count from the window's corner and clamp to it; its last
  // column wraps and its last row scrolls only the window.
  EXPECT_EQ(TypeBytes(screen, console, "\x1b[2;3HX\x1b[99;99HY"), TypeEnd::Whole);
  // X was written at window row 2, column 3, which is screen column 13, row 6. Y was clamped to
  // the corner (20, 7), and its wrap scrolled the window by one, so X is now in row 5, Y in row 6,
  // and row 7 is blank.
  EXPECT_EQ(TextAt(13, 5, 1), "X");
  EXPECT_EQ(TextAt(20, 6, 1), "Y");
  EXPECT_EQ(TextAt(11, 7, 10), "          ");
  EXPECT_EQ(screen.CursorColumn(), 11);
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_TRUE(outsideKept());
  EXPECT_EQ(TypeBytes(screen, console, "\x1b[44m\x1b[2J\x1b[3;9Hz"), TypeEnd::Whole);
  // The window holds 3 rows of 10 cells. Window row 3, column 9 is cell 2 * 10 + 9 = 29, so 28
  // blanks come before the z and one after it.
  EXPECT_EQ(TextAt(11, 5, 10) + TextAt(11, 6, 10) + TextAt(11, 7, 10), std::string(28, ' ') + "z ");
  EXPECT_EQ(AttrAt(11, 5), 0x17);
  EXPECT_EQ(AttrAt(20, 7), 0x17);
  EXPECT_EQ(screen.CursorColumn(), 20);
  EXPECT_TRUE(outsideKept());
}

TEST(AnsiConsoleTest, SauceRecordsAreCutEvenWithoutTheCtrlZ) {
  // The byte at offset 104 is the number of comment lines. A count of 200 does not fit a signed
  // char, so this row also requires the reader to take the byte as unsigned.
  auto sauce = [](int comments) {
    std::string record = "SAUCE00" + std::string(121, ' ');
    record[104] = static_cast<char>(comments);
    return record;
  };
  // Two comment lines of 64 bytes behind the 5-byte mark, 133 bytes in all. It goes only with a
  // record that announces 2 lines; with a count of 0 it is ordinary text.
  const std::string block = "COMNT" + std::string(128, 'c');
  struct Row {
    const char* what;
    std::string file, kept;
  } rows[] = {
      {"no record", "text", "text"},
      {"a record", "art" + sauce(0), "art"},
      {"a record after the Ctrl-Z", "art\x1a" + sauce(0), "art\x1a"},
      {"its comment block goes too", "art\x1a" + block + sauce(2), "art\x1a"},
      {"a block it does not announce stays", "art" + block + sauce(0), "art" + block},
      {"more comment lines than the file holds", "art" + sauce(200), "art"},
      {"a record not at the very end is text", "art" + sauce(0) + "!", "art" + sauce(0) + "!"},
      {"the record alone", sauce(0), ""},
  };
  for (const Row& r : rows) EXPECT_EQ(WithoutSauce(r.file), r.kept) << r.what;

  TextScreen screen;
  ScriptedConsole console;
  // Shows that TypeBytes itself makes the cut: there is no Ctrl-Z to end the file, and uncut the 3
  // + 133 + 128 = 264 characters would run on into row 4.
  EXPECT_EQ(TypeBytes(screen, console, "art" + block + sauce(2)), TypeEnd::Whole);
  EXPECT_EQ(screen.Text(1, 1, 4), "art ");
  EXPECT_EQ(screen.Text(2), std::string(80, ' '));
}

// Random files made mostly of the pieces sequences are built from, in many
// windows from many start cursors: the rules of AnsiConsoleBreaks hold.
TEST(AnsiConsoleTest, RulesHoldForRandomFiles) {
  // The zero byte needs its length spelled out, since a view made from the bare literal would be
  // empty.
  static constexpr std::string_view kPieces[] = {
      "\x1b", "[", "\x1b[", "0", "1", "2", "5", "7", "9", ";", "3", "4", "m", "H", "f", "A", "B", "C",
      "D", "s", "u", "J", "K", "?", " ", "\r", "\n", "\b", "\t", "\x07", "x", "\xdb", "\x7f", "\x1a",
      "\x1b[2J", "\x1b[K", "\x1b[99;99H", std::string_view("\0", 1)};
  // The fixed seed repeats the same files on each run, so the number in a failure message is
  // enough to find the file again. An extra draw anywhere in the loop changes all the files after
  // it.
  std::mt19937 random(13);
  for (int n = 0; n < 250; ++n) {
    std::string file;
    const int pieces = static_cast<int>(random() % 300);
    for (int i = 0; i < pieces; ++i) file += kPieces[random() % std::size(kPieces)];
    // Ctrl-Z mostly late, so that the rest of the file gets its turn.
    if (random() % 4 != 0) std::erase(file, '\x1a');
    // The modulus shrinks with the corner to keep the window on the screen: left = 80 gives
    // random() % 1 = 0, a window one column wide, and left = 1 allows right edges from 1 to 80.
    // Rows work the same way with 26.
    const int left = 1 + static_cast<int>(random() % 80), top = 1 + static_cast<int>(random() % 25);
    const Rect window{left, top, left + static_cast<int>(random() % static_cast<unsigned>(81 - left)),
                      top + static_cast<int>(random() % static_cast<unsigned>(26 - top))};
    // The start cursor is drawn from the whole screen, independently of the window, so it can lie
    // outside it.
    const std::string broken = test::AnsiConsoleBreaks(window, 1 + static_cast<int>(random() % 80),
                                                       1 + static_cast<int>(random() % 25), file);
    ASSERT_EQ(broken, "") << "file " << n;
  }
  // The fuzz entry takes anything, short inputs included.
  const std::uint8_t tiny[] = {0, 0, 0, 0, 0};
  EXPECT_EQ(test::AnsiConsoleFuzzInput(tiny, sizeof tiny), "");
  const std::uint8_t whole[] = {0, 0, 79, 24, 40, 12, 'a', 0x1B, '[', '9', 'B', '\t', 0x07};
  EXPECT_EQ(test::AnsiConsoleFuzzInput(whole, sizeof whole), "");
}

}  // namespace
}  // namespace kestrel
