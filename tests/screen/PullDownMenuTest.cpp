#include "screen/PullDownMenu.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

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

}  // namespace
}  // namespace kestrel
