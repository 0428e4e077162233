/*
 * Shows the two help pages and the title through the same calls the program uses and compares what
 * stands on the screen at the wait for a key. The help pages are held to tables of texts with
 * their places and colours; the title is mostly drawing, so it is scanned cell by cell for
 * characters, colours and extent. A last test checks what the help leaves behind: screen, windows
 * and cursor.
 */
#include "ui/Pictures.h"

#include <set>

#include "support/ScreenFixture.h"
#include "ui/CrunchedScreen.h"

namespace kestrel {
namespace {

class PicturesTest : public test::ScreenFixture {
 protected:
  // A text on the screen at the last wait, each of its cells in `attr`.
  void ExpectText(int col, int row, const std::string& text, Attr attr) {
    const TextScreen& s = AtWait();
    // Text takes the row first, whereas At takes the column first. The length must be in cells,
    // not bytes: "┌─" is six bytes of UTF-8 but two cells.
    const std::string bytes = s.Text(row, col, static_cast<int>(Cp437Length(text)));
    EXPECT_EQ(Cp437ToUtf8(bytes), text) << "at " << col << "," << row;
    for (size_t i = 0; i < bytes.size(); ++i)
      EXPECT_EQ(s.At(col + static_cast<int>(i), row).attr, attr) << text << " at " << col + i << "," << row;
  }
  static size_t Cp437Length(const std::string& utf8) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character, so counting the others counts characters.
    // This relies on valid UTF-8.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
  }
};

struct Placed {
  int col, row;
  std::string text;
  Attr attr;
};

// Yellow and light cyan on black: the names of keys and the text that explains them.
constexpr Attr kKey = 0x0E, kText = 0x0B;

std::string Repeated(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

TEST_F(PicturesTest, TheCommandEditingHelp) {
  Type("<Pause>x");
  ShowHelp(ui, Picture::CommandHelp);
  // The frame's top is 1 + 68 + 1 = 70 cells from column 2, which puts the right side at column
  // 71. Texts are compared letter for letter, so a reworded picture needs its entry here changed
  // as well.
  const std::vector<Placed> placed = {
      {2, 1, "┌" + Repeated("─", 68) + "┐", 0x5E},
      {2, 2, "│ ", 0x5E},
      {71, 2, "│", 0x5E},
      {4, 2, "KESTREL v1.0 ", 0x5B},
      {17, 2, "- Quick reference Command Guide - Command editing ", 0x5F},
      {2, 3, "└", 0x5E},
      {71, 3, "┘", 0x5E},
      {2, 5, "The cursor line can be moved using the arrow keys.In addition the following", kText},
      {2, 6, "keys can be used for extended movment control.", kText},
      {2, 11, "The following commands are available:", kText},
      {2, 8, "Home", kKey},   {9, 8, "Moves to the first command", kText},
      {40, 8, "PgUp", kKey},  {47, 8, "Moves to the previous page", kText},
      {2, 9, "End", kKey},    {9, 9, "Moves to the last command", kText},
      {40, 9, "PgDn", kKey},  {47, 9, "Moves to the next page", kText},
      {2, 13, "Return", kKey}, {9, 13, "Edit/Add command", kText},
      {40, 13, "F1", kKey},   {47, 13, "Gosub to a menu", kText},
      {2, 14, "Tab", kKey},   {9, 14, "Flags mode On/Off", kText},
      {40, 14, "F2", kKey},   {47, 14, "Return to the privious menu", kText},
      {2, 15, "Ins", kKey},   {9, 15, "Insert a command", kText},
      {40, 15, "F3", kKey},   {47, 15, "Goto menu,Clear stack", kText},
      {2, 16, "Del", kKey},   {9, 16, "Delete a command", kText},
      {40, 16, "F4", kKey},   {47, 16, "Create sub directory", kText},
      {2, 17, "ESC", kKey},   {9, 17, "Return to main menu", kText},
      {40, 17, "F5", kKey},   {47, 17, "Run ASCII editor", kText},
      {2, 18, "Alt-X", kKey}, {9, 18, "Exit from Kestrel", kText},
      {40, 18, "F6", kKey},   {47, 18, "Run ANSI editor", kText},
      {2, 19, "Alt-Q", kKey}, {9, 19, "Quit ,Don't save menu", kText},
      {40, 19, "Letter", kKey}, {47, 19, "Gosub a menu on the key's line", kText},
      {1, 25, "Press any key to return to Kestrel", 0x0C},
  };
  for (const Placed& p : placed) ExpectText(p.col, p.row, p.text, p.attr);
  // The cursor must be out of sight while the page is up.
  EXPECT_EQ(AtWait().GetCursorShape(), CursorShape::Hidden);
}

TEST_F(PicturesTest, TheTextEditingHelp) {
  Type("<Pause>x");
  ShowHelp(ui, Picture::TextHelp);
  // The layout differs from the command page: the frame ends at column 68, and PgUp and PgDn stand
  // in the text colour with their explanations at column 46, not 47.
  const std::vector<Placed> placed = {
      {2, 1, "┌─", 0x5E},
      {67, 1, "─┐", 0x5E},
      {68, 2, "│", 0x5E},
      {4, 2, "KESTREL v1.0 ", 0x5B},
      {17, 2, "- Quick reference Command Guide - Text editing ", 0x5F},
      {67, 3, "─┘", 0x5E},
      {2, 5, "The cursor can be moved using the arrow keys.In addition the following", kText},
      {2, 6, "keys can be used for extended movment control.", kText},
      {2, 11, "The following commands are available:", kText},
      {2, 8, "Home", kKey},   {9, 8, "First colomn of the line", kText},
      {40, 8, "PgUp", kText}, {46, 8, "Moves to the previous page", kText},
      {2, 9, "End", kKey},    {9, 9, "Last colomn of the line", kText},
      {40, 9, "PgDn", kText}, {46, 9, "Moves to the next page", kText},
      {2, 13, "Ins", kKey},   {9, 13, "Toggle insert mode on/off", kText},
      {37, 13, "Alt-<right arrow>", kKey}, {55, 13, "Increases the line's color", kText},
      {2, 14, "Alt-I", kKey}, {9, 14, "Insert a blank line", kText},
      {37, 14, "Alt-<left arrow>", kKey}, {55, 14, "Decreases the line's color", kText},
      {2, 15, "Alt-D", kKey}, {9, 15, "Delete current line", kText},
      {37, 15, "Alt-<PgUp>", kKey}, {48, 15, "Increases the line's Background", kText},
      {2, 16, "Alt-C", kKey}, {9, 16, "Change the line's attributs", kText},
      {37, 16, "Alt-<PgDn>", kKey}, {48, 16, "Decreases the line's Background", kText},
      {2, 17, "Alt-H", kKey}, {9, 17, "Change the Highlist colors", kText},
      {2, 18, "Alt-S", kKey}, {9, 18, "Simulate the current menu", kText},
      {37, 18, "Alt-F(1-6)", kKey}, {48, 18, "Select special character sets", kText},
      {2, 19, ";", kKey},     {9, 19, "No <CR> after end of line", kText},
      {37, 19, "F1-F10", kKey}, {48, 19, "Use the special character sets", kText},
      {2, 20, "^", kKey},     {9, 20, "Start/End of Highlight", kText},
      {37, 20, "Escape", kKey}, {48, 20, "Return to the main menu", kText},
      {1, 25, "Press any key to return to Kestrel", 0x0C},
  };
  for (const Placed& p : placed) ExpectText(p.col, p.row, p.text, p.attr);
  // Columns 37 to 80 are 44 cells.
  EXPECT_EQ(Cp437ToUtf8(AtWait().Text(17, 37, 44)), std::string(44, ' '));  // row 17 has no right half
}

TEST_F(PicturesTest, TheTitle) {
  Type("<Pause>x");
  ShowPicture(ui, Picture::Title);
  // The title does not wait: the start-up does.
  EXPECT_EQ(console.KeysLeft(), 1u);
  // ShowPicture left the x in the queue. Reading it here causes the wait at which the screen is
  // kept; without it AtWait would have no title to show.
  ui.console.ReadKey();
  ExpectText(51, 14, "A QuickBBS Menu Editor", 0x0C);
  ExpectText(56, 18, "version 1.1", 0x0E);
  ExpectText(26, 21, "Hit any key to continue...", 0x0E);

  // The name in block letters: full blocks in yellow and light cyan, five
  // rows to a line of letters, in rows 2 to 12, columns 48 to 75.
  const TextScreen& s = AtWait();
  std::set<Attr> letterColours;
  // The limits start at the opposite edges, so the first block found replaces all four. With no
  // block at all they stay there and the checks below fail.
  int firstCol = 80, lastCol = 1, firstRow = 25, lastRow = 1;
  for (int row = 1; row <= 25; ++row)
    for (int col = 46; col <= 80; ++col) {
      const Cell cell = s.At(col, row);
      // 0xDB is the full block. The scan begins at column 46 because the wall takes up columns 1
      // to 45.
      if (cell.ch != 0xDB) continue;
      letterColours.insert(cell.attr);
      firstCol = std::min(firstCol, col), lastCol = std::max(lastCol, col);
      firstRow = std::min(firstRow, row), lastRow = std::max(lastRow, row);
    }
  EXPECT_EQ(letterColours, (std::set<Attr>{0x0E, 0x0B}));
  EXPECT_EQ(firstCol, 48);
  EXPECT_EQ(lastCol, 75);
  EXPECT_EQ(firstRow, 2);
  EXPECT_EQ(lastRow, 12);
  // Two lines of letters, five rows each, fill rows 2 to 6 and 8 to 12, which leaves row 7 free.
  for (int col = 48; col <= 75; ++col) EXPECT_NE(s.At(col, 7).ch, 0xDB) << "between the lines of letters";

  // The wall: white single-line box characters, shaded insides in the
  // eleven colours, nothing else, rows 1 to 19.
  const std::set<std::uint8_t> box = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC2, 0xC1, 0xC3, 0xB4, 0xC5};
  const std::set<Attr> shades = {0x0E, 0x03, 0x02, 0x0A, 0x09, 0x04, 0x05, 0x07, 0x0B, 0x0C, 0x0D};
  std::set<Attr> shadeColours;
  for (int row = 1; row <= 19; ++row)
    for (int col = 1; col <= 45; ++col) {
      const Cell cell = s.At(col, row);
      // 0xB1 is the medium shade. Any other cell of the wall must be one of the box characters in
      // bright white, so even a blank fails.
      if (cell.ch == 0xB1) {
        EXPECT_TRUE(shades.count(cell.attr)) << col << "," << row;
        shadeColours.insert(cell.attr);
      } else {
        EXPECT_TRUE(box.count(cell.ch) && cell.attr == 0x0F) << col << "," << row;
      }
    }
  // The loop showed that no other colour occurs; this shows that none of the eleven is missing.
  EXPECT_EQ(shadeColours, shades);
  // The wall's outer corners, top left at column 1 of row 1 and bottom right at column 45 of row
  // 19, with an empty row below.
  EXPECT_EQ(s.Text(1, 1, 1), "\xDA");
  EXPECT_EQ(s.Text(19, 45, 1), "\xD9");
  EXPECT_EQ(Cp437ToUtf8(s.Text(20, 1, 80)), std::string(80, ' '));
}

TEST_F(PicturesTest, HelpPutsTheScreenAndTheCursorBack) {
  for (const Picture help : {Picture::CommandHelp, Picture::TextHelp}) {
    // Both rounds share one fixture, so the first page's wait has to go or the count of one below
    // would fail for the second.
    waits.clear();
    FillPattern();
    // A place and shape set on purpose, so that the checks below can tell a restored cursor from
    // one merely left at some default.
    screen.SetCursor(17, 9);
    screen.SetCursorShape(CursorShape::Underline);
    const auto before = Snapshot();
    Type("<Pause><F1>");  // an extended key returns as well
    ShowHelp(ui, help);
    // The key that closes the page is used up and does not reach whatever reads keys next.
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(windows.Depth(), 0u);
    EXPECT_EQ(screen.CursorColumn(), 17);
    EXPECT_EQ(screen.CursorRow(), 9);
    // The text editor goes on with its visible cursor; the others as they were.
    EXPECT_EQ(screen.GetCursorShape(), help == Picture::TextHelp ? CursorShape::Normal : CursorShape::Underline);
    // Cells the picture leaves blank are cleared, not the pattern beneath.
    EXPECT_EQ(AtWait().At(80, 24), kPictureBlank);
  }
}

}  // namespace
}  // namespace kestrel
