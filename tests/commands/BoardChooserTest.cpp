#include "commands/BoardChooser.h"

#include "support/ScreenFixture.h"
#include "support/SentFrames.h"

namespace kestrel {
namespace {

using test::TextOf;

class BoardChooserTest : public test::ScreenFixture {
 protected:
  std::vector<BoardEntry> boards;
  std::string typed;

  // "Combined" and boards named Board 1 .. Board n-1 (board number = entry - 1),
  // unless the test gives names.
  void Boards(int n) {
    boards = {{"Combined", 0}};
    for (int i = 1; i < n; ++i) boards.push_back({"Board " + std::to_string(i), static_cast<std::uint8_t>(i)});
  }
  int Choose(int initial, std::string_view keys) {
    Type(keys);
    return ChooseBoard(ui, "Choose Board", initial, 16, 10, boards, typed);
  }
  // The entry names on the ten rows of the list area of a screen.
  static std::string ListRow(const TextScreen& s, int i) { return TextOf(s, 32, 8 + i, 17); }
};

TEST_F(BoardChooserTest, TheWindowItsEntriesAndColours) {
  Boards(5);
  FillPattern();
  const auto before = Snapshot();
  EXPECT_EQ(Choose(3, "<Pause><Enter>"), 2);
  const TextScreen& shown = AtWait();
  EXPECT_EQ(TextOf(shown, 30, 7, 21), "┌── Choose Board ───┐");
  EXPECT_EQ(TextOf(shown, 30, 18, 21), "└───────────────────┘");
  EXPECT_EQ(shown.At(30, 7).attr, 0x70);
  EXPECT_EQ(ListRow(shown, 0), " Combined        ");
  EXPECT_EQ(shown.At(32, 8).attr, 0x0F);
  EXPECT_EQ(ListRow(shown, 2), " Board 2         ");
  EXPECT_EQ(shown.At(32, 10).attr, 0x70);  // entry 3 highlighted
  EXPECT_EQ(shown.At(33, 13).attr, 0x0E);  // below the last entry: the window's inside
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Normal);
}

TEST_F(BoardChooserTest, NoEntryHighlightedUntilAMovementKey) {
  Boards(5);
  const struct {
    const char* key;
    int chosen;
  } cases[] = {{"<Up>", 0}, {"<Down>", 0}, {"<Home>", 0}, {"<End>", 4}};
  for (const auto& c : cases) EXPECT_EQ(Choose(0, std::string(c.key) + "<Enter>"), c.chosen) << c.key;
  EXPECT_EQ(Choose(0, "<Enter>"), kNoBoardChosen);  // Enter with nothing highlighted: no choice
  EXPECT_EQ(Choose(2, "<Esc>"), kNoBoardChosen);
}

TEST_F(BoardChooserTest, PageKeysKeepTheHighlightOnItsRow) {
  Boards(25);
  // Entry 14 highlighted on the fourth row (the page starts at 11).
  EXPECT_EQ(Choose(14, "<PgDn><Pause><PgUp><Pause><Enter>"), 8);
  EXPECT_EQ(ListRow(waits[0], 0), " Board 15        ");  // entries 16..25
  EXPECT_EQ(ListRow(waits[0], 9), " Board 24        ");
  EXPECT_EQ(waits[0].At(32, 11).attr, 0x70);            // entry 19, fourth row
  EXPECT_EQ(ListRow(waits[0], 3), " Board 18        ");
  EXPECT_EQ(ListRow(waits[1], 0), " Board 5         ");   // entries 6..15, entry 9 highlighted
  EXPECT_EQ(waits[1].At(32, 11).attr, 0x70);
}

TEST_F(BoardChooserTest, MovingPastThePageScrollsItByOneLine) {
  Boards(25);
  Type("<End><Home>");
  for (int i = 0; i < 10; ++i) Type("<Down>");
  screen.MarkWrites();
  EXPECT_EQ(Choose(1, "<Pause><Up><Pause><Enter>"), 9);  // entry 11, then 10
  EXPECT_EQ(ListRow(waits[0], 0), " Board 1         ");   // the top moved to entry 2
  EXPECT_EQ(ListRow(waits[0], 9), " Board 10        ");
  EXPECT_EQ(waits[0].At(32, 17).attr, 0x70);
  EXPECT_EQ(waits[1].At(32, 16).attr, 0x70);
}

TEST_F(BoardChooserTest, AltLetterSearchesOnAndWrapsAround) {
  boards = {{"Combined", 0}, {"General", 1}, {"Chat", 2}, {"Games", 5}, {"Cooking", 9}};
  EXPECT_EQ(Choose(1, "<Alt-C><Enter>"), 2);  // after Combined: Chat
  EXPECT_EQ(Choose(3, "<Alt-C><Enter>"), 9);
  EXPECT_EQ(Choose(5, "<Alt-C><Enter>"), 0);  // round to the start
  EXPECT_EQ(Choose(2, "<Alt-g><Enter>"), 5);
  EXPECT_EQ(Choose(2, "<Alt-X><Enter>"), 1);  // nothing found: nothing moves
  boards = {{"Combined", 0}, {"General", 1}};
  EXPECT_EQ(Choose(1, "<Alt-C><Enter>"), 0);  // no other C: stays on Combined
}

TEST_F(BoardChooserTest, AltLetterToAnotherPageMovesThePageByWholeRows) {
  Boards(25);
  boards[14].boardName = "Quiz";   // entry 15
  boards[3].boardName = "Quest";   // entry 4
  // From entry 2 the first Q is entry 4, on the page (entries 1..10); the
  // next, entry 15, lies below and lands on the last row (t = 15 - 10 + 1);
  // then the search wraps to entry 4, above, which lands on the first row.
  EXPECT_EQ(Choose(2, "<Alt-Q><Pause><Alt-Q><Pause><Alt-Q><Pause><Enter>"), 3);
  EXPECT_EQ(ListRow(waits[0], 0), " Combined        ");
  EXPECT_EQ(waits[0].At(32, 11).attr, 0x70);
  EXPECT_EQ(ListRow(waits[1], 0), " Board 5         ");
  EXPECT_EQ(ListRow(waits[1], 9), " Quiz            ");
  EXPECT_EQ(waits[1].At(32, 17).attr, 0x70);
  EXPECT_EQ(ListRow(waits[2], 0), " Quest           ");
  EXPECT_EQ(waits[2].At(32, 8).attr, 0x70);
  EXPECT_EQ(ListRow(waits[2], 9), " Board 12        ");
}

TEST_F(BoardChooserTest, TypedTextAndEditedNames) {
  Boards(5);
  EXPECT_EQ(Choose(2, "1<Pause>2<Enter>"), 1);
  EXPECT_EQ(typed, "12");
  EXPECT_EQ(TextOf(waits.back(), 29, 12, 23), "╔═════════════════════╗");
  EXPECT_EQ(TextOf(waits.back(), 32, 13, 2), "1 ");
  EXPECT_EQ(waits.back().At(32, 13).attr, 0x70);

  EXPECT_EQ(Choose(2, "x<Esc><Enter>"), 1);  // Escape empties the text: the list goes on
  EXPECT_EQ(typed, "");

  EXPECT_EQ(Choose(3, "<Ctrl-E><Pause><Esc>"), 2);
  EXPECT_EQ(typed, "Board 2");  // Escape gives the name back as it was
  EXPECT_EQ(AtWait().At(33, 10).attr, 0x70);
  EXPECT_EQ(Choose(3, "<Ctrl-E><End> plus<Enter>"), 2);
  EXPECT_EQ(typed, "Board 2 plus");
}

TEST_F(BoardChooserTest, AClickHighlightsADoubleClickPicksAndTheWheelScrolls) {
  Boards(5);
  // Entries on rows 8.. from column 32: a click on entry 5, a double click on entry 2.
  EXPECT_EQ(Choose(3, "<Click 35,12><Pause><DoubleClick 48,9>"), 1);
  EXPECT_EQ(waits[0].At(32, 12).attr, 0x70);
  EXPECT_EQ(waits[0].At(32, 10).attr, 0x0F);
  EXPECT_TRUE(typed.empty());
  // Below the last entry, on the frame, other buttons: nothing.
  EXPECT_EQ(Choose(3, "<Click 35,13><Click 50,9><Click 31,9><RightClick 35,9><Enter>"), 2);

  // The wheel moves the page by a line, the highlight kept on it.
  Boards(25);
  waits.clear();
  EXPECT_EQ(Choose(1, "<WheelDown 40,10><Pause><WheelUp 40,10><WheelUp 40,10><Pause><Enter>"), 1);
  EXPECT_EQ(ListRow(waits[0], 0), " Board 1         ");  // entry 2 on top, highlighted
  EXPECT_EQ(waits[0].At(32, 8).attr, 0x70);
  EXPECT_EQ(ListRow(waits[1], 0), " Combined        ");
  EXPECT_EQ(waits[1].At(32, 9).attr, 0x70);
  EXPECT_EQ(Choose(25, "<WheelDown 40,10><Enter>"), 24);  // the last page goes no further
  EXPECT_EQ(Choose(0, "<WheelDown 40,10><Enter>"), kNoBoardChosen);  // nothing highlighted: still nothing
}

TEST_F(BoardChooserTest, AHighlightMovedByAClickSendsWhatTheArrowSends) {
  Boards(5);
  test::SentFrames frames;
  console.OnWait(frames.Recording(screen, waits, 2));
  EXPECT_EQ(Choose(3, "<Pause><Down><Pause><Up><Pause><Click 40,11><Pause><Enter>"), 3);
  ASSERT_EQ(frames.bytes.size(), 4u);
  EXPECT_EQ(frames.bytes[3], frames.bytes[1]);
  EXPECT_EQ(frames.cells[3], frames.cells[1]);
}

}  // namespace
}  // namespace kestrel
