/*
 * Drives the command-line box through the dispatch table against a fake editor that records how it
 * was run. A test queues its keys with Type before calling Dispatch, which returns only when the
 * box, any message and the editor are done; each <Pause> leaves a copy of the screen in waits to
 * look at afterwards. So what was offered is read from waits, and what ran from the editor's
 * record. Both outlive a Dispatch, so old entries must be cleared where a later check could
 * mistake them for new ones.
 */
#include "session/CommandBox.h"

#include "app/App.h"
#include "app/MainMenu.h"
#include "support/FakeEditor.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FakeEditor;
using test::FixtureCommand;
using test::TextOf;

class CommandBoxTest : public test::SessionFixture {
 protected:
  FakeEditor editor{dir};
  std::string text = dir.Dir("TEXT");

  // Both settings start the same fake editor; only the extra -a in the record tells that the ASCII
  // one was chosen.
  CommandBoxTest() {
    session.bbs.textDirectory = text;
    session.setup.ansiEditor = editor.Command();
    session.setup.asciiEditor = editor.Command() + " -a";
  }

  // A menu whose first type-40 command (the second one) has `related` as
  // its data; none when it is empty.
  void MenuWithRelatedText(const std::string& related) {
    Commands(3);
    if (related.empty()) return;
    // Command 1 stays as Commands made it and command 3 is a second type-40 entry, so a search
    // that took the last match would offer OTHER.
    Doc().Command(2) = FixtureCommand(40, related, 'W');
    Doc().Command(3) = FixtureCommand(40, "OTHER", 'O');
  }
  void Dispatch(int code) { DispatchTable().at(code)(session); }
  // The command line in the box at the last wait (its 58 visible cells).
  std::string Offered() const { return TextOf(AtWait(), 12, 12, 58); }
  // Pads to the 58 visible cells. The line may have 58 characters at most: beyond that the
  // unsigned subtraction wraps and std::string throws, so longer lines are cut with substr first.
  static std::string Cells(const std::string& line) { return line + std::string(58 - line.size(), ' '); }
};

TEST_F(CommandBoxTest, RelatedAnsiFileOfTheFirstType40CommandInTheTextDirectory) {
  MenuWithRelatedText("MAIN");
  const auto before = Snapshot();
  Type("<Pause><Enter>");
  Dispatch(code::kEditAnsiFile);

  const TextScreen& box = AtWait();
  EXPECT_EQ(TextOf(box, 10, 11, 3), "╔══");
  EXPECT_EQ(TextOf(box, 68, 11, 3), "══╗");
  EXPECT_EQ(TextOf(box, 10, 13, 1), "╚");
  EXPECT_EQ(TextOf(box, 70, 13, 1), "╝");
  EXPECT_EQ(box.At(10, 11).attr, 0x1E);
  EXPECT_EQ(box.At(11, 12).attr, 0x1E);
  // The editor command as stored (lower case and all), a blank, the name.
  EXPECT_EQ(Offered(), Cells(editor.Command() + " MAIN.ANS"));
  EXPECT_EQ(box.At(12, 12).attr, 0x1F);
  EXPECT_EQ(box.At(69, 12).attr, 0x1F);
  EXPECT_EQ(box.CursorColumn(), 12);
  EXPECT_EQ(box.CursorRow(), 12);
  EXPECT_EQ(box.GetCursorShape(), CursorShape::Normal);
  EXPECT_EQ(TextOf(box, 1, 1, 7), "┌ Type ");  // the screen stays in view around it

  EXPECT_EQ(editor.Record(), FakeEditor::Expected(text, {"MAIN.ANS"}));
  EXPECT_EQ(session.dos.CurrentDirectory(), text);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(CommandBoxTest, WhatEachEditorCommandOffersAndRuns) {
  // Longer than 58 characters by itself, so the file name lies beyond the visible part of the box.
  const std::string longOptions = " --first-long-option=aaaaaaaaaaaa --second-long-option=bbbbbbbbbbbb";
  const struct {
    const char* what;
    int code;
    std::string related;
    std::string existing;  // a file in the text directory
    std::string ansiEditor;
    std::string offeredTail;  // after the editor command
    std::vector<std::string> arguments;
  } cases[] = {
      {"ASCII file", code::kEditAsciiFile, "MAIN", "", "", " MAIN.ASC", {"-a", "MAIN.ASC"}},
      {"no type-40 command, ANSI", code::kEditAnsiFile, "", "", "", " .ANS", {".ANS"}},
      {"no type-40 command, ASCII", code::kEditAsciiFile, "", "", "", " .ASC", {"-a", ".ASC"}},
      {"no text name: the ASCII editor alone", code::kNoTextName, "MAIN", "", "", "", {"-a"}},
      {"the file as the text directory spells it", code::kEditAnsiFile, "main", "Main.ans", "", " Main.ans",
       {"Main.ans"}},
      {"a name from the menu runs nothing", code::kEditAnsiFile, "$(touch PWNED);`touch PWNED`", "", "",
       " $(touch PWNED);`touch PWNED`.ANS", {"$(touch PWNED);`touch PWNED`.ANS"}},
      {"a name from the menu that looks like an option is a path", code::kEditAnsiFile, "+!touch PWNED", "", "",
       " ./+!touch PWNED.ANS", {"./+!touch PWNED.ANS"}},
      {"a name from the menu that looks like an option is a path", code::kEditAnsiFile, "-rf", "", "", " ./-rf.ANS",
       {"./-rf.ANS"}},
      {"a line longer than the box is not cut", code::kEditAnsiFile, "MAIN", "", longOptions, " MAIN.ANS",
       {"--first-long-option=aaaaaaaaaaaa", "--second-long-option=bbbbbbbbbbbb", "MAIN.ANS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.Forget();
    waits.clear();
    MenuWithRelatedText(c.related);
    if (!c.existing.empty()) dir.File("TEXT/" + c.existing);
    session.setup.ansiEditor = editor.Command() + c.ansiEditor;
    Type("<Pause><Enter>");
    Dispatch(c.code);
    const std::string command = c.code == code::kEditAnsiFile ? session.setup.ansiEditor : session.setup.asciiEditor;
    // Only the visible cells can be compared here; the record below proves that the hidden rest of
    // a long line still reached the editor.
    EXPECT_EQ(Offered(), Cells((command + c.offeredTail).substr(0, 58)));
    EXPECT_EQ(editor.Record(), FakeEditor::Expected(text, c.arguments));
    // Left in place, Main.ans would make the empty-directory check after the loop fail.
    if (!c.existing.empty()) std::filesystem::remove(dir.Path("TEXT/" + c.existing));
  }
  // The editor runs in TEXT, so a touch carried out by a shell would leave PWNED there; the parent
  // directory is looked at as well.
  EXPECT_EQ(dir.Names("TEXT"), std::vector<std::string>{});
  EXPECT_FALSE(dir.Has("PWNED"));
}

TEST_F(CommandBoxTest, EscapeRunsNothing) {
  MenuWithRelatedText("MAIN");
  const auto before = Snapshot();
  // The line is edited before Esc, so leaving must drop a changed line too.
  Type("<End> -x<Esc>");
  Dispatch(code::kEditAnsiFile);
  EXPECT_FALSE(editor.Ran());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
}

TEST_F(CommandBoxTest, TheLineKeepsTheCaseAsTypedAndAChangedLineIsTheOperators) {
  MenuWithRelatedText("MAIN");
  // Typed after the name, the line is the operator's own command line.
  Type("<End> -v \"A B\"<Enter>");
  Dispatch(code::kEditAnsiFile);
  EXPECT_EQ(editor.Record(), FakeEditor::Expected(text, {"MAIN.ANS", "-v", "A B"}));

  // Changed before the name, the name still goes as it is.
  editor.Forget();
  MenuWithRelatedText("MY MENU");
  // From the end, the two word jumps stop at MENU.ANS and then at MY, and Left steps onto the
  // blank before it. Inserting there turns "MY MENU.ANS" into "-q MY MENU.ANS", and the name with
  // its blank still arrives as one argument.
  Type("<End><Ctrl-Left><Ctrl-Left><Left><Ins> -q<Enter>");
  Dispatch(code::kEditAnsiFile);
  EXPECT_EQ(editor.Record(), FakeEditor::Expected(text, {"-q", "MY MENU.ANS"}));
}

TEST_F(CommandBoxTest, AnEditorThatIsNotSetUpIsNamedInsteadOfRunningTheFile) {
  MenuWithRelatedText("MAIN");
  const struct {
    int code;
    std::string SetupConfig::*editor;
    const char* offered;
    const char* message;
  } cases[] = {{code::kEditAnsiFile, &SetupConfig::ansiEditor, " MAIN.ANS ", "No ANSI editor is set up (Setup)"},
               {code::kEditAsciiFile, &SetupConfig::asciiEditor, " MAIN.ASC ", "No ASCII editor is set up (Setup)"},
               {code::kNoTextName, &SetupConfig::asciiEditor, "          ", "No ASCII editor is set up (Setup)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string before = session.setup.*c.editor;
    for (const char* empty : {"", "   "}) {
      session.setup.*c.editor = empty;
      waits.clear();
      // The first pair answers the box, the second the error message that follows, hence two
      // waits.
      Type("<Pause><Enter><Pause>x");
      Dispatch(c.code);
      ASSERT_EQ(waits.size(), 2u);
      const std::string offered = std::string(empty) + c.offered;  // the box as ever
      EXPECT_EQ(TextOf(waits[0], 12, 12, static_cast<int>(offered.size())), offered);
      EXPECT_TRUE(ShownAtWait(" Error "));
      EXPECT_EQ(MessageAtWait(), std::string(c.message) + " Press any key");
      EXPECT_FALSE(editor.Ran());
      EXPECT_EQ(windows.Depth(), 0u);
    }
    // A command typed into the box runs all the same.
    Type("<Home>" + editor.Command() + "<Enter>");
    // The setting still holds the three blanks of the inner loop's last pass, so it is the typed
    // command that runs.
    Dispatch(c.code);
    EXPECT_TRUE(editor.Ran());
    editor.Forget();
    session.setup.*c.editor = before;
  }
}

TEST_F(CommandBoxTest, FailuresAreToldAndNothingRuns) {
  MenuWithRelatedText("MAIN");
  // No Enter is queued: the directory failure is told before a box asks for input.
  session.bbs.textDirectory = dir.Path("NOSUCH");
  Type("<Pause>x");
  Dispatch(code::kEditAsciiFile);
  EXPECT_TRUE(ShownAtWait("The text directory cannot be entered"));

  session.bbs.textDirectory = text;
  // The directory is valid again, so the box does open and Enter accepts it; the failure then
  // comes from starting the shell.
  session.shell = Shell(std::string("/nonexistent/sh"));
  waits.clear();
  Type("<Enter><Pause>x");
  Dispatch(code::kEditAsciiFile);
  EXPECT_TRUE(ShownAtWait("cannot start /nonexistent/sh"));
  EXPECT_FALSE(editor.Ran());
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
