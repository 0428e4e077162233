// Undo and redo through the whole program: every way the document is
// edited, from the command list, the main menu's commands and the text
// editor, is one step that Alt-U takes back and Alt-R does again, byte for
// byte as the menu file would be written.
#include <csignal>

#include "app/App.h"
#include "menu/MenuFile.h"
#include "support/AppFixture.h"
#include "text/TextFiles.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::FixtureMenu;
using test::TextOf;

class EditHistoryTest : public test::AppFixture {
 protected:
  void SetUp() override {
    dir.File("TOP.MNU", FixtureMenu({FixtureCommand(1, "MAIN", 'M', "Main menu", 10),
                                     FixtureCommand(1, "FILES", 'F', "Files", 20),
                                     FixtureCommand(9, "", 'G', "Goodbye", 30),
                                     FixtureCommand(0, "", ' ', "Last line", 0)}));
    dir.File("NEW.TXT", "new one\r\nnew two\r\n");
    TextBuffer colours;
    colours.Line(1) = TextLine{"coloured", ColorPair{12, 1}};
    dir.File("NEW.CBT", EncodeColorFile(colours));
  }

  // A program started afresh on TOP.MNU, in its command list.
  void Start() {
    while (windows.Depth() > 0) windows.Close();
    app = std::make_unique<App>(ui, dos);
    StartUp("x");
    waits.clear();
  }
  // The main loop on `keys`, which end in the command list.
  void Drive(std::string_view keys) {
    Type(keys);
    EXPECT_THROW(app->MainLoop(), KeyScriptExhausted) << keys;
  }
  // The document as its menu file would be written now.
  std::string Bytes() {
    MenuDocument copy = State().doc;
    JoinDisplayText(copy);
    return EncodeMenu(copy);
  }
  std::string BottomLine() const { return TextOf(AtWait(), 1, 25, 80); }
};

TEST_F(EditHistoryTest, EveryKindOfChangeIsUndoneAndRedoneByteForByte) {
  const struct {
    const char* keys;  // from the command list on command 1, back to it
    const char* step;  // what the bottom line names after Alt-U
  } cases[] = {
      // The command list's own keys.
      {"<Del>y", "erase command 1"},
      {"<Ins>y<Esc><Esc>", "insert command 1"},
      {"<Enter><Enter>CHANGED<Enter>x<Enter><Pause>99<Enter><Pause><Enter>", "change command 1"},
      {"<End><Enter><Pause><Esc>mr<Pause><Esc><Pause>12<Enter><Pause>r<Enter><Pause>10<Enter><Pause><Enter>",
       "add command 4"},
      {"<Alt-Down>", "move command 1"},
      {"<Shift-Down><Ctrl-Down>", "move 2 commands"},
      {"<Shift-Down><Alt-K>", "cut 2 commands"},
      {"<Alt-C><Alt-V>", "paste 1 command"},
      // The main menu's commands: the whole walk is one step.
      {"<Esc>cdMAIN<Enter>TOP<Enter><Enter>y<Esc><Esc>", "data replace"},
      {"<Esc>cfX<Enter>yyn<Esc><Esc>", "flags replace"},
      {"<Esc>cs<Pause>7<Enter>y<Esc><Esc><Esc>", "security replace"},
      {"<Esc>plNew prompt<Enter><Esc><Esc>", "prompt line"},
      {"<Esc>pc<Right><Enter><Esc><Esc>", "prompt colours"},
      {"<Esc>titNEW.TXT<Enter><Esc><Esc><Esc>", "import text"},
      {"<Esc>tic<Enter><Esc><Esc><Esc>", "import colours"},
      {"<Esc>tcy<Esc><Esc>", "clear text"},
      // The text editor.
      {"<Esc>ttabc<Esc><Esc><Esc>", "typing on line 1"},
      {"<Esc>tt<Alt-I><Esc><Esc><Esc>", "insert line 1"},
      {"<Esc>tt<Down><Alt-D><Esc><Esc><Esc>", "delete line 2"},
      {"<Esc>tt<Ctrl-Right><Esc><Esc><Esc>", "colour of line 1"},
      {"<Esc>tt<Alt-C><Down><Enter><Esc><Esc><Esc>", "colour of line 1"},
      {"<Esc>tt<Alt-H><Right><Enter><Esc><Esc><Esc>", "highlight colour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Start();
    const std::string read = Bytes();
    Drive(c.keys);
    const std::string edited = Bytes();
    EXPECT_NE(edited, read);
    EXPECT_FALSE(State().doc.saved);

    Drive("<Alt-U><Pause>");
    EXPECT_EQ(Bytes(), read);
    EXPECT_TRUE(State().doc.saved);  // back to the state read: Quit would ask nothing
    EXPECT_NE(BottomLine().find(std::string(" undone: ") + c.step + " "), std::string::npos) << BottomLine();

    Drive("<Alt-R><Pause>");
    EXPECT_EQ(Bytes(), edited);
    EXPECT_FALSE(State().doc.saved);
    EXPECT_NE(BottomLine().find(std::string("redone: ") + c.step), std::string::npos) << BottomLine();
  }
}

TEST_F(EditHistoryTest, EachCommandAndEachKeyIsAStepOfItsOwn) {
  Start();
  const std::string read = Bytes();
  Drive("<Esc>cfX<Enter>y<Esc><Esc><Esc>");  // a flags replace of command 1
  const std::string replaced = Bytes();
  Drive("<Down><Del>y");  // the walk left the cursor on command 2: command 3 erased
  EXPECT_EQ(State().doc.commandCount, 2);
  Drive("<Alt-U><Pause>");
  EXPECT_EQ(Bytes(), replaced);
  EXPECT_EQ(State().list.listCursor, 3);  // where the erased command was
  Drive("<Alt-Backspace><Pause>");          // the other way to undo
  EXPECT_EQ(Bytes(), read);
  EXPECT_EQ(State().list.listCursor, 1);  // where the cursor stood before the walk
  Drive("<Alt-U><Pause>");
  EXPECT_NE(BottomLine().find(" nothing to undo "), std::string::npos) << BottomLine();
  Drive("<Alt-R><Alt-R><Alt-R><Pause>");
  EXPECT_EQ(State().doc.commandCount, 2);
  EXPECT_NE(BottomLine().find(" nothing to redo "), std::string::npos) << BottomLine();
  // A new change forgets what was undone.
  Drive("<Alt-U><Home><Alt-Down><Alt-R><Pause>");
  EXPECT_NE(BottomLine().find(" nothing to redo "), std::string::npos) << BottomLine();
}

TEST_F(EditHistoryTest, UndoingToTheStateReadLetsQuitAskNothing) {
  // Erased and brought back: Quit ends at once (the script would run out at a
  // question).
  EXPECT_EQ(Run("x<Del>y<Alt-U><Esc>fq"), 0);
  // Undone past a save: unsaved again, and the save question comes.
  dir.File("TOP.MNU", FixtureMenu({FixtureCommand(1, "MAIN", 'M', "Main menu", 10)}));
  app = std::make_unique<App>(ui, dos);
  waits.clear();
  EXPECT_EQ(Run("x<Del>y<Esc>fs<Esc><Esc><Alt-U><Esc>fq<Pause>n"), 0);
  EXPECT_TRUE(test::Shows(AtWait(), "Save menu TOP.MNU (Y/N)"));
}

TEST_F(EditHistoryTest, AHangUpWritesTheStateUndoneTo) {
  console.EndAtScriptEnd(SIGHUP);
  // Commands 1 and 2 erased, the second erase undone; then the line drops.
  EXPECT_EQ(Run("x<Del>y<Del>y<Alt-U>"), 128 + SIGHUP);
  MenuDocument copy;
  EXPECT_TRUE(DecodeMenu(dir.Read("TOP.MNU.save"), copy).empty());
  SplitDisplayText(copy);
  EXPECT_EQ(copy.commandCount, 2);
  EXPECT_EQ(copy.Command(1).data, "FILES");
  EXPECT_EQ(copy.Command(2).type, 9);
}

TEST_F(EditHistoryTest, UndoNeverChangesTheFileASaveIsHeldTo) {
  Start();
  Drive("<Del>y<Esc>fs<Esc><Esc>");  // erased and saved
  const std::string saved = dir.Read("TOP.MNU");
  const auto onDisk = State().doc.onDisk;
  Drive("<Alt-U><Pause>");
  EXPECT_FALSE(State().doc.saved);
  EXPECT_EQ(State().doc.onDisk, onDisk);
  // The save of the state undone to writes without "changed on disk".
  Drive("<Esc>fs<Esc><Esc>");
  EXPECT_FALSE(ShownAtWait("changed on disk"));
  EXPECT_TRUE(State().doc.saved);
  EXPECT_NE(dir.Read("TOP.MNU"), saved);
  EXPECT_EQ(State().doc.commandCount, 4);
  Drive("<Alt-R><Pause>");  // redone: the state saved first, no longer on disk
  EXPECT_FALSE(State().doc.saved);
}

TEST_F(EditHistoryTest, TheHistoryStartsAnewWithEveryLoadAndNew) {
  dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(9, "", 'G', "Bye")}));
  Start();
  Drive("<End><Up><Del>y<Home><F1><Pause>n");  // one erased, then down into MAIN without saving
  EXPECT_EQ(State().doc.fileName, "MAIN.MNU");
  Drive("<Alt-U><Pause>");
  EXPECT_NE(BottomLine().find(" nothing to undo "), std::string::npos) << BottomLine();
  EXPECT_TRUE(State().doc.saved);
  Drive("<Del>y<Esc>fn<Pause>n<Esc><Esc><Alt-U><Pause>");
  EXPECT_EQ(State().doc.fileName, "NONAME.MNU");
  EXPECT_NE(BottomLine().find(" nothing to undo "), std::string::npos) << BottomLine();
}

}  // namespace
}  // namespace kestrel
