#include "text/Simulation.h"

#include <unistd.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "menu/MenuFile.h"
#include "support/SessionFixture.h"
#include "text/Rendering.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::Shows;
using test::TextOf;

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kDisplayFile = 5, kLogoff = 9, kReadMessages = 23,
                      kHotKeysDisplay = 40;

// A menu file with a prompt of its own, to tell the menus apart on screen.
std::string Menu(const std::string& prompt, const std::vector<MenuCommand>& commands) {
  MenuDocument doc;
  DecodeMenu(test::FixtureMenu(commands), doc);
  doc.header.promptText = prompt;
  JoinDisplayText(doc);
  return EncodeMenu(doc);
}

// The prompt on the row of the cursor, where the walk waits for a key.
std::string AtCursor(const TextScreen& s, int count = 8) { return TextOf(s, 1, s.CursorRow(), count); }

// TOP shows TOPSCR by itself and offers M (Gosub MAIN), R (Return), X (read
// messages, level 5), H (level 100), G (log off), D (Gosub DEEP) and N (Goto
// a menu that is not there). MAIN offers Q (Return); DEEP goes down into
// itself with D and back with R.
class SimulationTest : public test::SessionFixture {
 protected:
  SimulationTest() {
    session.bbs.textDirectory = dir.Dir("TEXT");
    dir.File("TEXT/TOPSCR.ANS", "\x1B[1;33mTop screen\x1B[0m\r\n");
    dir.File("TEXT/TOPSCR.ASC", "ASCII top screen\r\n");
    dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kHotKeysDisplay, "TOPSCR", kAutomaticHotKey, "Its own line"),
                                       FixtureCommand(kGosub, "MAIN", 'M', "M Main"),
                                       FixtureCommand(kReturn, "", 'R', "R Return"),
                                       FixtureCommand(kReadMessages, "1", 'X', "X Read", 5),
                                       FixtureCommand(kReadMessages, "2", 'H', "H High", 100),
                                       FixtureCommand(kLogoff, "", 'G', "G Goodbye"),
                                       FixtureCommand(kGosub, "DEEP", 'D', "D Deep"),
                                       FixtureCommand(kGoto, "NOWHERE", 'N', "N Nowhere")}));
    dir.File("MAIN.MNU", Menu("Main: ", {FixtureCommand(kReturn, "", 'Q', "Q Quit")}));
    dir.File("DEEP.MNU", Menu("Deep: ", {FixtureCommand(kGosub, "DEEP", 'D'), FixtureCommand(kReturn, "", 'R')}));
    session.simulationLevel = 10;
    Commands(2);  // the operator's own menu, MAIN.MNU in the list
  }
  // Ends a test whose walk would go round without end instead of hanging;
  // `atPoll` runs at every test for a waiting key.
  void LimitPolls(std::function<void()> atPoll = {}) {
    console.OnKeyWaiting([this, atPoll] {
      if (++polls_ > 10000) throw std::runtime_error("the walk goes on without end");
      if (atPoll) atPoll();
    });
  }

 private:
  int polls_ = 0;
};

TEST_F(SimulationTest, AWalkFollowsTheHotKeysAndEndsOnEscape) {
  const auto before = Snapshot();
  // Level 10: X (5) answers, H (100) does not.
  Type("<Pause>10<Enter><Pause>m<Pause>q<Pause>h<Pause>x<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 6u);
  EXPECT_EQ(TextOf(waits[0], 27, 12, 16), "╔═ Sec. Level ═╗");
  EXPECT_EQ(TextOf(waits[0], 27, 14, 16), "╚══════════════╝");
  EXPECT_EQ(waits[0].At(27, 12).attr, 0x1E);
  EXPECT_EQ(waits[0].At(29, 13).attr, 0x1F);
  EXPECT_EQ(waits[0].CursorColumn(), 29);

  // TOP: its screen in place of its first line, then the lines for level 10.
  const TextScreen& top = waits[1];
  EXPECT_EQ(TextOf(top, 1, 1, 12), "Top screen  ");
  EXPECT_EQ(top.At(1, 1).attr, 0x0E);
  EXPECT_EQ(TextOf(top, 1, 2, 10), "M Main    ");
  EXPECT_EQ(TextOf(top, 1, 4, 10), "X Read    ");
  EXPECT_EQ(TextOf(top, 1, 5, 10), "G Goodbye ");
  EXPECT_FALSE(Shows(top, "Its own line"));
  EXPECT_FALSE(Shows(top, "H High"));
  EXPECT_EQ(AtCursor(top), "Top:    ");
  EXPECT_EQ(top.CursorColumn(), 6);
  EXPECT_EQ(top.GetCursorShape(), CursorShape::Normal);

  // m: down into MAIN, below the echo; q: back to TOP; h: no command for
  // level 10, so TOP once more.
  const TextScreen& main = waits[2];
  EXPECT_EQ(AtCursor(main), "Main:   ");
  EXPECT_EQ(TextOf(main, 1, main.CursorRow() - 5, 8), "Top: M  ");
  EXPECT_EQ(TextOf(main, 1, main.CursorRow() - 2, 8), "Q Quit  ");
  EXPECT_EQ(AtCursor(waits[3]), "Top:    ");
  EXPECT_EQ(AtCursor(waits[4]), "Top:    ");
  EXPECT_EQ(TextOf(waits[4], 1, waits[4].CursorRow() - 9, 8), "Top: H  ");

  // x: what the command would do, in the prompt's colours.
  const TextScreen& told = waits[5];
  const int row = told.CursorRow();
  EXPECT_EQ(TextOf(told, 1, row, 18), "[Press any key] : ");
  EXPECT_EQ(TextOf(told, 1, row - 1, 13), "Security : 5 ");
  EXPECT_EQ(TextOf(told, 1, row - 2, 9), "Data : 1 ");
  EXPECT_EQ(TextOf(told, 1, row - 3, 31), "Type : " + TypeName(kReadMessages) + " ");
  EXPECT_EQ(TextOf(told, 1, row - 4, 8), std::string(8, ' '));
  EXPECT_EQ(TextOf(told, 1, row - 5, 8), "Top: X  ");
  EXPECT_EQ(told.At(1, row).attr, 0x07);

  // Escape there ends the walk: the screen, the cursor, the document and
  // the list are as they were; the menu directory is current.
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  EXPECT_EQ(Doc().commandCount, 2);
  EXPECT_EQ(Doc().Command(2).data, "MENU2");
  EXPECT_EQ(dos.CurrentDirectory(), dir.Path());
}

TEST_F(SimulationTest, EscapeAtThePromptEndsTheWalkAndLogoffEndsItAfterItsLines) {
  Type("<Enter><Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 1u);
  // G: the three lines, a key, and the walk is over (no key is read after).
  Type("<Enter><Pause>g<Pause>x");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[2], 1, waits[2].CursorRow() - 3, 31), "Type : " + TypeName(kLogoff) + " ");
  EXPECT_EQ(TextOf(waits[2], 1, waits[2].CursorRow() - 1, 13), "Security : 0 ");
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(SimulationTest, TheGosubStackHoldsFiftyAndAReturnOnItsEmptyEndIsIgnored) {
  // R on the empty stack, 51 Gosubs (the last ignored), 50 Returns: TOP.
  std::string keys = "<Enter><Pause>r";
  for (int i = 0; i < 51; ++i) keys += "<Pause>d";
  for (int i = 0; i < 50; ++i) keys += "<Pause>r";
  Type(keys + "<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 103u);
  EXPECT_EQ(AtCursor(waits[1]), "Top:    ");
  for (size_t i = 2; i <= 101; ++i) EXPECT_EQ(AtCursor(waits[i]), "Deep:   ") << i;
  EXPECT_EQ(AtCursor(waits[102]), "Top:    ");
}

TEST_F(SimulationTest, AnAutomaticGotoGoesStraightOnAndAMissingTargetIsIgnored) {
  dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kGoto, "MAIN", kAutomaticHotKey, "Never shown"),
                                     FixtureCommand(kReadMessages, "1", 'X', "X Never shown")}));
  Type("<Enter><Pause>q<Pause><Esc>");
  WalkMenus(session, false);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(AtCursor(waits[0]), "Main:   ");
  EXPECT_FALSE(Shows(waits[0], "Never"));
  EXPECT_FALSE(Shows(waits[0], "Top:"));
  // Q, a Return on the empty stack (TOP was left by a Goto): MAIN again.
  EXPECT_EQ(AtCursor(waits[1]), "Main:   ");

  // N: a Goto to a menu that is not there shows the same menu again.
  dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kGoto, "NOWHERE", 'N', "N Nowhere")}));
  Type("<Enter><Pause>n<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(AtCursor(waits[3]), "Top:    ");
  EXPECT_EQ(TextOf(waits[3], 1, waits[3].CursorRow() - 2, 10), "N Nowhere ");
}

TEST_F(SimulationTest, AnAutomaticLinkThatLeadsNowhereOrRoundWaitsForAKey) {
  LimitPolls();
  // An automatic Goto to a menu that is not there: the walk would show TOP
  // again and again; it waits for a key instead, and Escape ends it.
  dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kReadMessages, "1", 'X', "Looping"),
                                     FixtureCommand(kGoto, "NOWHERE", kAutomaticHotKey)}));
  Type("<Enter><Pause>x<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 1, 1, 8), "Looping ");
  EXPECT_FALSE(Shows(waits[0], "Top:"));
  EXPECT_FALSE(Shows(waits[1], "Top:"));

  // TOP and LOOP go to each other by themselves: after fifty jumps the
  // walk waits for a key.
  dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kReadMessages, "1", 'X', "Top line"),
                                     FixtureCommand(kGoto, "LOOP", kAutomaticHotKey)}));
  dir.File("LOOP.MNU", Menu("Loop: ", {FixtureCommand(kReadMessages, "1", 'X', "Loop line"),
                                       FixtureCommand(kGoto, "TOP", kAutomaticHotKey)}));
  Type("<Enter><Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(Shows(waits[2], "Loop line"));
}

TEST_F(SimulationTest, AfterTheErrorBoxOfADamagedMenuTheWalkGoesOnBelowWhatItWrote) {
  // A menu of 0 bytes opens as an empty menu, one with a partial record
  // without it; either is told in the error box first.
  const struct {
    const char* file;
    std::string bytes;
    const char* said;
    const char* prompt;
  } cases[] = {
      {"EMPTY.MNU", "", "EMPTY.MNU is shorter than one record", "Command : "},
      {"PARTIAL.MNU", Menu("Partial: ", {FixtureCommand(kReturn, "", 'Q', "Q Back")}) + "half a record",
       "PARTIAL.MNU ends with a partial record", "Partial: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string(c.file).substr(0, std::string(c.file).find('.'));
    dir.File(c.file, c.bytes);
    dir.File("TOP.MNU", Menu("Top: ", {FixtureCommand(kReadMessages, "1", 'X', "First line"),
                                       FixtureCommand(kReadMessages, "2", 'Y', "Second line"),
                                       FixtureCommand(kGosub, name, 'E', "E Enter")}));
    waits.clear();
    Type("<Enter><Pause>e<Pause>x<Pause><Esc>");
    WalkMenus(session, true);
    ASSERT_EQ(waits.size(), 3u);
    const TextScreen &top = waits[0], &box = waits[1], &next = waits[2];
    EXPECT_TRUE(Shows(box, " Error "));
    EXPECT_TRUE(Shows(box, c.said));
    // Everything the walk wrote before the box stands, the echo of E
    // included; the menu entered follows below it, its prompt at the cursor.
    const int echoRow = top.CursorRow();
    for (int row = 1; row < echoRow; ++row) EXPECT_EQ(TextOf(next, 1, row, 80), TextOf(top, 1, row, 80)) << row;
    EXPECT_EQ(TextOf(next, 1, 1, 11), "First line ");
    EXPECT_EQ(TextOf(next, 1, echoRow, 8), "Top: E  ");
    EXPECT_GT(next.CursorRow(), echoRow + 2);
    EXPECT_EQ(AtCursor(next, 10), std::string(c.prompt) + std::string(10 - std::string(c.prompt).size(), ' '));
    EXPECT_FALSE(Shows(next, " Error "));
  }
}

TEST_F(SimulationTest, ACircleOfAutomaticLinksIsToldOnTheLastRowUntilAKeyGoesOn) {
  // Each menu of a circle shows a file that writes the last row and goes
  // back to the top, then a line, then goes on by itself.
  dir.File("TEXT/ROW.ANS", "\x1B[25;1HThe caller's last row\x1B[1;1H");
  auto circle = [](const std::string& prompt, CommandType link, const std::string& target) {
    return Menu(prompt, {FixtureCommand(kDisplayFile, "ROW", kAutomaticHotKey),
                         FixtureCommand(kReadMessages, "1", 'X', "Circle line"),
                         FixtureCommand(link, target, kAutomaticHotKey)});
  };
  const std::string said = "the automatic links go round: a key goes on, Escape ends";
  const struct {
    const char* circle;
    std::string top, loop;
    int cursorRow;  // where the walk stands when it asks
  } cases[] = {
      // Past fifty jumps: the last one made, two line breaks below the line.
      {"Goto into itself", circle("Top: ", kGoto, "TOP"), "", 6},
      {"Goto to each other", circle("Top: ", kGoto, "LOOP"), circle("Loop: ", kGoto, "TOP"), 6},
      // The fifty-first Gosub is not made: at the line break after the menu.
      {"Gosub into itself", circle("Top: ", kGosub, "TOP"), "", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.circle);
    dir.File("TOP.MNU", c.top);
    if (!c.loop.empty()) dir.File("LOOP.MNU", c.loop);
    const auto before = Snapshot();
    // The screen where the walk goes on after the first key: at the first
    // test for a key after it, before the next file's first byte.
    std::optional<TextScreen> resumed;
    waits.clear();
    LimitPolls([&] {
      if (waits.size() == 1 && !resumed) resumed = screen;
    });
    Type("<Enter><Pause>x<Pause><Esc>");
    WalkMenus(session, true);

    // Said on the last row in the walk screen's white on black, the cursor
    // after it; the caller's view above stays.
    ASSERT_EQ(waits.size(), 2u);
    const TextScreen& asked = waits[0];
    EXPECT_EQ(TextOf(asked, 1, 25, 80), said + std::string(80 - said.size(), ' '));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(asked.At(col, 25).attr, 0x0F) << col;
    EXPECT_EQ(asked.CursorColumn(), static_cast<int>(said.size()) + 1);
    EXPECT_EQ(asked.CursorRow(), 25);
    EXPECT_EQ(TextOf(asked, 1, 1, 12), "Circle line ");

    // A key goes on: the last row is the caller's again and the walk goes
    // on at its cursor, round the circle until it asks once more; Escape
    // there ends the walk.
    ASSERT_TRUE(resumed);
    for (int row = 1; row < 25; ++row) EXPECT_EQ(TextOf(*resumed, 1, row, 80), TextOf(asked, 1, row, 80)) << row;
    EXPECT_EQ(TextOf(*resumed, 1, 25, 22), "The caller's last row ");
    EXPECT_EQ(resumed->At(1, 25).attr, 0x07);
    EXPECT_EQ(resumed->CursorColumn(), 1);
    EXPECT_EQ(resumed->CursorRow(), c.cursorRow);
    EXPECT_EQ(TextOf(waits[1], 1, 25, 80), TextOf(asked, 1, 25, 80));
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(SimulationTest, TheOperatorsDocumentOutlastsAWalk) {
  // Unsaved changes to TOP.MNU itself, the list on command 2, two menus on
  // the way back.
  Doc().fileName = "TOP.MNU";
  Doc().text.Line(1).text = "Edited line";
  Doc().saved = false;
  List().listCursor = 2;
  session.menuStack[0] = "A.MNU";
  session.menuStack[1] = "B.MNU";
  session.menuStackDepth = 2;
  const std::string edited = EncodeMenu(Doc());
  const std::string file = dir.Read("TOP.MNU");

  // N: the walk shows the file; the edits stay, unsaved.
  Type("<Enter><Pause>n<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 29, 13, 27), "│ Save menu TOP.MNU (Y/N) │");
  EXPECT_EQ(AtCursor(waits[1]), "Top:    ");
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_EQ(Doc().text.Line(1).text, "Edited line");
  EXPECT_EQ(EncodeMenu(Doc()), edited);
  EXPECT_EQ(List().listCursor, 2);
  EXPECT_EQ(session.menuStackDepth, 2);
  EXPECT_EQ(session.menuStack[1], "B.MNU");
  EXPECT_EQ(dir.Read("TOP.MNU"), file);

  // Escape in the question: the walk goes on all the same (ASCII: one row
  // lower).
  Type("<Enter><Pause><Esc><Pause><Esc>");
  WalkMenus(session, false);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(TextOf(waits[2], 29, 14, 1), "│");
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(EncodeMenu(Doc()), edited);

  // Y: written first, so the walk shows the edits.
  Type("<Enter><Pause>y<Pause><Esc>");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 6u);
  EXPECT_TRUE(Shows(waits[5], "Edited line"));
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(Doc().text.Line(1).text, "Edited line");
}

TEST_F(SimulationTest, ANewMenuOutlastsAWalkOrIsSavedUnderTheNameAskedFor) {
  ClearDocument(Doc());
  Doc().commandCount = 1;
  Doc().Command(1) = FixtureCommand(kReadMessages, "7", 'R');
  Doc().saved = false;
  Type("<Enter><Pause>n<Pause><Esc>");
  WalkMenus(session, true);
  EXPECT_EQ(Doc().fileName, "NONAME.MNU");
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(Doc().commandCount, 1);
  EXPECT_EQ(Doc().Command(1).data, "7");

  Type("<Enter><Pause>y<Pause>keep<Enter><Pause><Esc>");
  WalkMenus(session, true);
  EXPECT_TRUE(Shows(waits[3], " Save Name "));
  EXPECT_TRUE(dir.Has("KEEP.MNU"));
  EXPECT_EQ(Doc().fileName, "KEEP.MNU");
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(Doc().Command(1).data, "7");
}

TEST_F(SimulationTest, WithoutTopMnuTheWalkSaysSoAndDoesNotStart) {
  ASSERT_EQ(::unlink(dir.Path("TOP.MNU").c_str()), 0);
  const auto before = Snapshot();
  Type("<Enter><Pause>x");
  WalkMenus(session, true);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Shows(waits[0], " Error "));
  EXPECT_TRUE(Shows(waits[0], "TOP.MNU"));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
}

TEST_F(SimulationTest, TheTextSimulationShowsTheCurrentMenuOnce) {
  Doc().text.Line(1).text = "First";
  Doc().Command(1).hotKey = kAutomaticHotKey;
  Doc().Command(1).type = kHotKeysDisplay;
  Doc().Command(1).data = "TOPSCR";
  Doc().text.Line(2).text = "Second";
  const auto before = Snapshot();
  // ASCII: the box one row lower, the .ASC screen; Escape closes it.
  Type("<Pause><Enter><Pause><Esc>");
  SimulateText(session, false);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 39, 10, 16), "╔═ Sec. Level ═╗");
  EXPECT_EQ(waits[0].At(39, 10).attr, 0x1E);
  EXPECT_EQ(waits[0].At(41, 11).attr, 0x1F);
  EXPECT_EQ(TextOf(waits[1], 1, 1, 17), "ASCII top screen ");
  EXPECT_EQ(TextOf(waits[1], 1, 2, 7), "Second ");
  EXPECT_EQ(AtCursor(waits[1], 10), "Command : ");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);

  // ANSI at 39,9; Escape in the box shows nothing.
  Type("<Pause><Esc>");
  SimulateText(session, true);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[2], 39, 9, 16), "╔═ Sec. Level ═╗");
  EXPECT_EQ(Snapshot(), before);

  // A menu that goes on to another by itself: its screen until a key.
  Doc().Command(1).type = kGoto;
  Type("<Enter><Pause>x");
  SimulateText(session, true);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_FALSE(Shows(waits[3], "Command :"));
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kestrel
