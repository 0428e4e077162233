/*
 * Drives the modal boxes with scripted keys and clicks and checks three things: the answer
 * returned, the cells drawn while the box waited, and the screen left behind. A script is queued
 * with Type before the call, because the box reads it to the end of its dialogue before returning.
 * AtWait() gives the screen as it stood at a <Pause>, while screen and Snapshot() show it after
 * the call. The string, cursor and colour helpers are tested apart, without the fixture.
 */
#include "ui/Dialogs.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using DialogsTest = test::ScreenFixture;
using test::TextOf;

TEST_F(DialogsTest, QuestionBoxSpansThePromptAndWaitsForAnAcceptedKey) {
  FillPattern();
  const auto before = Snapshot();
  const std::string prompt = "Insert Command (Y/N) ???";  // 24 characters
  Type("x<F1><Enter>Y");
  // Keys outside the accepted list are passed over, so x, F1 and Enter go by and Y answers, in the
  // case it was typed.
  EXPECT_EQ(QuestionBox(ui, 7, 15, prompt, "YyNn\x1B"), 'Y');
  Type("<Pause>x<F1>y");
  EXPECT_EQ(QuestionBox(ui, 7, 15, prompt, "YyNn\x1B"), 'y');
  const TextScreen& shown = AtWait();
  // The width is the prompt plus a blank and a frame character on either side: 24 + 4 = 28, so the
  // box covers columns 7 to 34.
  EXPECT_EQ(TextOf(shown, 7, 15, 28), "╒══════════════════════════╕");
  EXPECT_EQ(TextOf(shown, 7, 16, 28), "│ " + prompt + " │");
  EXPECT_EQ(TextOf(shown, 7, 17, 28), "╘══════════════════════════╛");
  EXPECT_EQ(TextOf(shown, 35, 16, 1), TextOf(screen, 35, 16, 1));  // column 35 is not the box's
  EXPECT_EQ(shown.At(8, 16).attr, 0x1E);
  EXPECT_EQ(shown.At(7, 15).attr, 0x1E);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DialogsTest, QuestionBoxEscapeOnlyWhereListedAndTheDoubleFrameVariant) {
  // The first list lacks Escape, so that key is skipped and n answers; the second holds it, and
  // Escape itself comes back.
  Type("<Esc>n");
  EXPECT_EQ(QuestionBox(ui, 10, 5, "Sure (Y/N)", "YyNn"), 'n');
  Type("<Pause><Esc>");
  EXPECT_EQ(QuestionBox(ui, 34, 11, "Upcase Sensitive (N/y)", "YyNn\x1B\r", FrameStyle::Double), '\x1B');
  EXPECT_EQ(TextOf(AtWait(), 34, 11, 1), "╔");
}

TEST_F(DialogsTest, AClickOnAShownAnswerAnswersWithIt) {
  // The prompt starts at column col + 2 of row row + 1.
  struct Case {
    const char* prompt;
    const char* accepted;
    const char* script;
    char answer;
  };
  // With the box at 23,12 the prompt starts at column 25 of row 13. In "Insert Command (Y/N)" the
  // Y has offset 16, hence column 41, and the N column 43. In NAY.MNU the letters at 35 and 36
  // belong to the name, so only the Y at 44 answers.
  const Case cases[] = {
      {"Insert Command (Y/N)", "YyNn\x1B", "<Click 41,13>", 'Y'},
      {"Insert Command (Y/N)", "YyNn\x1B", "<Click 43,13>", 'N'},
      {"Upcase Sensitive (N/y)", "YyNn\x1B\r", "<DoubleClick 45,13>", 'y'},
      {"Creat Sub directory (Y/N) ?", "YyNn", "<Click 48,13>", 'N'},
      // Beside the letters, on the frame, in the name before the answers,
      // other buttons: nothing, until a key answers.
      {"Insert Command (Y/N)", "YyNn\x1B", "<Click 42,13><Click 40,13><Click 41,12><Click 41,14><RightClick 41,13>"
       "<WheelDown 41,13>n", 'n'},
      {"Save menu NAY.MNU (Y/N)", "YyNn\x1B", "<Click 35,13><Click 36,13><Click 44,13>", 'Y'},
  };
  for (const auto& c : cases) {
    Type(c.script);
    EXPECT_EQ(QuestionBox(ui, 23, 12, c.prompt, c.accepted), c.answer) << c.prompt << " " << c.script;
    console.FlushKeys();  // the click's release, and the rest of a double click
  }
  // The offset counts from 0 within the prompt, so 6 is the Y after the bracket.
  EXPECT_EQ(ShownAnswerAt("Sure (Y/N)", "YyNn", 6), 'Y');
  EXPECT_EQ(ShownAnswerAt("Sure (Y/N)", "yn", 6), std::nullopt);  // a letter the question does not take
  EXPECT_EQ(ShownAnswerAt("No answers", "YyNn", 0), std::nullopt);
}

TEST_F(DialogsTest, EntryBoxEditsInATitledBox) {
  Type("<Pause>m<Enter>");
  EntryBoxOptions o{10, 9, 25, "Save Name", "NONAME.MNU", true, true, true};
  // The first key typed replaces the initial text, and the m comes back in upper case.
  EXPECT_EQ(EntryBox(ui, o), "M");
  const TextScreen& shown = AtWait();
  EXPECT_EQ(TextOf(shown, 10, 9, 29), "╔════════ Save Name ════════╗");
  EXPECT_EQ(TextOf(shown, 10, 10, 29), "║ NONAME.MNU                ║");
  EXPECT_EQ(shown.At(12, 10).attr, 0x1F);
  EXPECT_EQ(shown.At(11, 10).attr, 0x1E);
  EXPECT_EQ(shown.CursorColumn(), 12);  // on the first character
  EXPECT_EQ(windows.Depth(), 0u);

  // Moving the cursor first keeps the initial text, so the typing is appended to it.
  Type("<End>.BAK<Enter>");
  EXPECT_EQ(EntryBox(ui, o), "NONAME.MNU.BAK");
  Type("  MAIN  <Enter>");
  EXPECT_EQ(EntryBox(ui, o), "MAIN");
  Type("abc<Esc>");
  // Escape has a result of its own, which keeps a cancelled entry apart from an empty one.
  EXPECT_TRUE(IsEscape(EntryBox(ui, o)));
  Type("<Enter>");
  o.initial = "";
  EXPECT_EQ(EntryBox(ui, o), "");  // an empty answer is an answer
}

TEST_F(DialogsTest, EntryBoxScrollsALongTextAndCanStayOpen) {
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  Type("<End><Pause><Enter>");
  EntryBoxOptions o{15, 15, 25, " Copy File Name ", forty, false};
  EXPECT_EQ(EntryBox(ui, o), forty);
  // At the end of 40 characters the field of 25 shows the last 24 and a blank for the cursor; once
  // Enter is pressed it shows the start again.
  EXPECT_EQ(TextOf(waits.front(), 17, 16, 25), forty.substr(16) + " ");
  EXPECT_EQ(windows.Depth(), 1u);  // the caller removes it
  EXPECT_EQ(TextOf(screen, 17, 16, 25), forty.substr(0, 25));
  windows.Close();
}

// The name is cut at the first dot after the last separator, so A.B.C loses both parts while dots
// in directories stay.
TEST(StringHelpers, ForceExtension) {
  const struct {
    const char* name;
    const char* result;
  } cases[] = {
      {"MAIN", "MAIN.MNU"},
      {"MAIN.BAK", "MAIN.MNU"},
      {"main.xyz", "main.MNU"},
      {"A.B.C", "A.MNU"},
      {"C:\\MENUS.OLD\\MAIN", "C:\\MENUS.OLD\\MAIN.MNU"},
      {"../menus/main", "../menus/main.MNU"},
      {"C:MAIN.OLD", "C:MAIN.MNU"},
      {"", ".MNU"},
  };
  for (const auto& c : cases) EXPECT_EQ(ForceExtension(c.name, "MNU"), c.result) << c.name;
  EXPECT_EQ(ForceExtension("menu.txt", "CBT"), "menu.CBT");
}

// Only ASCII letters are raised, and the result stops at 255 characters. Positions count from 1,
// with 0 for not found; an empty pattern is found at 1 even in an empty text.
TEST(StringHelpers, UpperCaseAndFindSubstring) {
  EXPECT_EQ(UpperCase("main.mnu \x82t\xE9"), "MAIN.MNU \x82T\xE9");
  EXPECT_EQ(UpperCase(std::string(300, 'a')).size(), 255u);
  const struct {
    const char* pattern;
    const char* text;
    bool caseSensitive;
    int position;
  } cases[] = {
      {"MAIN", "go to main", false, 7}, {"MAIN", "go to main", true, 0}, {"MAIN", "MAINMAIN", true, 1},
      {"", "anything", true, 1},        {"", "", false, 1},              {"x", "", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindSubstring(c.pattern, c.text, c.caseSensitive), c.position) << c.pattern << " in " << c.text;
  // Both are cut to 80 characters.
  EXPECT_EQ(FindSubstring("X", std::string(80, '-') + "X", true), 0);
}

TEST(StringHelpers, CursorShapesAndColours) {
  TextScreen s;
  SetCursorShape(s, 32, 0, 0);
  EXPECT_EQ(s.GetCursorShape(), CursorShape::Hidden);
  SetCursorShape(s, 0, 6, 7);
  EXPECT_EQ(s.GetCursorShape(), CursorShape::Underline);
  SetColours(s, 15, 0);
  EXPECT_EQ(s.TextAttr(), 0x0F);
  // 20 is 16 + 4, blink and red; 9 keeps its low three bits, 1, for blue: 0x80 + 0x10 + 0x04 =
  // 0x94.
  SetColours(s, 20, 9);  // beyond the ranges: blinking red on blue
  EXPECT_EQ(s.TextAttr(), 0x94);
}

}  // namespace
}  // namespace kestrel
