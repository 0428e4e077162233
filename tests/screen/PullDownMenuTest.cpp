#include "screen/PullDownMenu.h"

#include "support/ScreenFixture.h"
#include "support/SentFrames.h"

namespace kestrel {
namespace {

using test::TextOf;

constexpr MenuColours kColours{0x17, 0x70, 0x1B, 0x5E, 0x1E, 0x0F};

class PullDownMenuTest : public test::ScreenFixture {
 protected:
  // A bar at 2,2 with a hanging drop-down, a deeper double-framed sub-menu
  // with two entries sharing their letter, and an entry with a code on the bar.
  PullDownMenu SmallMenu() {
    return MenuBuilder(MenuOrientation::Bar, 2, 2, FrameStyle::Double, kColours)
        .Item("File", 2, 1, 0)
        .Open(3, 4, FrameStyle::Hanging, kColours)
        .Item("Load", 1, 1, 1)
        .Item("Simulate", 2, 1, 0)
        .Open(9, 7, FrameStyle::Double, kColours)
        .Item("ANSI menus", 1, 1, 321)
        .Item("ASCII menus", 2, 1, 322)
        .Close()
        .Item("Quit", 3, 1, 62)
        .Close()
        .Item("Setup  ", 10, 1, 60)
        .Build();
  }

  PullDownMenu::Choice Choose(PullDownMenu& menu, std::string_view keys) {
    Type(keys);
    return menu.Choose(ui);
  }
};

TEST_F(PullDownMenuTest, BarAndDropDownsAreDrawnAtTheirPlacesInTheirFramesAndColours) {
  PullDownMenu menu = SmallMenu();
  Type("f");
  EXPECT_THROW(menu.Choose(ui), KeyScriptExhausted);  // look while it waits

  // The bar: double frame from column 2, " File " highlighted, letters marked.
  EXPECT_EQ(TextAt(2, 2, 2), "╔═");
  EXPECT_EQ(AttrAt(2, 2), 0x17);
  EXPECT_EQ(TextAt(2, 3, 19), "║ File    Setup   ║");
  EXPECT_EQ(TextAt(20, 2, 1), "╗");
  EXPECT_EQ(AttrAt(3, 3), 0x5E);   // the highlighted entry, letter included
  EXPECT_EQ(AttrAt(4, 3), 0x5E);
  EXPECT_EQ(AttrAt(12, 3), 0x1E);  // selection letter S
  EXPECT_EQ(AttrAt(13, 3), 0x1B);  // body

  // The drop-down hangs from the bar's bottom line at 3,4.
  EXPECT_EQ(TextAt(2, 4, 14), "╚╤══════════╤═");
  EXPECT_EQ(TextAt(3, 5, 12), "│ Load     │");
  EXPECT_EQ(TextAt(3, 8, 12), "╘══════════╛");
  EXPECT_EQ(AttrAt(4, 5), 0x5E);
  EXPECT_EQ(AttrAt(5, 6), 0x1E);  // S of Simulate
  EXPECT_EQ(AttrAt(6, 6), 0x1B);
  EXPECT_EQ(AttrAt(3, 5), 0x17);
}

TEST_F(PullDownMenuTest, PicksByLettersAndArrowsAndRemembersTheSelection) {
  PullDownMenu menu = SmallMenu();
  const auto blank = Snapshot();
  auto choice = Choose(menu, "<Enter><Down><Enter><Down><Enter>");
  EXPECT_EQ(choice.code, 322);
  EXPECT_EQ(choice.key, keys::Enter);
  EXPECT_EQ(TextAt(9, 7, 1), "╔");  // still drawn after the pick
  EXPECT_EQ(menu.SelectedPath(), (std::vector<int>{1, 2, 2}));

  choice = Choose(menu, "<Enter>");  // opens on the last selection
  EXPECT_EQ(choice.code, 322);
  choice = Choose(menu, "<Esc>q");
  EXPECT_EQ(choice.code, 62);
  EXPECT_EQ(choice.key, Key::Char('q'));
  menu.Erase(ui);
  EXPECT_EQ(Snapshot(), blank);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(PullDownMenuTest, EscapeClosesOneLevelAndReportsAtTheTop) {
  PullDownMenu menu = SmallMenu();
  const auto blank = Snapshot();
  const auto choice = Choose(menu, "fs<Esc><Esc><Esc>");
  EXPECT_TRUE(choice.Escaped());
  EXPECT_EQ(choice.code, 0);
  EXPECT_EQ(windows.Depth(), 1u);  // the bar stays until erased
  menu.Erase(ui);
  EXPECT_EQ(Snapshot(), blank);
}

TEST_F(PullDownMenuTest, LeftAndRightGoAlongTheBarFromAnOpenDropDown) {
  PullDownMenu menu = SmallMenu();
  Type("f<Right>");
  EXPECT_THROW(menu.Choose(ui), KeyScriptExhausted);
  EXPECT_EQ(TextAt(3, 5, 6), "      ");  // File's drop-down is gone
  EXPECT_EQ(AttrAt(11, 3), 0x5E);       // Setup highlighted
  EXPECT_EQ(windows.Depth(), 1u);
  Type("<Left>");
  EXPECT_THROW(menu.Choose(ui), KeyScriptExhausted);
  EXPECT_EQ(TextAt(3, 5, 6), "│ Load");  // back, with the drop-down open
  EXPECT_EQ(Choose(menu, "<Right><Enter>").code, 60);
}

TEST_F(PullDownMenuTest, ASharedLetterMovesTheHighlightAmongItsEntries) {
  PullDownMenu menu = SmallMenu();
  Type("fsa");
  EXPECT_THROW(menu.Choose(ui), KeyScriptExhausted);
  EXPECT_EQ(menu.SelectedPath(), (std::vector<int>{1, 2, 2}));
  Type("a");
  EXPECT_THROW(menu.Choose(ui), KeyScriptExhausted);
  EXPECT_EQ(menu.SelectedPath(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(Choose(menu, "<Enter>").code, 321);
}

TEST_F(PullDownMenuTest, SelectOpensTheMenuOnAPathAndResetGoesBackToTheTop) {
  PullDownMenu menu = SmallMenu();
  menu.Select({1, 2, 2});
  EXPECT_EQ(Choose(menu, "<Enter>").code, 322);
  menu.ResetSelection();
  EXPECT_EQ(Choose(menu, "<Enter><Enter>").code, 1);  // File, then Load
  EXPECT_EQ(menu.SelectedPath(), (std::vector<int>{1, 1}));
}

// ---- The mouse -------------------------------------------------------------
// The bar's entries: " File " on columns 3..8, " Setup   " on 11..19 of row
// 3; File's drop-down rows 5..7 (Load, Simulate, Quit) on columns 4..13;
// Simulate's sub-menu rows 8..9 on columns 10..22.

TEST_F(PullDownMenuTest, AClickOpensABarEntryAndPicksADropDownEntry) {
  struct Case {
    const char* script;
    int code;
  };
  const Case cases[] = {
      {"<Click 5,3><Click 5,7>", 62},                  // File, then Quit
      {"<Click 5,3><Click 12,6><Click 12,9>", 322},    // File, Simulate, ASCII menus
      {"<Click 14,3>", 60},                            // Setup picks at once
      {"<Click 5,3><Click 14,3>", 60},                 // from an open drop-down too
      {"<Click 5,3><Click 5,3><Click 5,5>", 1},        // File again keeps its drop-down
      {"<Click 5,3><Click 12,6><Click 12,6><Click 5,5>", 1},
      {"<DoubleClick 5,3><DoubleClick 5,5>", 1},
  };
  for (const auto& c : cases) {
    PullDownMenu menu = SmallMenu();
    const PullDownMenu::Choice choice = Choose(menu, c.script);
    EXPECT_EQ(choice.code, c.code) << c.script;
    EXPECT_EQ(choice.key, keys::Enter) << c.script;
    menu.Erase(ui);
    EXPECT_EQ(windows.Depth(), 0u);
  }
}

TEST_F(PullDownMenuTest, AClickOutsideClosesTheMenusAsEscapeDoes) {
  PullDownMenu menu = SmallMenu();
  const auto blank = Snapshot();
  Type("<Click 5,3><Click 12,6><Pause><Click 60,20><Pause><Click 1,1>");
  const PullDownMenu::Choice choice = menu.Choose(ui);
  // Every sub-menu at once, then, with the bar alone, the way out.
  EXPECT_EQ(waits[0].At(9, 7).ch, 0xC9);  // the sub-menu's corner
  EXPECT_EQ(TextOf(waits[1], 3, 5, 11), "           ");  // drop-down and sub-menu gone
  EXPECT_EQ(TextOf(waits[1], 9, 8, 1), " ");
  EXPECT_EQ(TextOf(waits[1], 2, 3, 8), "║ File  ");  // the bar stays
  EXPECT_TRUE(choice.Escaped());
  EXPECT_EQ(choice.code, 0);
  menu.Erase(ui);
  EXPECT_EQ(Snapshot(), blank);
}

TEST_F(PullDownMenuTest, FramesReleasesAndOtherButtonsDoNothing) {
  PullDownMenu menu = SmallMenu();
  Type("<Click 5,3><Pause><Click 3,8><Click 4,4><Press 12,6><Pause><Release 5,7><Drag 5,7><RightClick 5,7>"
       "<MiddleClick 5,7><RightClick 60,20><Pause><Esc><Esc><Esc>");
  const PullDownMenu::Choice choice = menu.Choose(ui);
  EXPECT_TRUE(choice.Escaped());
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[1], 4, 6, 10), " Simulate ");  // the press on Simulate opened it, and nothing else
  EXPECT_EQ(waits[1].At(9, 7).ch, 0xC9);
  EXPECT_EQ(waits[2].Save(TextScreen::kWhole), waits[1].Save(TextScreen::kWhole));
}

TEST_F(PullDownMenuTest, AMenuThatHighlightsFirstPicksOnADoubleClick) {
  PullDownMenu menu = MenuBuilder(MenuOrientation::Vertical, 25, 6, FrameStyle::Double, kColours)
                          .Item("Gosub", 1, 1, 0)
                          .Open(35, 8, FrameStyle::Double, kColours)
                          .Item("Goto", 1, 1, 1)
                          .Item("Gosub", 2, 3, 2)
                          .Close()
                          .Item("Log off", 2, 1, 9)
                          .Item("Page", 3, 1, 11)
                          .Build();
  menu.SetClicks(MenuClicks::HighlightFirst);
  // Rows 7, 8, 9: Gosub, Log off, Page. A click highlights; a double click
  // opens or picks the entry its first press highlighted.
  Type("<Click 27,9><Pause><DoubleClick 27,8>");
  EXPECT_EQ(menu.Choose(ui).code, 9);
  EXPECT_EQ(waits[0].At(27, 9).attr, kColours.selected);  // Page highlighted, not picked
  waits.clear();
  EXPECT_EQ(Choose(menu, "<DoubleClick 27,7><Click 37,10><Pause><DoubleClick 37,10>").code, 2);
  EXPECT_EQ(TextOf(waits[0], 35, 8, 1), "╔");  // Gosub's sub-menu opened by the double click
  // The wheel moves the highlight of the innermost menu, no further than its ends.
  EXPECT_EQ(Choose(menu, "<Esc><WheelDown 1,1><WheelDown 1,1><WheelDown 1,1><WheelUp 1,1><Enter>").code, 9);
}

TEST_F(PullDownMenuTest, AHighlightMovedByAClickSendsWhatTheArrowSends) {
  // From the same screen (Load highlighted, the terminal just repainted):
  // Down, and a click on Simulate.
  test::SentFrames frames;
  console.OnWait(frames.Recording(screen, waits, 2));
  PullDownMenu menu = SmallMenu();
  menu.SetClicks(MenuClicks::HighlightFirst);
  Type("f<Pause><Down><Pause><Up><Pause><Click 5,6><Pause><Esc><Esc>");
  EXPECT_TRUE(menu.Choose(ui).Escaped());
  ASSERT_EQ(frames.bytes.size(), 4u);
  EXPECT_EQ(frames.bytes[3], frames.bytes[1]);
  EXPECT_EQ(frames.cells[3], frames.cells[1]);
  EXPECT_EQ(frames.cells[1], 2 * 10);  // two entries of ten cells
}

}  // namespace
}  // namespace kestrel
