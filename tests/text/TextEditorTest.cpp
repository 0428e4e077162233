#include "text/TextEditor.h"

#include <gtest/gtest.h>

#include <csignal>

#include "config/BbsConfigReader.h"
#include "config/ConfigBbsLayout.h"
#include "screen/Cp437Literal.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class TextEditorTest : public test::SessionFixture {
 protected:
  // Cells written from one wait to the next (the first: since the start).
  std::vector<long> drawn;

  TextEditorTest() {
    console.OnWait([this] {
      waits.push_back(screen);
      drawn.push_back(screen.WritesSinceMark());
      screen.MarkWrites();
    });
  }

  void Lines(int count, const std::string& prefix = "Line ") {
    for (int i = 1; i <= count; ++i) Doc().text.Line(i).text = prefix + std::to_string(i);
  }
  void Edit(std::string_view keys) {
    Type(keys);
    EditText(session);
  }
  const std::string& Line(int i) { return Doc().text.Line(i).text; }

  // What the editor's screen shows: the status fields, a row's text.
  static std::string X(const TextScreen& s) { return TextOf(s, 55, 1, 3); }
  static std::string Y(const TextScreen& s) { return TextOf(s, 60, 1, 3); }
  static std::string TextRow(const TextScreen& s, int row) { return TextOf(s, 5, row, 75); }
  static std::string Margin(const TextScreen& s, int row) { return TextOf(s, 1, row, 4); }
  // Where the cursor stands, as buffer column and screen row.
  static std::pair<int, int> Cursor(const TextScreen& s) { return {s.CursorColumn() - 4, s.CursorRow()}; }
};

std::string Padded(std::string text) {
  text.resize(75, ' ');
  return text;
}

TEST_F(TextEditorTest, TheScreenShowsTheStatusLineAndEachLineWithItsMarginInItsColours) {
  Doc().text.Line(1) = TextLine{"Welcome", ColorPair{14, 1}};
  Doc().text.Line(2) = TextLine{"^Main^ menu;", ColorPair{7, 0}};
  Doc().header.highlightForeground = 12;
  Doc().header.highlightBackground = 3;
  Edit("<Pause><Esc>");
  const TextScreen& s = AtWait();
  EXPECT_EQ(TextOf(s, 1, 1, 80),
            "    F KEYS : ┌┐└┘─│├┤┴┬       Alt-F10 Help  INS     X 1  Y 1         HighLight  ");
  EXPECT_EQ(s.At(5, 1).attr, 0x0F);
  EXPECT_EQ(s.At(45, 1).attr, 0x0F);
  EXPECT_EQ(s.At(70, 1).attr, 0x3C);  // the highlight pair, 12 on 3
  EXPECT_EQ(s.At(78, 1).attr, 0x3C);
  EXPECT_EQ(TextOf(s, 1, 2, 80), " 1A│" + Padded("Welcome") + " ");
  EXPECT_EQ(TextOf(s, 1, 3, 13), " 2A│^Main^ me");  // the marks are plain characters here
  EXPECT_EQ(Margin(s, 25), "24A│");
  EXPECT_EQ(s.At(1, 2).attr, 0x0F);
  EXPECT_EQ(s.At(4, 2).attr, 0x0F);
  EXPECT_EQ(s.At(5, 2).attr, 0x1E);
  EXPECT_EQ(s.At(11, 2).attr, 0x1E);
  EXPECT_EQ(s.At(12, 2).attr, 0x00 | 0x0F);  // the rest of the row in black
  EXPECT_EQ(s.At(80, 2).attr, 0x0F);
  EXPECT_EQ(s.GetCursorShape(), CursorShape::Normal);
  EXPECT_EQ(Cursor(s), std::make_pair(1, 2));
}

TEST_F(TextEditorTest, TheCursorNumbersLeaveNoStaleDigitsAndTheInsertFieldFollowsIns) {
  Lines(12);
  Doc().text.Line(1).text = std::string(74, 'a');
  Edit("<End><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Pause>"
       "<Home><Up><Up><Up><Ins><Pause><Esc>");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 45, 1, 20), "INS     X 75 Y 12   ");
  EXPECT_EQ(TextOf(waits[1], 45, 1, 20), "        X 1  Y 9    ");
  EXPECT_EQ(drawn[1], 5 * 3);  // one field of three cells for each of the five keys, nothing else
}

TEST_F(TextEditorTest, SecurityLettersFollowTheLevelsOfLimitsCtl) {
  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", {}));
  dir.File("LIMITS.CTL", "5\r\n10 Visitor\r\n50 60 0\r\n100\r\n");
  auto read = ReadBbsConfiguration(dos, "", dir.Path());
  ASSERT_EQ(read.failure, BbsReadOutcome::Failure::None) << read.message;
  session.bbs = read.config;
  const std::vector<std::int16_t> securities = {0, 5, 9, 10, 49, 50, 100, 32000, -5};
  for (size_t i = 0; i < securities.size(); ++i) {
    Doc().Command(static_cast<int>(i) + 1) = test::FixtureCommand(1, "X", 'A', "", securities[i]);
  }
  Doc().commandCount = static_cast<int>(securities.size());
  Doc().Command(10).security = 100;  // a leftover past the last command counts as 0
  Edit("<Pause><Esc>");
  std::string letters;
  for (int row = 2; row <= 12; ++row) letters += TextOf(AtWait(), 3, row, 1);
  EXPECT_EQ(letters, "AAABBCDDAAA");
}

TEST_F(TextEditorTest, LeavingPutsBackTheScreenAndMarksTheMenuChangedEvenWithoutAnEdit) {
  FillPattern();
  const auto before = Snapshot();
  Doc().saved = true;
  Edit("<Esc>");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TextEditorTest, AFullBufferStillReachesItsFiftiethLine) {
  Lines(50);
  for (const char* keys : {"<Ctrl-End><Pause><Esc>", "<PgDn><PgDn><PgDn><Pause><Esc>"}) {
    SCOPED_TRACE(keys);
    waits.clear();
    Edit(keys);
    EXPECT_EQ(Y(AtWait()), "50 ");
    EXPECT_EQ(Cursor(AtWait()), std::make_pair(1, 25));
    EXPECT_EQ(Margin(AtWait(), 25), "50A│");
    EXPECT_EQ(TextRow(AtWait(), 25), Padded("Line 50"));
  }
  std::string down;
  for (int i = 0; i < 52; ++i) down += "<Down>";
  waits.clear();
  Edit(down + "<Pause><Esc>");
  EXPECT_EQ(Y(AtWait()), "50 ");
  EXPECT_EQ(Margin(AtWait(), 2), "27A│");
}

TEST_F(TextEditorTest, AnEmptyBufferLetsTheCursorOntoLineTwoOnly) {
  Edit("<Down><Down><Down><Pause><Up><Up><Ctrl-End><Pause><Esc>");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(Y(waits[0]), "2  ");
  EXPECT_EQ(Y(waits[1]), "2  ");
  EXPECT_EQ(Cursor(waits[1]), std::make_pair(1, 3));
}

TEST_F(TextEditorTest, TypingPastTheEndFillsWithBlanksAndDrawsOnlyWhatItAdds) {
  Doc().text.Line(1).color = ColorPair{15, 1};
  Edit("<Right><Right><Right><Right><Right><Right><Right><Right><Right><Pause>x<Pause>y<Pause><Esc>");
  EXPECT_EQ(Line(1), "         xy");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(X(waits[1]), "11 ");
  EXPECT_EQ(TextRow(waits[1], 2), Padded("         x"));
  EXPECT_EQ(waits[1].At(5, 2).attr, 0x1F);  // the blanks now belong to the line
  EXPECT_EQ(waits[1].At(14, 2).attr, 0x1F);
  // Nine blanks and the x, then the column number (three places).
  EXPECT_EQ(drawn[1], 10 + 3);
  // At the end of the text: the one cell and the column number.
  EXPECT_EQ(drawn[2], 1 + 3);
}

TEST_F(TextEditorTest, InsertingInsideALineRedrawsThatLineOnlyAndOverwritingOneCell) {
  Lines(3);
  Edit("<Right><Pause>x<Pause><Ins><Pause>y<Pause><Esc>");
  EXPECT_EQ(Line(1), "Lxyne 1");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(TextRow(waits[1], 2), Padded("Lxine 1"));
  EXPECT_EQ(drawn[1], 75 + 3);  // columns 5..79 of the row, the column number
  EXPECT_EQ(TextOf(waits[2], 45, 1, 3), "   ");
  EXPECT_EQ(TextRow(waits[3], 2), Padded("Lxyne 1"));
  EXPECT_EQ(drawn[3], 1 + 3);
  EXPECT_EQ(TextRow(waits[3], 3), Padded("Line 2"));
}

TEST_F(TextEditorTest, AFullLineDropsAnInsertedCharacterAndTakesAnOverwrittenOne) {
  const std::string full(75, 'a');
  Doc().text.Line(1).text = full;
  Edit("<Right><Right><Right><Pause>x<Pause><Ins>x<Pause><Esc>");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(X(waits[1]), "4  ");
  EXPECT_EQ(drawn[1], 0);
  EXPECT_EQ(Line(1), "aaaxa" + full.substr(5));
  EXPECT_EQ(X(waits[2]), "5  ");
}

TEST_F(TextEditorTest, ACharacterAtColumn75LandsThereAndTheCursorGoesToTheNextLineButNotPastFifty) {
  Lines(50);
  Doc().text.Line(1).text = std::string(74, 'a');
  Edit("<End>z<Pause><Ctrl-End><End><Pause><Esc>");
  EXPECT_EQ(Line(1), std::string(74, 'a') + "z");
  EXPECT_EQ(Y(waits[0]), "2  ");
  EXPECT_EQ(X(waits[0]), "1  ");

  waits.clear();
  Doc().text.Line(50).text = std::string(74, 'b');
  Edit("<Ctrl-End><End>z<Pause><Esc>");
  EXPECT_EQ(Line(50), std::string(74, 'b') + "z");
  EXPECT_EQ(Y(AtWait()), "50 ");
  EXPECT_EQ(X(AtWait()), "1  ");
}

TEST_F(TextEditorTest, RightPastColumn75GoesToTheNextLineOnlyBelowLine24) {
  Lines(30);
  std::string toLine24;
  for (int i = 0; i < 23; ++i) toLine24 += "<Down>";
  // Left at column 1 comes round to column 75 of the line above.
  Edit(toLine24 + "<Left><Pause><Right><Pause><Down><Left><Pause><Right><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(Y(waits[0]) + X(waits[0]), "23 75 ");
  EXPECT_EQ(Y(waits[1]) + X(waits[1]), "24 1  ");
  EXPECT_EQ(Y(waits[2]) + X(waits[2]), "24 75 ");
  EXPECT_EQ(Y(waits[3]) + X(waits[3]), "24 1  ");
}

TEST_F(TextEditorTest, RightPastColumn75OnTheLineAfterTheTextTakesTheNextLineIntoUse) {
  Lines(1);
  // Line 2 is the line after the text; Right past its end reaches line 3,
  // which the cursor may then leave and come back to, as after Enter.
  std::string toColumn75;
  for (int i = 0; i < 74; ++i) toColumn75 += "<Right>";
  Edit("<Down>" + toColumn75 + "<Pause><Right><Pause><Up><Down><Pause><Up><Ctrl-End><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(Y(waits[0]) + X(waits[0]), "2  75 ");
  EXPECT_EQ(Y(waits[1]) + X(waits[1]), "3  1  ");
  EXPECT_EQ(Y(waits[2]), "3  ");
  EXPECT_EQ(Y(waits[3]), "3  ");
}

TEST_F(TextEditorTest, BackspaceDeletesOnlyFromColumnTwoToJustPastTheEnd) {
  Doc().text.Line(1).text = "abc";
  Edit("<Backspace><Pause><End><Right><Pause><Backspace><Pause><Left><Backspace><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(X(waits[0]), "1  ");
  EXPECT_EQ(X(waits[2]), "5  ");
  EXPECT_EQ(drawn[2], 0);  // two past the end: nothing at all
  EXPECT_EQ(Line(1), "ab");
  EXPECT_EQ(X(waits[3]), "3  ");
  EXPECT_EQ(TextRow(waits[3], 2), Padded("ab"));
}

TEST_F(TextEditorTest, DelDeletesUnderTheCursorAndEnterNeverSplitsALine) {
  Doc().text.Line(1).text = "abc";
  Edit("<Right><Del><End><Del><Enter><Pause><Esc>");
  EXPECT_EQ(Line(1), "ac");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Y(AtWait()), "2  ");
  EXPECT_EQ(X(AtWait()), "1  ");
}

TEST_F(TextEditorTest, TheCtrlColourKeysStepTheLineColoursAndComeRoundAtTheEnds) {
  struct Case {
    const char* keys;
    ColorPair from, to;
  } cases[] = {
      {"<Ctrl-Right>", {15, 2}, {0, 2}},
      {"<Ctrl-Right>", {20, 0}, {21, 0}},  // a foreground from a file steps on
      {"<Ctrl-Left>", {0, 2}, {15, 2}},
      {"<Ctrl-PgUp>", {7, 7}, {7, 0}},
      {"<Ctrl-PgDn>", {7, 0}, {7, 7}},
      {"<Ctrl-PgDn>", {7, 3}, {7, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Doc().text.Line(1) = TextLine{"colour", c.from};
    waits.clear();
    drawn.clear();
    Edit(std::string("<Pause>") + c.keys + "<Pause><Esc>");
    EXPECT_EQ(Doc().text.Line(1).color, c.to);
    EXPECT_EQ(AtWait().At(5, 2).attr, TextAttribute(c.to.foreground, c.to.background));
    EXPECT_EQ(drawn.back(), 75);  // the line's text only
  }
}

TEST_F(TextEditorTest, AForegroundAbove15ShowsBlinkingInItsColour) {
  Doc().text.Line(1) = TextLine{"blink", ColorPair{20, 1}};
  Edit("<Pause><Esc>");
  EXPECT_EQ(AtWait().At(5, 2).attr, 0x94);  // blinking red on blue
}

// A background above 7 shows as itself modulo 8 and never blinks: only a
// foreground above 15 does.
TEST_F(TextEditorTest, ABackgroundAbove7ShowsModulo8WithoutBlinking) {
  const struct {
    ColorPair pair;
    Attr shown;
  } cases[] = {{{4, 9}, 0x14}, {{15, 15}, 0x7F}, {{0, 8}, 0x00}, {{14, 12}, 0x4E}, {{20, 9}, 0x94}};
  for (size_t i = 0; i < std::size(cases); ++i) Doc().text.Line(static_cast<int>(i) + 1) = TextLine{"x", cases[i].pair};
  Doc().header.highlightForeground = 12;
  Doc().header.highlightBackground = 11;
  Edit("<Pause><Esc>");
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(AtWait().At(5, static_cast<int>(i) + 2).attr, cases[i].shown) << i;
  EXPECT_EQ(AtWait().At(70, 1).attr, 0x3C);  // HighLight in 12 on 11, as 12 on 3
}

TEST_F(TextEditorTest, AltIOnATenLineTextMovesTheLinesDownAndLeavesAnEmptyLine) {
  for (int i = 1; i <= 10; ++i) Doc().text.Line(i) = TextLine{"L" + std::to_string(i), ColorPair{std::uint8_t(i), 0}};
  Edit("<Down><Down><Down><Down><End><Pause><Alt-I><Pause><Ctrl-End><Pause><Esc>");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Line(i), "L" + std::to_string(i));
  EXPECT_EQ(Line(5), "");
  EXPECT_EQ(Doc().text.Line(5).color, (ColorPair{5, 0}));
  for (int i = 6; i <= 11; ++i) {
    EXPECT_EQ(Line(i), "L" + std::to_string(i - 1));
    EXPECT_EQ(Doc().text.Line(i).color.foreground, i - 1);
  }
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(X(waits[1]), "1  ");
  EXPECT_EQ(TextRow(waits[1], 7), Padded("L5"));
  EXPECT_EQ(drawn[1], 24 * 80 + 3);  // the page and the column number
  EXPECT_EQ(Y(waits[2]), "12 ");     // usedLines became 11
}

TEST_F(TextEditorTest, AltDOnATenLineTextMovesTheLinesUpAndEmptiesTheLineAfterThem) {
  for (int i = 1; i <= 10; ++i) Doc().text.Line(i) = TextLine{"L" + std::to_string(i), ColorPair{std::uint8_t(i), 0}};
  Doc().text.Line(11).color = ColorPair{3, 3};
  Edit("<Down><Down><Down><Down><End><Alt-D><Pause><Ctrl-End><Pause><Esc>");
  for (int i = 5; i <= 9; ++i) {
    EXPECT_EQ(Line(i), "L" + std::to_string(i + 1));
    EXPECT_EQ(Doc().text.Line(i).color.foreground, i + 1);
  }
  EXPECT_EQ(Line(10), "");
  EXPECT_EQ(Line(11), "");
  EXPECT_EQ(Doc().text.Line(10).color, (ColorPair{3, 3}));  // moved up from line 11
  EXPECT_EQ(Doc().text.Line(11).color, (ColorPair{3, 3}));  // and kept there
  EXPECT_EQ(X(waits[0]), "1  ");
  EXPECT_EQ(Y(waits[1]), "10 ");  // usedLines became 9
}

TEST_F(TextEditorTest, AltDNeverLeavesTextWhereTheCursorCannotGoOrAltICanLoseIt) {
  // A full buffer: Alt-D on line 1 brings line 50's text to line 49, which
  // stays in use; a later Alt-I loses nothing but the new line 50.
  Lines(50);
  Edit("<Alt-D><Ctrl-End><Pause><Ctrl-Home><Alt-I><Esc>");
  EXPECT_EQ(Y(AtWait()), "50 ");
  EXPECT_EQ(Line(1), "");
  EXPECT_EQ(Line(2), "Line 2");
  EXPECT_EQ(Line(50), "Line 50");

  // On the line after the text only that line is emptied, and the cursor
  // may still stand there.
  ClearDocument(Doc());
  Lines(3);
  waits.clear();
  Edit("<Ctrl-End><Alt-D><Alt-D><Pause><Up><Down><Pause><Esc>");
  EXPECT_EQ(Y(waits[0]), "4  ");
  EXPECT_EQ(Y(waits[1]), "4  ");
  EXPECT_EQ(Line(3), "Line 3");
}

TEST_F(TextEditorTest, UpAndDownAtThePageEdgesScrollOneRowAndDrawOneLine) {
  Lines(30);
  std::string toBottom;
  for (int i = 0; i < 23; ++i) toBottom += "<Down>";
  std::string toTop;
  for (int i = 0; i < 22; ++i) toTop += "<Up>";
  Edit(toBottom + "<Pause><Down><Pause><Up><Pause>" + toTop + "<Pause><Up><Pause><Esc>");
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_EQ(Y(waits[0]), "24 ");
  EXPECT_EQ(Cursor(waits[0]).second, 25);
  // Down on the bottom row: the rows move up by one and line 25 is drawn.
  EXPECT_EQ(Margin(waits[1], 2), " 2A│");
  EXPECT_EQ(TextRow(waits[1], 24), Padded("Line 24"));
  EXPECT_EQ(TextRow(waits[1], 25), Padded("Line 25"));
  EXPECT_EQ(drawn[1], 80 + 80 + 3);  // the freed row, the new line, the line number
  EXPECT_EQ(Y(waits[2]), "24 ");
  EXPECT_EQ(drawn[2], 3);  // inside the page: only the line number
  // Up on the top row: the rows move down and line 1 is drawn on row 2.
  EXPECT_EQ(Margin(waits[4], 2), " 1A│");
  EXPECT_EQ(TextRow(waits[4], 3), Padded("Line 2"));
  EXPECT_EQ(drawn[4], 80 + 80 + 3);
}

TEST_F(TextEditorTest, AClickPutsTheCursorOnItsLineAndColumnWithinTheKeysReach) {
  Lines(10);
  // Buffer column c at screen column c + 4, line topLine + row - 2; the
  // margin is column 1, the last column 75; below the line after the text,
  // that line; the status line, beside the screen (a wider terminal), other
  // buttons: nothing.
  Edit("<Click 20,4><Pause><Click 2,6><Pause><Click 80,2><Pause><Click 10,20><Pause><Click 10,1><RightClick 30,3>"
       "<Release 30,3><Click 100,4><Pause><Click 20,4>X<Pause><Esc>");
  ASSERT_EQ(waits.size(), 6u);
  EXPECT_EQ(Cursor(waits[0]), std::make_pair(16, 4));
  EXPECT_EQ(X(waits[0]), "16 ");
  EXPECT_EQ(Y(waits[0]), "3  ");
  EXPECT_EQ(Cursor(waits[1]), std::make_pair(1, 6));
  EXPECT_EQ(Cursor(waits[2]), std::make_pair(75, 2));
  EXPECT_EQ(Cursor(waits[3]), std::make_pair(6, 12));  // line 11
  EXPECT_EQ(Y(waits[3]), "11 ");
  EXPECT_EQ(Cursor(waits[4]), std::make_pair(6, 12));
  EXPECT_EQ(drawn[4], 0);
  EXPECT_EQ(Line(3), "Line 3         X");  // typed where the click put the cursor
  EXPECT_EQ(drawn[1], 2 * 3);  // the status line's two numbers only, as an arrow key draws them
}

TEST_F(TextEditorTest, TheWheelScrollsThreeLinesAsUpAndDownScrollAtTheEdges) {
  Lines(40);
  Edit("<Down><Down><Down><Down><Down><Pause><WheelDown 10,10><Pause><WheelDown 10,10><Pause><WheelDown 10,10>"
       "<WheelDown 10,10><WheelDown 10,10><WheelDown 10,10><WheelDown 10,10><Pause><WheelUp 10,10><Pause><Esc>");
  ASSERT_EQ(waits.size(), 5u);
  // Three rows, each the freed row and the line that comes in: the cursor
  // stays on line 6 while it is on the page.
  EXPECT_EQ(Margin(waits[1], 2), " 4A│");
  EXPECT_EQ(TextRow(waits[1], 25), Padded("Line 27"));
  EXPECT_EQ(drawn[1], 3 * (80 + 80));
  EXPECT_EQ(Cursor(waits[1]), std::make_pair(1, 4));
  // Pushed along once its line leaves the page.
  EXPECT_EQ(Margin(waits[2], 2), " 7A│");
  EXPECT_EQ(Cursor(waits[2]), std::make_pair(1, 2));
  EXPECT_EQ(Y(waits[2]), "7  ");
  // No further than the keys take the page: line 41, the one after the
  // text, on the bottom row.
  EXPECT_EQ(Margin(waits[3], 25), "41A│");
  EXPECT_EQ(Margin(waits[3], 2), "18A│");
  EXPECT_EQ(Margin(waits[4], 2), "15A│");
  EXPECT_EQ(Cursor(waits[4]), std::make_pair(1, 5));  // line 18 stays
}

TEST_F(TextEditorTest, PageKeysAndJumpsMoveByTwentyThreeLinesAndRedrawThePage) {
  Lines(40);
  Edit("<PgDn><Pause><PgDn><Pause><PgUp><Pause><Ctrl-Home><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(Y(waits[0]), "24 ");
  EXPECT_EQ(Margin(waits[0], 2), "17A│");  // topLine 40 - 23
  EXPECT_GT(drawn[0], 24 * 80);
  EXPECT_EQ(Y(waits[1]), "41 ");  // at most the line after the text
  EXPECT_EQ(Y(waits[2]), "18 ");
  EXPECT_EQ(Margin(waits[2], 2), " 1A│");
  EXPECT_EQ(drawn[2], 24 * 80 + 3);
  EXPECT_EQ(Y(waits[3]), "1  ");
}

TEST_F(TextEditorTest, F3WithSetTwoTypesTheDoubleLowerLeftCornerAndTheStatusShowsTheSet) {
  Edit("<Alt-F2><F3><Pause><Alt-F6><F10><F1><Pause><Esc>");
  EXPECT_EQ(Line(1), "\xC8\xFA\xB0");
  EXPECT_EQ(TextOf(waits[0], 14, 1, 10), "╔╗╚╝═║╠╣╩╦");
  EXPECT_EQ(TextOf(waits[0], 5, 2, 1), "╚");
  EXPECT_EQ(TextOf(waits[1], 14, 1, 10), "░▒▓█▀▄▌▐■·");
}

TEST_F(TextEditorTest, ControlCharactersAreTypedAndOnlyEscapeEnds) {
  Edit("<Ctrl-Q><Tab><Alt-W><Pause><Esc>");
  EXPECT_EQ(Line(1), "\x11\x09");
  EXPECT_EQ(X(AtWait()), "3  ");
}

TEST_F(TextEditorTest, TheHighlightPairReachesTheHeaderWhenTheEditorEnds) {
  Doc().header.highlightForeground = 0;
  Doc().header.highlightBackground = 0x0307;  // a high byte from a file
  Edit("<Alt-H><Right><Down><Pause><Enter><Pause><Esc>");
  EXPECT_EQ(Doc().header.highlightForeground, 1);
  EXPECT_EQ(Doc().header.highlightBackground, 7);  // one down from 7 stays, high byte 0
  EXPECT_EQ(TextOf(waits[0], 14, 3, 1), "╔");
  EXPECT_EQ(waits[1].At(70, 1).attr, 0x71);
  EXPECT_EQ(TextOf(waits[1], 1, 3, 20), " 2A│                ");  // the window is gone
}

TEST_F(TextEditorTest, AnEndOfTheProgramInsideTheEditorStillLeavesTheHighlightInTheHeader) {
  // A hang-up: the emergency copy is written from the document afterwards.
  Doc().header.highlightForeground = 0;
  Doc().header.highlightBackground = 7;
  console.EndAtScriptEnd(SIGHUP);
  Type("<Alt-H><Right><Enter>x");
  EXPECT_THROW(EditText(session), ConsoleEnded);
  EXPECT_EQ(Doc().header.highlightForeground, 1);
  EXPECT_EQ(Line(1), "x");
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TextEditorTest, AltCChoosesTheCursorLinesColours) {
  Lines(3);
  Edit("<Down><Alt-C><Right><Down><Enter><Pause><Esc>");
  EXPECT_EQ(Doc().text.Line(2).color, (ColorPair{8, 1}));
  EXPECT_EQ(Doc().text.Line(1).color, (ColorPair{7, 0}));
  EXPECT_EQ(AtWait().At(5, 3).attr, 0x18);
  EXPECT_EQ(TextRow(AtWait(), 3), Padded("Line 2"));
}

TEST_F(TextEditorTest, EscapeInTheLevelBoxReturnsWithoutRendering) {
  Lines(3);
  session.simulationLevel = 20;
  Edit("<Alt-S><Pause>55<Esc><Pause><Esc>");
  ASSERT_EQ(waits.size(), 2u);
  const TextScreen& box = waits[0];
  EXPECT_EQ(TextOf(box, 33, 11, 16), "╔═ Sec. Level ═╗");
  EXPECT_EQ(TextOf(box, 33, 12, 16), "║ 20           ║");
  EXPECT_EQ(TextOf(box, 33, 13, 16), "╚══════════════╝");
  EXPECT_EQ(box.At(33, 11).attr, 0x70);
  EXPECT_EQ(box.At(35, 12).attr, 0x70);
  EXPECT_EQ(box.CursorColumn(), 35);
  EXPECT_EQ(box.CursorRow(), 12);
  EXPECT_EQ(TextRow(waits[1], 2), Padded("Line 1"));
  EXPECT_EQ(TextOf(waits[1], 33, 11, 16), Padded("Line 10").substr(28, 16));
  EXPECT_EQ(session.simulationLevel, 20);
}

TEST_F(TextEditorTest, AltSShowsTheTextBeingEditedAsACallerOfTheLevelSeesIt) {
  Lines(12);
  Doc().text.Line(3).text = "^Line^ 3";
  Doc().commandCount = 2;
  Doc().Command(1).security = 200;
  Doc().Command(2).security = 100;
  Doc().header.highlightForeground = 14;
  Doc().header.highlightBackground = 1;
  // Alt-H picks another highlight first: the header keeps its own until the
  // editor ends, and the rendering takes the header's.
  Edit("<Down>X<Alt-H><Right><Enter><Alt-S>150<Enter><Pause>k<Pause><Esc>");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(session.simulationLevel, 150);
  const TextScreen& shown = waits[0];
  // Line 1 asks for 200 and is left out; line 2 shows with the edit made.
  EXPECT_EQ(TextOf(shown, 1, 1, 10), "XLine 2   ");
  EXPECT_EQ(TextOf(shown, 1, 2, 10), "Line 3    ");
  EXPECT_EQ(shown.At(1, 2).attr, 0x1E);
  EXPECT_EQ(shown.At(5, 2).attr, 0x07);
  EXPECT_EQ(TextOf(shown, 1, 11, 10), "Line 12   ");
  EXPECT_EQ(TextOf(shown, 1, 12, 80), std::string(80, ' '));
  EXPECT_EQ(TextOf(shown, 1, 13, 12), "Command :   ");
  EXPECT_EQ(shown.CursorColumn(), 11);
  EXPECT_EQ(shown.CursorRow(), 13);
  EXPECT_EQ(shown.GetCursorShape(), CursorShape::Normal);
  EXPECT_EQ(TextRow(waits[1], 3), Padded("XLine 2"));
  EXPECT_EQ(Line(1), "Line 1");  // the key went to the prompt, not the line
  EXPECT_EQ(Doc().header.highlightForeground, 15);
}

TEST_F(TextEditorTest, AltF10ShowsTheHelpScreenUntilAKeyAndGivesTheEditorBack) {
  Lines(3);
  Edit("<Down><End><Alt-F10><Pause>k<Pause><Esc>");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 1, 25, 36), "Press any key to return to Kestrel  ");
  EXPECT_EQ(waits[0].At(1, 25).attr, 0x0C);
  EXPECT_EQ(TextOf(waits[0], 17, 2, 47), "- Quick reference Command Guide - Text editing ");  // the text-editing picture
  EXPECT_EQ(waits[0].GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(TextRow(waits[1], 3), Padded("Line 2"));
  EXPECT_EQ(Cursor(waits[1]), std::make_pair(7, 3));
  EXPECT_EQ(waits[1].GetCursorShape(), CursorShape::Normal);
  EXPECT_EQ(Line(2), "Line 2");
}

TEST_F(TextEditorTest, AltUUndoesARunOfTypingOnALineAndPutsTheCursorBack) {
  Lines(3);
  // "ab", Backspace, "c" on line 1 are one step; "de" on line 2 (inserted)
  // another.
  Edit("<End>ab<BS>c<Enter>de<Pause><Alt-U><Pause><Alt-Backspace><Pause><Alt-R><Pause><Alt-R><Alt-R><Pause><Esc>");
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_EQ(TextRow(waits[0], 2), Padded("Line 1ac"));
  EXPECT_EQ(TextRow(waits[0], 3), Padded("deLine 2"));
  // The second run undone: the cursor where it began, on line 2.
  EXPECT_EQ(TextRow(waits[1], 3), Padded("Line 2"));
  EXPECT_EQ(Cursor(waits[1]), std::make_pair(1, 3));
  EXPECT_EQ(X(waits[1]), "1  ");
  EXPECT_EQ(Y(waits[1]), "2  ");
  // The first: line 1 as it was, the cursor at its end.
  EXPECT_EQ(TextRow(waits[2], 2), Padded("Line 1"));
  EXPECT_EQ(Cursor(waits[2]), std::make_pair(7, 2));
  // Redone: the cursor where the run ended.
  EXPECT_EQ(TextRow(waits[3], 2), Padded("Line 1ac"));
  EXPECT_EQ(Cursor(waits[3]), std::make_pair(9, 2));
  EXPECT_EQ(TextRow(waits[4], 3), Padded("deLine 2"));
  EXPECT_EQ(console.Beeps(), 1);  // nothing more to redo
  EXPECT_EQ(Line(2), "deLine 2");
}

TEST_F(TextEditorTest, EachLineInsertionDeletionAndColourIsAStep) {
  Lines(10);
  Doc().text.Line(5).color = ColorPair{3, 1};
  Edit("<Down><Down><Down><Down><Alt-I><Alt-D><Alt-D><Ctrl-Right><Ctrl-PgUp><Pause>"
       "<Alt-U><Alt-U><Pause><Alt-U><Pause><Alt-U><Alt-U><Pause><Esc>");
  // Inserted, then two deleted: line 6 on line 5, with its colours stepped.
  EXPECT_EQ(TextRow(waits[0], 6), Padded("Line 6"));
  EXPECT_EQ(waits[0].At(5, 6).attr, 0x18);
  // The two colour steps undone.
  EXPECT_EQ(waits[1].At(5, 6).attr, 0x07);
  EXPECT_EQ(TextRow(waits[1], 6), Padded("Line 6"));
  // The second Alt-D: line 5 back, in its colours.
  EXPECT_EQ(TextRow(waits[2], 6), Padded("Line 5"));
  EXPECT_EQ(waits[2].At(5, 6).attr, 0x13);
  EXPECT_EQ(Y(waits[2]), "5  ");
  // The first Alt-D and the insertion: the ten lines as they were.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(TextRow(waits[3], i + 1), Padded("Line " + std::to_string(i))) << i;
  EXPECT_EQ(TextRow(waits[3], 12), Padded(""));
  EXPECT_EQ(Line(11), "");
  EXPECT_EQ(Doc().text.Line(5).color, (ColorPair{3, 1}));
}

TEST_F(TextEditorTest, AHighlightChosenIsAStepAndTheMenusAtOnce) {
  Doc().header.highlightForeground = 0;
  Doc().header.highlightBackground = 7;
  Edit("<Alt-H><Right><Enter><Pause><Alt-U><Pause><Esc>");
  EXPECT_EQ(waits[0].At(70, 1).attr, 0x71);
  EXPECT_EQ(waits[1].At(70, 1).attr, 0x70);  // "HighLight" in the pair undone to
  EXPECT_EQ(Doc().header.highlightForeground, 0);
}

TEST_F(TextEditorTest, UndoInTheEditorTakesBackAChangeOfTheListAndTheListIsDrawnAgain) {
  Commands(3);
  Doc().Command(3).security = 100;
  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", {}));
  dir.File("LIMITS.CTL", "10\r\n100\r\n");
  auto read = ReadBbsConfiguration(dos, "", dir.Path());
  ASSERT_EQ(read.failure, BbsReadOutcome::Failure::None) << read.message;
  session.bbs.securityLevels = read.config.securityLevels;
  RunList("<End><Up><Del>y<Esc>");  // command 3 erased in the list
  Edit("<Pause><Alt-U><Pause><Esc>");
  EXPECT_EQ(Margin(waits[0], 4), " 3A│");
  EXPECT_EQ(Margin(waits[1], 4), " 3B│");  // its security is back
  EXPECT_EQ(Doc().commandCount, 3);
  EXPECT_EQ(List().listCursor, 3);
  // The list under the editor shows it again.
  EXPECT_EQ(TextOf(screen, 10, 4, 5), "MENU3");
  EXPECT_EQ(AttrAt(10, 4), 0x16);
}

}  // namespace
}  // namespace kestrel
