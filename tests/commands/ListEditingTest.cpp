#include "commands/ListEditing.h"

#include "commands/MenuLoading.h"
#include "session/DocumentHistory.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::FixtureMenu;
using test::TextOf;

class ListEditingTest : public test::SessionFixture {
 protected:
  // The data of commands 1..commandCount.
  std::vector<std::string> Data() const {
    std::vector<std::string> data;
    for (int j = 1; j <= session.doc.commandCount; ++j) data.push_back(session.doc.Command(j).data);
    return data;
  }
  using Names = std::vector<std::string>;
  static std::string BottomLine(const TextScreen& s) { return TextOf(s, 1, 25, 80); }
};

TEST_F(ListEditingTest, AltUpAndDownMoveTheCommandAndTheCursorButNotTheDisplayLines) {
  Commands(4);
  for (int i = 1; i <= 4; ++i) Doc().text.Line(i).text = "line " + std::to_string(i);
  // At the first command Alt-Up, at the last Alt-Down: nothing moves.
  RunList("<Alt-Up><End><Up><Alt-Down><Ctrl-Down><Esc>");
  EXPECT_EQ(Data(), (Names{"MENU1", "MENU2", "MENU3", "MENU4"}));
  EXPECT_EQ(session.history.UndoSteps(), 0);

  RunList("<Home><Alt-Down><Pause><Ctrl-Down><Ctrl-Up><Alt-Down><Pause><Esc>");
  EXPECT_EQ(TextOf(waits[0], 10, 2, 5), "MENU2");
  EXPECT_EQ(TextOf(waits[0], 10, 3, 5), "MENU1");
  EXPECT_EQ(waits[0].At(10, 3).attr, 0x16);  // the cursor went with it
  EXPECT_EQ(waits[0].At(10, 2).attr, 0x0F);
  EXPECT_EQ(Data(), (Names{"MENU2", "MENU3", "MENU1", "MENU4"}));
  EXPECT_EQ(List().listCursor, 3);
  EXPECT_EQ(Doc().text.Line(1).text, "line 1");  // the lines belong to the rows
  EXPECT_EQ(session.history.UndoSteps(), 4);

  // Undo puts the command back and the cursor where the move began.
  RunList("<Alt-U><Esc>");
  EXPECT_EQ(Data(), (Names{"MENU2", "MENU1", "MENU3", "MENU4"}));
  EXPECT_EQ(List().listCursor, 2);
  RunList("<Alt-U><Esc>");
  EXPECT_EQ(Data(), (Names{"MENU2", "MENU3", "MENU1", "MENU4"}));
  EXPECT_EQ(List().listCursor, 3);
}

TEST_F(ListEditingTest, AMarkedRangeShowsInItsOwnColourAndMovesWhole) {
  for (bool flags : {true, false}) {
    SCOPED_TRACE(flags);
    Commands(5, flags);
    const int dataCol = flags ? 10 : 29;
    RunList("<Down><Shift-Down><Shift-Down><Pause><Alt-Down><Pause><Down><Pause><Esc>");
    // Commands 2 and 3 marked, the cursor on 4.
    EXPECT_EQ(waits[0].At(dataCol, 3).attr, 0x30);
    EXPECT_EQ(waits[0].At(dataCol, 4).attr, 0x30);
    EXPECT_EQ(waits[0].At(dataCol, 5).attr, 0x16);
    EXPECT_EQ(waits[0].At(dataCol, 2).attr, 0x0F);
    EXPECT_EQ(waits[0].At(dataCol, 6).attr, 0x0F);
    // The range moved down a place with the cursor, the mark with it.
    EXPECT_EQ(TextOf(waits[1], dataCol, 3, 5), "MENU5");
    EXPECT_EQ(waits[1].At(dataCol, 3).attr, 0x0F);
    EXPECT_EQ(waits[1].At(dataCol, 4).attr, 0x30);
    EXPECT_EQ(waits[1].At(dataCol, 6).attr, 0x16);
    // Any other key takes the mark away.
    for (int row = 2; row <= 7; ++row) EXPECT_NE(waits[2].At(dataCol, row).attr, 0x30) << row;
    waits.clear();
  }
  EXPECT_EQ(Data(), (Names{"MENU1", "MENU5", "MENU2", "MENU3", "MENU4"}));
}

TEST_F(ListEditingTest, ARangeCutFromOneMenuIsPastedIntoTheMenuReachedWithF1) {
  dir.File("TOP.MNU", FixtureMenu({FixtureCommand(2, "MAIN", 'M', "Main"), FixtureCommand(23, "1", 'R', "Read"),
                                   FixtureCommand(24, "1", 'P', "Post"), FixtureCommand(9, "", 'G', "Bye")}));
  dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(3, "", 'Q', "Back")}));
  ShowList(true);
  ASSERT_TRUE(LoadMenu(session, "top"));
  // Commands 2 and 3 cut (no question), command 4 moves up to 2.
  RunList("<Down><Shift-Down><Alt-K><Pause><Esc>");
  EXPECT_EQ(Doc().commandCount, 2);
  EXPECT_EQ(Doc().Command(2).hotKey, 'G');
  EXPECT_EQ(Doc().text.Line(2).text, "Read");  // the display lines stay
  EXPECT_EQ(TextOf(waits[0], 10, 4, 5), "     ");  // the add row, then nothing
  EXPECT_EQ(TextOf(waits[0], 10, 5, 5), "     ");
  // Down into MAIN (no save), on its add row, paste.
  RunList("<Home><F1><Pause>n<End><Alt-V><Pause><Esc>");
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  ASSERT_EQ(Doc().commandCount, 3);
  EXPECT_EQ(Doc().Command(2).type, 23);
  EXPECT_EQ(Doc().Command(3).type, 24);
  EXPECT_EQ(Doc().Command(3).hotKey, 'P');
  EXPECT_EQ(TextOf(AtWait(), 10, 3, 4), "1   ");
  EXPECT_EQ(AtWait().At(10, 3).attr, 0x16);  // the cursor on the first pasted
  // The clipboard stays for the run: pasted again before command 1.
  RunList("<Home><Alt-V><Esc>");
  EXPECT_EQ(Doc().commandCount, 5);
  EXPECT_EQ(Doc().Command(1).type, 23);
  // The paste is undone as one step; MAIN's history holds nothing before it.
  RunList("<Alt-U><Alt-U><Alt-U><Pause><Esc>");
  EXPECT_EQ(Doc().commandCount, 1);
  EXPECT_NE(BottomLine(AtWait()).find("nothing to undo"), std::string::npos) << BottomLine(AtWait());
}

TEST_F(ListEditingTest, APasteThatWouldPassFiftyCommandsPastesNothingAndSaysWhy) {
  Commands(48);
  RunList("<Shift-Down><Shift-Down><Alt-C><Pause><Alt-V><Pause><Esc>");
  EXPECT_NE(BottomLine(waits[0]).find(" 3 commands copied "), std::string::npos) << BottomLine(waits[0]);
  EXPECT_EQ(Doc().commandCount, 48);
  EXPECT_NE(BottomLine(waits[1]).find(" no room for 3 commands "), std::string::npos) << BottomLine(waits[1]);
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(session.history.UndoSteps(), 0);
  // Two fit: the menu is full then.
  RunList("<Shift-Down><Alt-C><Alt-V><Esc>");
  EXPECT_EQ(Doc().commandCount, 50);
}

TEST_F(ListEditingTest, FindGoesToTheNextCommandHoldingTheTextAndWraps) {
  Commands(40);
  Doc().Command(35).type = 23;  // "Read Messages"
  ShowList(true);
  // In the data, any case; brought into view on the 18th row.
  RunList("<Alt-F><Pause>menu35<Enter><Pause><Esc>");
  EXPECT_TRUE(test::EntryBoxAt(waits[0], 23, 7, 25, "Find"));
  EXPECT_EQ(waits[0].At(24, 7).attr, 0x1E);
  EXPECT_EQ(List().listCursor, 35);
  EXPECT_EQ(List().listTop, 18);
  EXPECT_EQ(waits[1].At(10, 19).attr, 0x16);
  // In a type name; then round past the end.
  RunList("<Alt-F>read messages<Enter><Esc>");
  EXPECT_EQ(List().listCursor, 35);  // the only one: found again after a round
  RunList("<Alt-F>menu3<Enter><Esc>");
  EXPECT_EQ(List().listCursor, 36);
  RunList("<Alt-N><Alt-N><Alt-N><Alt-N><Esc>");
  EXPECT_EQ(List().listCursor, 3);  // after 37..39, 3 comes round
  // A hot key: C is command 3's (and every 26th).
  RunList("<Home><Alt-F>c<Enter><Alt-N><Esc>");
  EXPECT_EQ(List().listCursor, 29);
  // Nothing holds it: the cursor stays and the bottom line says so.
  RunList("<Alt-F>nowhere<Enter><Pause><Esc>");
  EXPECT_EQ(List().listCursor, 29);
  EXPECT_NE(BottomLine(AtWait()).find(" not found "), std::string::npos) << BottomLine(AtWait());
  // Escape in the box changes nothing; Alt-N goes on with the text found last.
  RunList("<Alt-F><Esc><Alt-N><Esc>");
  EXPECT_EQ(List().listCursor, 29);
  EXPECT_EQ(List().findText, "nowhere");
}

TEST_F(ListEditingTest, AltNBeforeAnyFindAsks) {
  Commands(3);
  RunList("<Alt-N><Pause>menu2<Enter><Esc>");
  EXPECT_TRUE(test::EntryBoxAt(AtWait(), 23, 7, 25, "Find"));
  EXPECT_EQ(List().listCursor, 2);
}

TEST_F(ListEditingTest, TheWordOnTheBottomLineLeavesTheStatusTextsInView) {
  // Both layouts, a short name and the longest the bottom line shows.
  for (bool flags : {true, false}) {
    for (const char* name : {"MAIN.MNU", "A_NAME_OF_THIRTY_CHARACTERS.X"}) {
      SCOPED_TRACE(std::string(name) + (flags ? " flags" : " normal"));
      Commands(3, flags);
      Doc().fileName = name;
      waits.clear();
      RunList("<Del>y<Alt-U><Pause><Esc>");
      const TextScreen& s = AtWait();
      const int helpCol = flags ? 10 : 6, nameCol = flags ? 45 : 31;
      EXPECT_EQ(TextOf(s, helpCol, 25, 14), " Alt-F10 Help ");
      EXPECT_EQ(TextOf(s, nameCol, 25, static_cast<int>(std::string(name).size()) + 2), std::string(" ") + name + " ");
      EXPECT_NE(BottomLine(s).find("undone: erase"), std::string::npos) << BottomLine(s);
      // The key after it puts the bottom line back.
      EXPECT_EQ(TextOf(screen, 2, 25, 8), flags ? "──────┴─" : "────────");
    }
  }
}

TEST_F(ListEditingTest, UndoInTheListGivesBackTheDisplayedRowsAndTheCursor) {
  Commands(30);
  // Command 25 erased near the end of the list, then the list paged home.
  RunList("<End><Up><Up><Up><Up><Up><Up><Del>y<Home><Pause><Alt-U><Pause><Esc>");
  EXPECT_EQ(Doc().commandCount, 30);
  EXPECT_EQ(List().listCursor, 25);
  EXPECT_EQ(TextOf(AtWait(), 10, 2 + 25 - List().listTop, 6), "MENU25");
  EXPECT_EQ(AtWait().At(10, 2 + 25 - List().listTop).attr, 0x16);
  EXPECT_NE(BottomLine(AtWait()).find(" undone: erase command 25 "), std::string::npos) << BottomLine(AtWait());
}

}  // namespace
}  // namespace kestrel
