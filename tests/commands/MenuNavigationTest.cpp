#include "commands/MenuNavigation.h"

#include "commands/MenuLoading.h"
#include "files/FileOperations.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::FixtureMenu;
using test::TextOf;

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kClearAndGoto = 4, kDisplay = 5;

// TOP: Gosub F FILES, Display N, Goto G MAIN, Clear and Goto C MAIN,
// Gosub X NOWHERE. MAIN: Gosub F FILES, Return Q. FILES: Goto M MAIN,
// Return Q.
class MenuNavigationTest : public test::SessionFixture {
 protected:
  MenuNavigationTest() {
    dir.File("TOP.MNU", FixtureMenu({FixtureCommand(kGosub, "FILES", 'F'), FixtureCommand(kDisplay, "NEWS", 'N'),
                                     FixtureCommand(kGoto, "MAIN", 'G'), FixtureCommand(kClearAndGoto, "main", 'C'),
                                     FixtureCommand(kGosub, "NOWHERE", 'X')}));
    dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(kGosub, "files", 'F'), FixtureCommand(kReturn, "", 'Q')}));
    dir.File("FILES.MNU", FixtureMenu({FixtureCommand(kGoto, "MAIN", 'M'), FixtureCommand(kReturn, "", 'Q')}));
    ShowList(true);
    EXPECT_TRUE(LoadMenu(session, "top"));
  }
  std::vector<std::string> Stack() const {
    return {session.menuStack.begin(), session.menuStack.begin() + session.menuStackDepth};
  }
  using Names = std::vector<std::string>;
};

TEST_F(MenuNavigationTest, F1GoesDownAndF2ComesBackAlongTheStack) {
  RunList("<F1><Pause><F2><Pause><F2><Pause><Esc>");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 45, 25, 11), " FILES.MNU ");  // on the bottom line, in yellow
  EXPECT_EQ(waits[0].At(46, 25).attr, 0x0E);
  EXPECT_EQ(TextOf(waits[0], 10, 2, 4), "MAIN");     // the list of FILES, cursor on command 1
  EXPECT_EQ(waits[0].At(10, 2).attr, 0x16);
  EXPECT_EQ(TextOf(waits[1], 45, 25, 9), " TOP.MNU ");
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_TRUE(Stack().empty());
  // F2 on the empty stack did nothing: the last screen is the one before.
  EXPECT_EQ(TextOf(waits[2], 45, 25, 9), " TOP.MNU ");
}

TEST_F(MenuNavigationTest, HotKeysFollowLinksAndReturnsWhereverTheCursorIs) {
  // g: the Goto command (pushes as a Gosub does); f in MAIN: down to FILES.
  RunList("g<Pause>f<Pause><Esc>");
  EXPECT_EQ(Doc().fileName, "FILES.MNU");
  EXPECT_EQ(Stack(), (Names{"TOP.MNU", "MAIN.MNU"}));
  // q, a Return from Gosub: as F2. n (a display file) and z (no command) do nothing.
  RunList("q<Pause>n<Pause>z<Pause><Esc>");
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  EXPECT_EQ(Stack(), (Names{"TOP.MNU"}));
  RunList("Q<Esc>");
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  RunList("C<Esc>");  // Clear Gosub and Goto by its hot key pushes too
  EXPECT_EQ(Stack(), (Names{"TOP.MNU"}));
}

TEST_F(MenuNavigationTest, F3EmptiesTheStack) {
  RunList("c<Pause>f<Pause><F3><Pause><Esc>");
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  EXPECT_TRUE(Stack().empty());
  // F3 and F1 on what is no link do nothing.
  RunList("<Down><F3><F1><Esc>");
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
}

TEST_F(MenuNavigationTest, ALinkToAMissingMenuChangesNothing) {
  RunList("<F1><Esc>");  // FILES: the stack holds TOP
  RunList("<F2><Esc>");
  RunList("x<End><Up><F1><Esc>");  // the hot key and F1 on Gosub NOWHERE
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(List().listCursor, 5);
}

TEST_F(MenuNavigationTest, UnsavedChangesAreOfferedFirstAndEscapeStays) {
  Doc().saved = false;
  RunList("<F1><Pause><Esc><Pause><Esc>");
  EXPECT_EQ(TextOf(waits[0], 15, 7, 27), "│ Save menu TOP.MNU (Y/N) │");
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_FALSE(Doc().saved);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(TextOf(waits[1], 45, 25, 9), " TOP.MNU ");

  // A new menu saved on the way down is the way back.
  Doc().fileName = "NONAME.MNU";
  RunList("f<Pause>y<Pause>kept<Enter><Pause><F2><Esc>");
  EXPECT_TRUE(dir.Has("KEPT.MNU"));
  EXPECT_EQ(Doc().fileName, "KEPT.MNU");
}

TEST_F(MenuNavigationTest, LongNamesAreKeptWholeOnTheStack) {
  dir.File("the-menu-of-the-files-area.mnu", FixtureMenu({FixtureCommand(kGosub, "top", 'T')}));
  dir.File("a.b.mnu", FixtureMenu({FixtureCommand(kGosub, "the-menu-of-the-files-area", 'T')}));
  ASSERT_TRUE(LoadMenu(session, "a.b.mnu"));
  EXPECT_EQ(Doc().fileName, "A.B.MNU");
  RunList("t<Pause>t<Pause><F2><Pause><F2><Esc>");
  EXPECT_EQ(TextOf(waits[2], 45, 25, 32), " THE-MENU-OF-THE-FILES-AREA.MNU ");
  EXPECT_EQ(Doc().fileName, "A.B.MNU");
  EXPECT_TRUE(Stack().empty());
}

TEST_F(MenuNavigationTest, F2ComesBackToTheDirectoryAMenuWasPickedInOfTwoThatDifferInCase) {
  dir.File("sub/INNER.MNU", FixtureMenu({FixtureCommand(kGosub, "TOP", 'T'), FixtureCommand(kDisplay, "lower", 'L')}));
  dir.File("SUB/INNER.MNU", FixtureMenu({FixtureCommand(kGosub, "TOP", 'T'), FixtureCommand(kDisplay, "UPPER", 'U')}));
  for (const bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "on drive C:" : "on no drive");
    if (mapped) {
      ASSERT_TRUE(dos.MapDrive('C', dir.Path()));
    }
    const std::string inner = mapped ? "C:\\sub\\INNER.MNU" : dir.Path("sub") + "/INNER.MNU";
    // FILES, MAIN, TOP, ../, SUB/, sub/: into sub/, its INNER.
    Type("<End><Enter><Enter>");
    FileLoad(session);
    ASSERT_EQ(Doc().fileName, inner);
    // Down to TOP by the hot key, and back.
    RunList("t<Pause><F2><Pause><Esc>");
    EXPECT_EQ(Stack(), Names{});
    EXPECT_EQ(Doc().fileName, inner);
    EXPECT_EQ(Doc().Command(2).data, "lower");
    const std::string status = " " + inner.substr(0, 30) + " ";  // its first 30 characters
    EXPECT_EQ(TextOf(AtWait(), 45, 25, static_cast<int>(status.size())), status);
  }
}

TEST_F(MenuNavigationTest, PathsInLinksStayOnTheMappedDrives) {
  session.bbs.menuDirectory = dir.Dir("QBBS/MENUS");
  dir.File("QBBS/MENUS/TOP.MNU", FixtureMenu({FixtureCommand(kGosub, "\\OUTSIDE", 'R'),
                                               FixtureCommand(kGosub, "..\\..\\..\\..\\OUTSIDE", 'U')}));
  dir.File("OUTSIDE.MNU", FixtureMenu({FixtureCommand(kReturn, "", 'Q')}));
  ASSERT_TRUE(LoadMenu(session, "TOP"));
  // No drive mapped: a root or a climb out of the menu directory is refused.
  RunList("r<Pause>x<Pause>u<Pause>x<Esc>");
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_TRUE(test::Shows(waits[0], "--drive"));
  EXPECT_TRUE(test::Shows(waits[2], "--drive"));

  // C: is the directory: "\" is its root, and ".." stops there.
  ASSERT_TRUE(dos.MapDrive('C', dir.Path()));
  RunList("r<Pause>q<Pause>u<Esc>");
  EXPECT_EQ(Doc().fileName, "C:\\OUTSIDE.MNU");
  EXPECT_EQ(Stack(), (Names{"TOP.MNU"}));
}

}  // namespace
}  // namespace kestrel
