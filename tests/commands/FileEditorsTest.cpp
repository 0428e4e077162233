/*
 * Drives F5 and F6 in the command list with scripted keys and checks which program ran, in which
 * directory and on which file. Both editor settings point at one recording fake and differ only in
 * their switch, so -ansi or -ascii in the record tells which setting a key used. A test puts its
 * command first in the list with OnCommand, runs the list until Escape, then looks at the record,
 * the open windows and the screen.
 */
#include "commands/FileEditors.h"

#include "support/FakeEditor.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FakeEditor;
using test::FixtureCommand;
using test::TextOf;

class FileEditorsTest : public test::SessionFixture {
 protected:
  FakeEditor editor{dir};
  std::string qbbs = dir.Dir("QBBS");
  std::string text = dir.Dir("QBBS/TEXT");

  FileEditorsTest() {
    session.setup.quickBbsDirectory = qbbs + "/";
    session.bbs.textDirectory = text;
    session.setup.ansiEditor = editor.Command() + " -ansi";
    session.setup.asciiEditor = editor.Command() + " -ascii";
  }

  // The list on one command of `type` with `data`, and a second one.
  void OnCommand(CommandType type, const std::string& data) {
    // The second command puts the add row two Downs below the command under test. The list is
    // drawn last because it must show the replaced command, and that screen is what a test
    // compares with afterwards.
    Commands(2);
    Doc().Command(1) = FixtureCommand(type, data, 'A');
    ShowList(true);
  }
};

// The extension follows from the key and the command type, not from the data: WELCOME.TXT under F5
// opens WELCOME.ASC.
TEST_F(FileEditorsTest, EachKeyRunsItsEditorOnTheCommandsFileInItsDirectory) {
  const struct {
    const char* what;
    CommandType type;
    std::string data;
    const char* keys;
    std::string directory;  // under the test's directory
    std::vector<std::string> arguments;
  } cases[] = {
      {"F6, a display file", 5, "WELCOME", "<F6>", "QBBS/TEXT", {"-ansi", "WELCOME.ANS"}},
      {"F5, a display file", 5, "WELCOME.TXT", "<F5>", "QBBS/TEXT", {"-ascii", "WELCOME.ASC"}},
      {"F6, a hot-key display", 40, "MAINSCR", "<F6>", "QBBS/TEXT", {"-ansi", "MAINSCR.ANS"}},
      {"F5, a questionnaire", 12, "NEWUSER", "<F5>", "QBBS", {"-ascii", "NEWUSER.Q-A"}},
      {"F5, a file area that is missing: made with its parents", 31, "FILES\\NEW\\", "<F5>", "QBBS/FILES/NEW",
       {"-ascii", "FILES.BBS"}},
      {"F5, a file area that is there (made by the case before)", 33, "FILES\\NEW", "<F5>", "QBBS/FILES/NEW", {"-ascii", "FILES.BBS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last two cases expect the same directory and arguments, so a record left by the first of
    // them would let the second pass without a run.
    editor.Forget();
    OnCommand(c.type, c.data);
    const auto before = Snapshot();
    RunList(std::string(c.keys) + "<Enter><Esc>");
    EXPECT_EQ(editor.Record(), FakeEditor::Expected(dir.Path(c.directory), c.arguments));
    EXPECT_EQ(dos.CurrentDirectory(), dir.Path(c.directory));  // it stays current
    EXPECT_EQ(windows.Depth(), 0u);
    EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
    // The list is as it was, up to the status line that Escape took away.
    for (int row = 1; row <= 24; ++row)
      EXPECT_EQ(screen.Save(Rect{1, row, 80, row}), std::vector<Cell>(before.begin() + (row - 1) * 80,
                                                                          before.begin() + row * 80))
          << "row " << row;
  }
}

TEST_F(FileEditorsTest, TheBoxOffersTheNameAsTheDirectorySpellsIt) {
  dir.File("QBBS/FILES/NEW/files.bbs");
  OnCommand(31, "files\\new");
  Type("<F5><Pause><Enter><Esc>");
  EditCommandList(session);
  // 17 is the length of " -ascii files.bbs": 8 for the switch with its spaces and 9 for the name.
  // Whatever the box shows after that is not compared.
  EXPECT_EQ(TextOf(AtWait(), 12, 12, 58).substr(0, editor.Command().size() + 17),
            editor.Command() + " -ascii files.bbs");
  EXPECT_EQ(editor.Record(), FakeEditor::Expected(dir.Path("QBBS/FILES/NEW"), {"-ascii", "files.bbs"}));
}

TEST_F(FileEditorsTest, AnEditorThatIsNotSetUpIsNamed) {
  const struct {
    const char* key;
    std::string SetupConfig::*editor;
    const char* message;
  } cases[] = {{"<F6>", &SetupConfig::ansiEditor, "No ANSI editor is set up (Setup)"},
               {"<F5>", &SetupConfig::asciiEditor, "No ASCII editor is set up (Setup)"}};
  for (const auto& c : cases) {
    session.setup.*c.editor = "";
    OnCommand(5, "WELCOME");
    waits.clear();
    // Enter accepts the box first, and the message comes after it; x answers the message and
    // Escape leaves the list.
    RunList(std::string(c.key) + "<Enter><Pause>x<Esc>");
    EXPECT_EQ(MessageAtWait(), std::string(c.message) + " Press any key");
    EXPECT_FALSE(editor.Ran());
  }
}

TEST_F(FileEditorsTest, KeysThatDoNotApplyDoNothing) {
  const struct {
    const char* what;
    CommandType type;
    const char* keys;
  } cases[] = {
      {"F6 on a file area", 31, "<F6>"},
      {"F6 on a questionnaire", 12, "<F6>"},
      {"F5 on a message area", 23, "<F5>"},
      {"F5 on a menu", 1, "<F5>"},
      {"F5 and F6 on the add row", 5, "<Down><Down><F5><F6>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnCommand(c.type, "WELCOME");
    const std::string before = dos.CurrentDirectory();
    RunList(std::string(c.keys) + "<Pause><Esc>");
    EXPECT_FALSE(editor.Ran());
    EXPECT_EQ(windows.Depth(), 0u);
    EXPECT_EQ(dos.CurrentDirectory(), before);
  }
}

TEST_F(FileEditorsTest, AFileAreaThatCannotBeMadeRunsNothingAndSaysWhy) {
  dir.File("QBBS/FILES", "a file in the way");
  OnCommand(31, "FILES\\NEW");
  // There is no Enter here: the message comes straight after F5, before a command line could be
  // accepted.
  RunList("<F5><Pause>x<Esc>");
  EXPECT_TRUE(ShownAtWait("FILES"));
  EXPECT_FALSE(editor.Ran());
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
