#include "commands/CommandList.h"

#include "menu/MenuFile.h"
#include "support/SentFrames.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class CommandListTest : public test::SessionFixture {};

TEST_F(CommandListTest, BothLayoutsDrawTheirFrameTitlesAndCells) {
  Commands(3, false);
  MenuCommand& c = Doc().Command(2);
  c.type = 23;
  c.data = "12";
  c.hotKey = 'R';
  c.security = -1;
  c.flagsA = 0x81;
  c.flagsD = 0x02;
  ShowList(false);
  EXPECT_EQ(Row(1), "┌──────── Type ───────────┬─────────────── Data ────────────────┬ Key ┬── Sec ┐ ");
  EXPECT_EQ(Row(3), "│ Read Messages           │ 12                                  │  R  │    -1 │ ");
  EXPECT_EQ(Row(6), "│                         │                                     │     │       │ ");
  EXPECT_EQ(Row(25), "└─────────────────────────┴─────────────────────────────────────┴─────┴───────┘ ");
  EXPECT_EQ(AttrAt(1, 1), 0x0E);   // frame yellow
  EXPECT_EQ(AttrAt(11, 1), 0x0A);  // "Type" light green
  EXPECT_EQ(AttrAt(27, 3), 0x0E);  // bars yellow
  EXPECT_EQ(AttrAt(3, 3), 0x0F);   // a row white on black
  EXPECT_EQ(AttrAt(3, 2), 0x16);   // the cursor row brown on blue
  EXPECT_EQ(AttrAt(73, 2), 0x16);

  ShowList(true);
  EXPECT_EQ(Row(1), "┌ Type ┬────── Data ──────┬ Key ┬── Sec ┬─── A ────── B ────── C ────── D ────┐ ");
  EXPECT_EQ(Row(3), "│  23  │ 12               │  R  │    -1 │ X------X -------- -------- -X------ │ ");
  EXPECT_EQ(Row(25), "└──────┴──────────────────┴─────┴───────┴─────────────────────────────────────┘ ");
  EXPECT_EQ(AttrAt(3, 1), 0x0A);
  EXPECT_EQ(AttrAt(43, 2), 0x16);
  EXPECT_EQ(AttrAt(43, 3), 0x0F);
}

TEST_F(CommandListTest, StatusTextsAndTheWayOut) {
  Commands(2, true);
  RunList("<Pause><Esc>");
  const TextScreen& inside = AtWait();
  EXPECT_EQ(TextOf(inside, 10, 25, 14), " Alt-F10 Help ");
  EXPECT_EQ(inside.At(10, 25).attr, 0x0E);
  EXPECT_EQ(TextOf(inside, 45, 25, 10), " MAIN.MNU ");
  EXPECT_EQ(inside.At(46, 25).attr, 0x0B);
  // Leaving puts the bottom line back.
  EXPECT_EQ(Row(25), "└──────┴──────────────────┴─────┴───────┴─────────────────────────────────────┘ ");

  Commands(2, false);
  RunList("<Pause><Esc>");
  EXPECT_EQ(TextOf(AtWait(), 6, 25, 14), " Alt-F10 Help ");
  EXPECT_EQ(TextOf(AtWait(), 31, 25, 10), " MAIN.MNU ");
}

TEST_F(CommandListTest, PagingThroughThirtyCommands) {
  Commands(30);
  RunList("<End><Pause><Down><Pause><PgUp><Pause><Esc>");
  const TextScreen& atEnd = waits[0];
  EXPECT_EQ(List().listTop, 1);
  EXPECT_EQ(TextOf(atEnd, 10, 2, 6), "MENU9 ");  // command 9 on row 2
  EXPECT_EQ(atEnd.At(10, 24).attr, 0x16);       // the add row, highlighted
  EXPECT_EQ(TextOf(atEnd, 10, 24, 6), "      ");
  EXPECT_EQ(TextOf(waits[1], 1, 1, 80), TextOf(atEnd, 1, 1, 80));
  EXPECT_EQ(waits[1].Save(TextScreen::kWhole), atEnd.Save(TextScreen::kWhole));  // Down does nothing
  const TextScreen& paged = waits[2];
  EXPECT_EQ(TextOf(paged, 10, 2, 6), "MENU1 ");
  EXPECT_EQ(TextOf(paged, 10, 24, 6), "MENU23");
  EXPECT_EQ(paged.At(10, 2).attr, 0x16);
  EXPECT_EQ(List().listCursor, 1);
}

TEST_F(CommandListTest, PageDownAndTheEdgesOfTheList) {
  Commands(30);
  RunList("<PgDn><Pause><PgDn><Pause><Home><Up><Pause><Esc>");
  EXPECT_EQ(TextOf(waits[0], 10, 2, 6), "MENU9 ");  // listTop 9 = 30 - 21
  EXPECT_EQ(waits[0].At(10, 24).attr, 0x16);       // on the add row
  EXPECT_EQ(waits[1].Save(TextScreen::kWhole), waits[0].Save(TextScreen::kWhole));
  EXPECT_EQ(TextOf(waits[2], 10, 2, 6), "MENU1 ");
  EXPECT_EQ(waits[2].At(10, 2).attr, 0x16);
}

TEST_F(CommandListTest, ACursorMoveDrawsTwoRowsAndAScrollMovesTheArea) {
  Commands(30);
  // Each row draws its five cells: 4 + 16 + 3 + 5 + 35 = 63 cells.
  const long row = 63;
  screen.MarkWrites();
  RunList("<Down><Pause><Esc>");
  const long leaving = row + 14 + 33;  // the cursor row, the status texts erased
  const long entering = 14 + 10;        // the status texts (" MAIN.MNU ")
  EXPECT_EQ(screen.WritesSinceMark() - leaving - entering, 2 * row);

  for (int i = 1; i < 22; ++i) Type("<Down>");
  RunList("<Pause><Esc>");
  EXPECT_EQ(List().listCursor, 23);
  screen.MarkWrites();
  RunList("<Down><Pause><Esc>");  // one past the bottom: the area scrolls
  EXPECT_EQ(List().listTop, 2);
  const long scroll = 78 + 6;  // the freed row and its bars
  EXPECT_EQ(screen.WritesSinceMark() - leaving - entering, 2 * row + scroll);
  EXPECT_EQ(TextOf(screen, 10, 2, 6), "MENU2 ");
  EXPECT_EQ(TextOf(screen, 10, 24, 6), "MENU24");
  EXPECT_EQ(TextOf(screen, 8, 24, 1), "│");

  RunList("<Home><Esc>");  // a page move redraws every row once
  screen.MarkWrites();
  RedrawListRows(session);  // nothing moved since: only the cursor row
  EXPECT_EQ(screen.WritesSinceMark(), row);
}

TEST_F(CommandListTest, DownReachesTheAddRowAndNoFurther) {
  Commands(3);
  RunList("<Down><Down><Down><Pause><Down><Pause><Esc>");
  EXPECT_EQ(List().listCursor, 4);
  // The add row is highlighted in its cells, and command 3 is plain again.
  EXPECT_EQ(TextOf(waits[0], 3, 5, 4), "    ");
  EXPECT_EQ(waits[0].At(3, 5).attr, kCursorRowAttr);
  EXPECT_EQ(waits[0].At(3, 4).attr, kRowAttr);
  EXPECT_EQ(waits[1].At(3, 5).attr, kCursorRowAttr);  // one more Down: nothing moves
  EXPECT_EQ(waits[1].At(3, 6).attr, waits[0].At(3, 6).attr);
}

TEST_F(CommandListTest, TheWorkRowOfTheListIsItsCursorBar) {
  // What a terminal of 24 rows follows: the cursor bar, not the status line
  // drawn after it, so the column titles on row 1 stay in view.
  Commands(3);
  RunList("<Pause><Esc>");
  EXPECT_EQ(waits[0].LastWrittenRow(), 2);
  Commands(30);
  RunList("<End><Pause><Esc>");
  EXPECT_EQ(waits[1].LastWrittenRow(), 24);
}

TEST_F(CommandListTest, UpAtTheTopOfThePageScrollsDown) {
  Commands(30);
  ListState& l = List();
  l.listTop = 5;
  l.listCursor = 5;
  l.redrawAll = true;
  RedrawListRows(session);
  RunList("<Up><Esc>");
  EXPECT_EQ(l.listTop, 4);
  EXPECT_EQ(TextOf(screen, 10, 2, 6), "MENU4 ");
  EXPECT_EQ(AttrAt(10, 2), 0x16);
  EXPECT_EQ(TextOf(screen, 10, 3, 6), "MENU5 ");
  EXPECT_EQ(TextOf(screen, 1, 2, 1), "│");
}

TEST_F(CommandListTest, InsertOnFortyEightAndFortyNineCommands) {
  Commands(49);
  RunList("<Ins><Pause><Esc>");
  EXPECT_EQ(waits.size(), 1u);  // no question was asked
  EXPECT_EQ(Doc().commandCount, 49);

  Commands(48);
  Type("<Down><Ins>");
  Type("<Pause>y");          // the question
  Type("<Pause><Esc><Esc>");  // the form opens on the new command; Escape leaves the picker
  RunList("<Esc>");
  EXPECT_EQ(TextOf(waits[waits.size() - 2], 24, 13, 22), " Insert Command (Y/N) ");
  EXPECT_EQ(Doc().commandCount, 49);  // an inserted command stays when its edit is abandoned
  EXPECT_EQ(Doc().Command(2).type, kEmptySlotType);
  EXPECT_EQ(Doc().Command(3).data, "MENU2");
  EXPECT_EQ(Doc().Command(49).data, "MENU48");
  EXPECT_FALSE(Doc().saved);
}

TEST_F(CommandListTest, InsertAnsweredNoAndInsertOnTheAddRow) {
  Commands(3);
  RunList("<Ins>n<End><Ins><Esc>");
  EXPECT_EQ(Doc().commandCount, 3);
  EXPECT_TRUE(Doc().saved);
}

TEST_F(CommandListTest, DeleteTheLastCommandLeavesTheCursorOnTheAddRow) {
  Commands(5);
  RunList("<End><Up><Del>y<Esc>");
  EXPECT_EQ(Doc().commandCount, 4);
  EXPECT_EQ(List().listCursor, 5);
  EXPECT_EQ(TextOf(screen, 10, 6, 6), "      ");
  EXPECT_EQ(AttrAt(10, 6), 0x16);
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(Doc().Command(5).type, kEmptySlotType);  // nothing of it is left behind
}

TEST_F(CommandListTest, DeleteInsideTheListMovesTheRestUp) {
  Commands(30);
  RunList("<End><PgUp><Down><Del>y<Esc>");  // command 2
  EXPECT_EQ(Doc().commandCount, 29);
  EXPECT_EQ(Doc().Command(2).data, "MENU3");
  EXPECT_EQ(TextOf(screen, 10, 3, 6), "MENU3 ");
  EXPECT_EQ(AttrAt(10, 3), 0x16);

  RunList("<End><Up><Del>y<Esc>");  // at the bottom the list slides down a row
  EXPECT_EQ(List().listTop, 7);
  EXPECT_EQ(TextOf(screen, 10, 24, 6), "      ");
  EXPECT_EQ(TextOf(screen, 10, 23, 6), "MENU29");
}

TEST_F(CommandListTest, TabSwitchesLayoutsAndRedrawsEveryRow) {
  Commands(2, true);
  Doc().Command(1).flagsA = 0x01;
  Doc().Command(1).flagsC = 0x80;
  RunList("<Tab><Pause><Tab><Pause><Esc>");
  EXPECT_EQ(TextOf(waits[0], 29, 2, 6), "MENU1 ");
  EXPECT_FALSE(List().flagsMode == false);
  EXPECT_EQ(TextOf(waits[1], 43, 2, 35), "X------- -------- -------X --------");
  EXPECT_EQ(waits[1].At(43, 2).attr, 0x16);
  EXPECT_EQ(TextOf(waits[1], 43, 3, 35), "-------- -------- -------- --------");
}

TEST_F(CommandListTest, AltXWritesTheMenuAndEndsAltQEndsWithoutWriting) {
  Commands(2);
  Doc().saved = false;
  RunList("<Alt-Q>");
  EXPECT_TRUE(session.endRequested);
  EXPECT_FALSE(dir.Has("MAIN.MNU"));

  session.endRequested = false;
  RunList("<Alt-X>");
  EXPECT_TRUE(session.endRequested);
  ASSERT_TRUE(dir.Has("MAIN.MNU"));
  MenuDocument back;
  DecodeMenu(dir.Read("MAIN.MNU"), back);
  EXPECT_EQ(back.commandCount, 2);
  EXPECT_EQ(back.Command(2).data, "MENU2");
}

TEST_F(CommandListTest, AltXThatCannotWriteKeepsTheList) {
  Commands(2);
  session.bbs.menuDirectory = dir.Path("GONE");
  RunList("<Alt-X><Pause>k<Esc>");
  EXPECT_FALSE(session.endRequested);
  bool told = false;
  for (int row = 1; row <= 25; ++row)
    if (TextOf(AtWait(), 1, row, 80).find("cannot write MAIN.MNU") != std::string::npos) told = true;
  EXPECT_TRUE(told);
}

TEST_F(CommandListTest, ReturnOnTheAddRowOfAFullMenuAddsNothing) {
  for (const bool flagsMode : {true, false}) {
    waits.clear();
    Commands(50, flagsMode);
    RunList("<End><Enter><Pause><Up><Esc>");
    EXPECT_EQ(Doc().commandCount, 50);
    // Said after the help text, which stays readable; the next key then
    // acts (Up moved the cursor) and the bottom line comes back.
    const int after = flagsMode ? 24 : 20;
    EXPECT_EQ(TextOf(AtWait(), after, 25, 44), " The menu is full: 50 commands at the most. ");
    EXPECT_EQ(TextOf(AtWait(), after - 14, 25, 14), " Alt-F10 Help ");
    EXPECT_EQ(List().listCursor, 50);
    EXPECT_EQ(Row(25).substr(0, 3), "└");
  }
  EXPECT_EQ(console.Beeps(), 2);
}

TEST_F(CommandListTest, F4CreatesTheDirectoryOfAFileAreaCommand) {
  Commands(2);
  dir.Dir("QBBS");
  session.setup.quickBbsDirectory = dir.Path("QBBS/");
  Doc().Command(1).type = 31;  // List FILES.BBS
  Doc().Command(1).data = "FILES\\NEW\\AREA\\";
  Doc().Command(2).type = 23;  // Read Messages: F4 does nothing
  Doc().Command(2).data = "MSG\\X";
  RunList("<F4><Down><F4><Esc>");
  EXPECT_TRUE(dir.HasDirectory("QBBS/FILES/NEW/AREA"));
  EXPECT_FALSE(dir.Has("QBBS/MSG"));
  RunList("<Up><F4><Esc>");  // existing directories are no failure
  EXPECT_EQ(console.Beeps(), 0);
}

TEST_F(CommandListTest, AltF10ShowsTheHelpAndAKeyBringsTheListBackAsItWas) {
  Commands(30);
  RunList("<Down><Down><Pause><Alt-F10><Pause><PgDn><Pause><Down><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  const TextScreen& before = waits[0];
  EXPECT_EQ(TextOf(waits[1], 4, 2, 12), "KESTREL v1.0");
  EXPECT_EQ(TextOf(waits[1], 1, 25, 34), "Press any key to return to Kestrel");
  // The key that ends the help does nothing in the list.
  const TextScreen& after = waits[2];
  EXPECT_EQ(after.Save(TextScreen::kWhole), before.Save(TextScreen::kWhole));
  EXPECT_EQ(after.CursorColumn(), before.CursorColumn());
  EXPECT_EQ(after.CursorRow(), before.CursorRow());
  EXPECT_EQ(after.GetCursorShape(), before.GetCursorShape());
  EXPECT_EQ(after.LastWrittenRow(), before.LastWrittenRow());
  EXPECT_EQ(windows.Depth(), 0u);
  // The list goes on where it was.
  EXPECT_EQ(waits[3].At(10, 5).attr, kCursorRowAttr);
  EXPECT_EQ(List().listCursor, 4);
}

TEST(CreateDirectoryLevels, ReportsAFileInTheWay) {
  test::TempDir dir;
  dir.File("AREA", "a file");
  Dos dos(DriveMap{}, dir.Path());
  const auto made = CreateDirectoryLevels(dos, "AREA\\SUB");
  EXPECT_FALSE(made);
  EXPECT_NE(made.error().find("AREA"), std::string::npos);
  EXPECT_TRUE(CreateDirectoryLevels(dos, "ONE/TWO/THREE"));
  EXPECT_TRUE(dir.HasDirectory("ONE/TWO/THREE"));
}

// ---- The mouse -------------------------------------------------------------

TEST_F(CommandListTest, AClickMovesTheBarSendingWhatTheArrowSends) {
  Commands(30);
  // From the same screen (the bar on command 1, the terminal just
  // repainted): Down, and a click on command 2.
  test::SentFrames frames;
  console.OnWait(frames.Recording(screen, waits, 2));
  RunList("<Pause><Down><Pause><Up><Pause><Click 40,3><Pause><Esc>");
  ASSERT_EQ(frames.bytes.size(), 4u);
  EXPECT_EQ(frames.bytes[3], frames.bytes[1]);
  EXPECT_EQ(frames.cells[3], frames.cells[1]);
  EXPECT_EQ(frames.cells[1], 2 * 63);  // two rows of 63 cells
  EXPECT_EQ(waits[3].At(10, 3).attr, 0x16);
  EXPECT_EQ(List().listCursor, 2);
}

TEST_F(CommandListTest, ClicksReachTheAddRowAndNothingElse) {
  Commands(3);
  // The add row (row 5) takes the bar; the blank rows after it, the header,
  // the bottom line, the column beyond the frame and the other buttons
  // do nothing.
  RunList("<Click 10,5><Pause><Click 10,6><Click 10,1><Click 10,25><Click 80,3><RightClick 10,2>"
          "<MiddleClick 10,2><Drag 10,2><Release 10,2><Pause><Esc>");
  EXPECT_EQ(waits[0].At(3, 5).attr, 0x16);
  EXPECT_EQ(waits[1].Save(TextScreen::kWhole), waits[0].Save(TextScreen::kWhole));
  EXPECT_EQ(List().listCursor, 4);
  // Clicks are no hot keys: the menu is as it was.
  EXPECT_TRUE(Doc().saved);
}

TEST_F(CommandListTest, ADoubleClickIsReturnOnTheRow) {
  Commands(3);
  RunList("<DoubleClick 10,3><Pause><Esc><Esc><Esc>");
  EXPECT_EQ(List().listCursor, 2);
  EXPECT_EQ(TextOf(AtWait(), 26, 7, 14), " Gosub & Goto ");  // the form's type picker on command 2
  EXPECT_FALSE(Doc().saved);

  // On the add row of a full menu, as Return: the notice stays over the
  // double click's last release until the next key.
  waits.clear();
  Commands(50);
  RunList("<End><DoubleClick 10,24><Pause><Up><Esc>");
  EXPECT_EQ(TextOf(AtWait(), 24, 25, 44), " The menu is full: 50 commands at the most. ");
  EXPECT_EQ(Doc().commandCount, 50);
}

TEST_F(CommandListTest, TheWheelScrollsThreeRowsAsTheArrowsScroll) {
  Commands(30);
  const long row = 63, scroll = 78 + 6;
  test::SentFrames frames;
  console.OnWait(frames.Recording(screen, waits));
  // Each row as Down scrolls one at the bottom: the area moved by a line,
  // the row that comes in drawn, the bar kept on the page (two rows).
  RunList("<Pause><WheelDown 40,10><Pause><WheelDown 40,10><WheelDown 40,10><Pause><WheelUp 40,10><Pause><Esc>");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(frames.cells[1], 3 * (scroll + 2 * row));
  EXPECT_EQ(TextOf(waits[1], 10, 2, 6), "MENU4 ");
  EXPECT_EQ(waits[1].At(10, 2).attr, 0x16);  // the bar, pushed down with the page
  EXPECT_EQ(waits[1].At(10, 3).attr, 0x0F);
  // No further than End takes the page: the add row at the bottom.
  EXPECT_EQ(TextOf(waits[2], 10, 2, 6), "MENU9 ");
  EXPECT_EQ(TextOf(waits[2], 10, 23, 6), "MENU30");
  EXPECT_EQ(waits[2].At(10, 2).attr, 0x16);
  // Up: the bar stays on its command while that is on the page.
  EXPECT_EQ(TextOf(waits[3], 10, 2, 6), "MENU6 ");
  EXPECT_EQ(waits[3].At(10, 5).attr, 0x16);
  EXPECT_EQ(List().listTop, 6);
  EXPECT_EQ(List().listCursor, 9);

  // A list that fits the page does not scroll.
  waits.clear();
  Commands(3);
  RunList("<Pause><WheelDown 40,10><WheelUp 40,10><Pause><Esc>");
  EXPECT_EQ(waits[1].Save(TextScreen::kWhole), waits[0].Save(TextScreen::kWhole));
}

}  // namespace
}  // namespace kestrel
