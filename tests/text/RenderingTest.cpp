#include "text/Rendering.h"

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::Shows;
using test::TextOf;

constexpr Attr kLine = 0x0A, kHighlight = 0x1E, kPrompt = 0x0E;

// A document of display lines in 10 on 0 with the highlight 14 on 1 and the
// prompt "Go: " in 14 on 0, rendered on a blank screen from its top left.
class RenderingTest : public test::SessionFixture {
 protected:
  RenderingTest() {
    session.bbs.textDirectory = dir.Dir("TEXT");
    Reset({});
  }
  void Reset(const std::vector<std::string>& lines) {
    ClearDocument(Doc());
    Doc().header.highlightForeground = 14;
    Doc().header.highlightBackground = 1;
    Doc().header.promptText = "Go: ";
    Doc().header.promptForeground = 14;
    for (size_t i = 0; i < lines.size(); ++i)
      Doc().text.Line(static_cast<int>(i) + 1) = TextLine{lines[i], ColorPair{10, 0}};
    screen.SetWindow(TextScreen::kWhole);
    screen.Fill(TextScreen::kWhole, Cell{' ', 0x07});
    screen.SetCursor(1, 1);
  }
  void Command(int j, const MenuCommand& command) {
    Doc().Command(j) = command;
    Doc().commandCount = std::max(Doc().commandCount, j);
  }
  // The rendering for `level`; the key comes after a wait, so that none is
  // waiting while the lines are written.
  Key Render(int level, std::string_view extension = ".ANS", std::string_view key = "<Pause>x") {
    Type(key);
    return RenderMenuText(session, level, extension);
  }
  // The rows of the screen from row 1, cut to `width`.
  std::vector<std::string> Rows(int count, int width = 12) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back(TextAt(1, row, width));
    return rows;
  }
  static std::string Cut(std::string text, int width = 12) {
    text.resize(static_cast<size_t>(width), ' ');
    return text;
  }
  static std::vector<std::string> Expected(const std::vector<std::string>& rows, int width = 12) {
    std::vector<std::string> cut;
    for (const std::string& row : rows) cut.push_back(Cut(row, width));
    return cut;
  }
};

TEST_F(RenderingTest, HighlightsJoinsAndLineBreaks) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> rows;  // then the prompt's row
  };
  const Case cases[] = {
      {"^ marks a highlighted stretch", {"^Main^ menu"}, {"Main menu", ""}},
      {"a ; at the end joins the next line on", {"abc;", "def"}, {"abcdef", ""}},
      {"a ; inside is a character", {"a;b", "c"}, {"a;b", "c", ""}},
      {"a lone ^ gives an empty row", {"^", "x"}, {"", "x", ""}},
      {"an empty line gives a line break", {"", "x"}, {"", "x", ""}},
      {"a line of only ; gives nothing", {";", "x"}, {"x", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(c.lines);
    EXPECT_EQ(Render(0), Key::Char('x'));
    std::vector<std::string> rows = c.rows;
    rows.push_back("Go: X");
    EXPECT_EQ(Rows(static_cast<int>(rows.size())), Expected(rows));
  }
  // The highlight is the header's pair; the blank and "menu" are the line's.
  Reset({"^Main^ menu"});
  Render(0);
  for (int col = 1; col <= 4; ++col) EXPECT_EQ(AttrAt(col, 1), kHighlight) << col;
  for (int col = 5; col <= 9; ++col) EXPECT_EQ(AttrAt(col, 1), kLine) << col;
  EXPECT_EQ(AttrAt(1, 3), kPrompt);
}

TEST_F(RenderingTest, ALineShowsOnlyToCallersWithItsCommandsSecurity) {
  Reset({"Hundred", "Anyone", "Minus one"});
  Command(1, FixtureCommand(23, "1", 'R', "", 100));
  Command(3, FixtureCommand(23, "1", 'S', "", -1));  // 0xFFFF in the file: signed
  Render(99);
  EXPECT_EQ(Rows(4), Expected({"Anyone", "Minus one", "", "Go: X"}));
  Reset({"Hundred", "Anyone"});
  Command(1, FixtureCommand(23, "1", 'R', "", 100));
  Render(100);
  EXPECT_EQ(Rows(4), Expected({"Hundred", "Anyone", "", "Go: X"}));
}

TEST_F(RenderingTest, LinesAndCommandsOfDifferentCounts) {
  // 3 commands for level 5 and 10 lines: lines 4..10 show for every level.
  Reset({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  for (int j = 1; j <= 3; ++j) Command(j, FixtureCommand(23, "1", 'A', "", 5));
  Render(0);
  EXPECT_EQ(TextAt(1, 1, 3), "4  ");
  EXPECT_EQ(TextAt(1, 7, 3), "10 ");
  EXPECT_EQ(TextAt(1, 9, 5), "Go: X");
  // 12 commands and 3 lines: the lines after the text give no line breaks.
  Reset({"1", "2", "3"});
  for (int j = 1; j <= 12; ++j) Command(j, FixtureCommand(23, "1", 'A'));
  Render(0);
  EXPECT_EQ(Rows(5, 5), Expected({"1", "2", "3", "", "Go: X"}, 5));
}

TEST_F(RenderingTest, AnAutomaticLinkEndsTheRenderingWithoutPromptOrKey) {
  Reset({"Before", "Own line", "After"});
  Command(1, FixtureCommand(0, "", ' '));
  Command(2, FixtureCommand(1, "MAIN", kAutomaticHotKey));
  // No key is read: the script is empty.
  EXPECT_FALSE(Render(0, ".ANS", "").Is(27));
  EXPECT_EQ(session.autoJumpCommand, 2);
  EXPECT_EQ(Rows(3), Expected({"Before", "", ""}));
  EXPECT_EQ(screen.CursorRow(), 3);

  // Out of the caller's reach it is no automatic command: nothing shows for
  // it, and the rendering goes on to the prompt.
  Reset({"Before", "Own line", "After"});
  Command(2, FixtureCommand(1, "MAIN", kAutomaticHotKey, "", 10));
  Render(9);
  EXPECT_EQ(session.autoJumpCommand, 0);
  EXPECT_EQ(Rows(4), Expected({"Before", "After", "", "Go: X"}));
}

TEST_F(RenderingTest, AnAutomaticDisplayCommandShowsItsFileInPlaceOfItsLine) {
  dir.File("TEXT/WELCOME.ANS", "\x1B[1;31mHello\x1B[0m\r\n");
  dir.File("TEXT/WELCOME.ASC", "Plain\r\n");
  struct Case {
    CommandType type;
    std::string extension, shown;
    Attr fileAttr;
  };
  for (const Case& c : {Case{5, ".ANS", "Hello", 0x0C}, Case{5, ".ASC", "Plain", 0x07}, Case{40, ".ANS", "Hello", 0x0C}}) {
    SCOPED_TRACE(c.extension + " type " + std::to_string(c.type));
    Reset({"Here:;", "Own line", "After"});
    Command(2, FixtureCommand(c.type, "WELCOME", kAutomaticHotKey));
    Command(3, FixtureCommand(c.type, "MISSING", kAutomaticHotKey, "", 0));
    Doc().Command(3).hotKey = ' ';  // a plain command: its line shows
    Render(0, c.extension);
    // The file goes on at the cursor, and the next line where it ended, in
    // its own colours.
    EXPECT_EQ(Rows(4), Expected({"Here:" + c.shown, "After", "", "Go: X"}));
    EXPECT_EQ(AttrAt(6, 1), c.fileAttr);
    EXPECT_EQ(AttrAt(1, 2), kLine);
    EXPECT_EQ(session.autoJumpCommand, 0);
  }
  // A file that is not there shows nothing; the rendering goes on.
  Reset({"Own line", "After"});
  Command(1, FixtureCommand(5, "MISSING", kAutomaticHotKey));
  Render(0);
  EXPECT_EQ(Rows(3), Expected({"After", "", "Go: X"}));
  // A name from the menu is held to the mapped drives: no file from above
  // the text directory.
  dir.File("OUTSIDE.ANS", "Outside");
  Reset({"Own line", "After"});
  Command(1, FixtureCommand(5, "..\\OUTSIDE", kAutomaticHotKey));
  Render(0);
  EXPECT_EQ(Rows(3), Expected({"After", "", "Go: X"}));
}

TEST_F(RenderingTest, ADisplayFileThatIsThereButIsNoFileShowsNothingAndIsNamed) {
  ASSERT_EQ(::mkfifo(dir.Path("TEXT/PIPE.ANS").c_str(), 0644), 0);  // nothing may wait on it
  ASSERT_EQ(::symlink("/dev/null", dir.Path("TEXT/NULL.ANS").c_str()), 0);
  Reset({"Pipe", "Null", "Missing", "After"});
  Command(1, FixtureCommand(5, "PIPE", kAutomaticHotKey));
  Command(2, FixtureCommand(40, "NULL", kAutomaticHotKey));
  Command(3, FixtureCommand(5, "MISSING", kAutomaticHotKey));
  Render(0);
  EXPECT_EQ(Rows(3), Expected({"After", "", "Go: X"}));
  ASSERT_EQ(session.unshownFiles.size(), 2u);  // a file that is not there is none of them
  EXPECT_TRUE(session.unshownFiles[0].ends_with("PIPE.ANS: it is a FIFO (named pipe), not a regular file"))
      << session.unshownFiles[0];
  EXPECT_TRUE(session.unshownFiles[1].ends_with("NULL.ANS: it is a character device, not a regular file"))
      << session.unshownFiles[1];

  // Simulate text says so in the error box once the caller's screen is gone.
  waits.clear();
  Type("<Pause>x<Pause>x");
  ShowMenuText(session, ".ANS");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_TRUE(Shows(waits[0], "Go: "));
  EXPECT_TRUE(Shows(waits[1], " Error "));
  EXPECT_TRUE(Shows(waits[1], "cannot read PIPE.ANS: it is a FIFO (named pipe), not a regular"));
  EXPECT_TRUE(Shows(waits[1], "file; 1 more display file could not be shown"));
  EXPECT_EQ(windows.Depth(), 0u);
  Reset({"After"});
  waits.clear();
  Type("<Pause>x");
  ShowMenuText(session, ".ANS");
  EXPECT_EQ(waits.size(), 1u);  // nothing to tell
}

TEST_F(RenderingTest, AKeyWaitingAfterALineEndsTheLines) {
  Reset({"One", "Two", "Three"});
  int polls = 0;
  console.OnKeyWaiting([&] {
    if (++polls == 2) Type("q");
  });
  EXPECT_EQ(Render(0, ".ANS", ""), Key::Char('q'));
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(Rows(4), Expected({"One", "Two", "", "Go: Q"}));
}

TEST_F(RenderingTest, BackgroundsAbove7ShowModulo8WithoutBlinking) {
  Reset({"^Hi^ there"});
  Doc().text.Line(1).color = ColorPair{10, 8};  // as 10 on 0
  Doc().header.highlightBackground = 9;         // as 1
  Doc().header.promptBackground = 15;           // as 7
  Render(0);
  EXPECT_EQ(TextAt(1, 1, 8), "Hi there");
  EXPECT_EQ(AttrAt(1, 1), kHighlight);
  EXPECT_EQ(AttrAt(4, 1), kLine);
  EXPECT_EQ(TextAt(1, 3, 5), "Go: X");
  EXPECT_EQ(AttrAt(1, 3), 0x7E);
}

TEST_F(RenderingTest, ThePromptShowsAsStoredAndEchoesTheKeyInUpperCase) {
  Reset({"Menu"});
  Doc().header.promptText = "^Go^; ";
  EXPECT_EQ(Render(0, ".ANS", "<Pause>g"), Key::Char('g'));
  EXPECT_EQ(TextAt(1, 3, 8), "^Go^; G ");
  EXPECT_EQ(AttrAt(1, 3), kPrompt);
  EXPECT_EQ(AttrAt(7, 3), kPrompt);
  // Escape and the extended keys are not written.
  for (const char* key : {"<Pause><Esc>", "<Pause><Up>"}) {
    Reset({"Menu"});
    Render(0, ".ANS", key);
    EXPECT_EQ(TextAt(1, 3, 6), "Go:   ") << key;
    EXPECT_EQ(screen.CursorColumn(), 5) << key;
  }
}

}  // namespace
}  // namespace kestrel
