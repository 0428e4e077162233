#include "app/App.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>

#include "app/MainMenu.h"
#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "session/DocumentFiles.h"
#include "session/FileNameBox.h"
#include "support/AppFixture.h"
#include "support/TellingCommand.h"
#include "text/TextFiles.h"

namespace kestrel {
namespace {

using test::AppFixture;
using test::FixtureCommand;
using test::FixtureMenu;
using test::TextOf;

class AppTest : public AppFixture {
 protected:
  void SetUp() override {
    dir.File("TOP.MNU", FixtureMenu({FixtureCommand(1, "MAIN", 'M', "Main menu")}));
    dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(23, "1", 'R', "Read"), FixtureCommand(9, "", 'G')}));
  }
  // A program started afresh, then its main loop on `keys` until they run
  // out; `waits` holds the screens it waited at after the start.
  void RunFreshUntilTheKeysRunOut(std::string_view keys) {
    while (windows.Depth() > 0) windows.Close();
    app = std::make_unique<App>(ui, dos);
    StartUp("x");
    waits.clear();
    Type(keys);
    EXPECT_THROW(app->MainLoop(), KeyScriptExhausted) << keys;
  }
  // Somewhere on the screen at the last wait.
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (TextOf(AtWait(), 1, row, 80).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AppTest, StartsOnTheMenuNamedOnTheCommandLineOrOnTop) {
  const struct {
    std::optional<std::string> argument;
    const char* loaded;
    int commands;
  } cases[] = {{std::nullopt, "TOP.MNU", 1}, {"main", "MAIN.MNU", 2}, {"main.xyz", "MAIN.MNU", 2},
               {"nosuch", "NONAME.MNU", 0}};
  for (const auto& c : cases) {
    app = std::make_unique<App>(ui, dos);
    StartUp("x", c.argument);
    EXPECT_EQ(State().doc.fileName, c.loaded);
    EXPECT_EQ(State().doc.commandCount, c.commands);
    EXPECT_TRUE(State().doc.saved);
    while (windows.Depth() > 0) windows.Close();
  }
}

TEST_F(AppTest, TheTitleWaitsForAKeyThenTheCommandEditorOpens) {
  EXPECT_EQ(Run("<Pause>x<Pause><Esc>fq"), 0);
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 26, 21, 26), "Hit any key to continue...");
  EXPECT_EQ(waits[0].At(26, 21).attr, 0x0E);
  EXPECT_EQ(waits[0].GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(TextOf(waits[1], 1, 1, 7), "┌ Type ");  // the command list, on TOP.MNU
  EXPECT_EQ(TextOf(waits[1], 45, 25, 9), " TOP.MNU ");
  EXPECT_EQ(TextOf(waits[1], 10, 2, 4), "MAIN");
}

TEST_F(AppTest, EscapeAtTheTopOfTheMainMenuOpensTheCommandEditorAgain) {
  Run("x<Esc><Pause><Esc><Pause><Esc>fq");
  // After the first Escape the main menu is up; Escape there is Edit.
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 2, 2, 1), "╔");
  EXPECT_EQ(TextOf(waits[1], 10, 25, 14), " Alt-F10 Help ");  // the command list again
  EXPECT_EQ(TextOf(waits[1], 2, 2, 1), " ");  // the main menu was taken off
}

TEST_F(AppTest, TheMainMenuStandsAtItsPlacesInItsFramesAndColours) {
  Run("x<Esc><Pause>f<Pause><Esc>c<Pause><Esc>t<Pause>r<Pause>e<Pause><Esc><Esc><Esc>d<Pause><Esc>fq");
  ASSERT_GE(waits.size(), 6u);
  const TextScreen& bar = waits[0];
  EXPECT_EQ(TextOf(bar, 2, 2, 1), "╔");
  EXPECT_EQ(TextOf(bar, 2, 3, 64), "║ File     Commands     Text     Prompt      Dump      Setup   ║");
  EXPECT_EQ(bar.At(2, 2).attr, 0x17);
  EXPECT_EQ(bar.At(3, 3).attr, 0x5E);   // File highlighted
  EXPECT_EQ(bar.At(13, 3).attr, 0x1E);  // C of Commands
  EXPECT_EQ(bar.At(14, 3).attr, 0x1B);

  const TextScreen& file = waits[1];  // the File drop-down hangs at 3,4
  EXPECT_EQ(TextOf(file, 2, 4, 14), "╚╤═══════════╤");
  EXPECT_EQ(TextOf(file, 3, 5, 13), "│ Load      │");
  EXPECT_EQ(TextOf(file, 3, 14, 13), "│ Quit      │");
  EXPECT_EQ(TextOf(file, 3, 15, 13), "╘═══════════╛");

  const TextScreen& commands = waits[2];
  EXPECT_EQ(TextOf(commands, 12, 4, 1), "╤");
  EXPECT_EQ(TextOf(commands, 13, 9, 15), " QBBS simulate ");

  const TextScreen& runEditor = waits[4];  // Text, Run editor at 34,11
  EXPECT_EQ(TextOf(runEditor, 25, 4, 1), "╤");
  EXPECT_EQ(TextOf(runEditor, 34, 11, 1), "╔");
  EXPECT_EQ(TextOf(runEditor, 35, 12, 19), " Edit related text ");
  const TextScreen& related = waits[5];
  EXPECT_EQ(TextOf(related, 44, 13, 1), "╔");
  EXPECT_EQ(TextOf(related, 45, 14, 11), " ANSI file ");

  const TextScreen& dump = waits[6];  // Dump's body is grey on blue
  EXPECT_EQ(TextOf(dump, 46, 4, 1), "╤");
  EXPECT_EQ(dump.At(49, 6).attr, 0x17);
  EXPECT_EQ(dump.At(48, 6).attr, 0x1E);  // T of Text dump
}

TEST_F(AppTest, TheMainMenuTakesClicks) {
  // " File " on columns 3..8 of row 3; its drop-down from row 5, Quit on
  // row 14, columns 4..14.
  EXPECT_EQ(Run("x<Esc><Pause><Click 5,3><Pause><Click 60,20><Pause><Click 60,20><Pause><Esc><Click 5,3>"
                "<Click 6,14>"),
            0);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(TextOf(waits[1], 3, 5, 13), "│ Load      │");  // the click opened File
  // A click outside closes the drop-down, as Escape does; a second leaves
  // the main menu, as Escape at its top: the command list.
  EXPECT_EQ(TextOf(waits[2], 3, 5, 13), TextOf(waits[0], 3, 5, 13));
  EXPECT_EQ(TextOf(waits[2], 2, 2, 1), "╔");
  EXPECT_EQ(TextOf(waits[3], 10, 25, 14), " Alt-F10 Help ");
  EXPECT_EQ(TextOf(waits[3], 2, 2, 1), " ");
  // And the click on Quit ended the program (nothing was changed).
  EXPECT_TRUE(State().doc.saved);
}

TEST_F(AppTest, AClickIsNoKeyWhereNothingTakesTheMouse) {
  // The title waits for a key: clicks and the wheel pass it over. The quit
  // question takes a click on its N (column 30), nothing beside it.
  const std::string before = dir.Read("TOP.MNU");
  EXPECT_EQ(Run("<Click 40,12><RightClick 1,1><WheelDown 40,12><Pause>x<Esc>tt!<Esc><Esc>fq<Pause><Click 40,16>"
                "<Click 28,15><Pause><Click 30,16>"),
            0);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 26, 21, 26), "Hit any key to continue...");
  EXPECT_EQ(TextOf(waits[1], 9, 16, 23), "Save menu TOP.MNU (Y/N)");
  EXPECT_EQ(TextOf(waits[2], 9, 16, 23), "Save menu TOP.MNU (Y/N)");
  EXPECT_EQ(dir.Read("TOP.MNU"), before);  // N: not saved
}

TEST_F(AppTest, TextEditRunsTheTextEditorOverTheMainMenuAndLeavesTheMenuChanged) {
  // The main menu opens again on Text's drop-down: Escape closes it first.
  EXPECT_EQ(Run("x<Esc>t<Pause>t<Pause><End>!<Esc><Pause><Esc>fq<Pause>n"), 0);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(TextOf(waits[1], 5, 1, 9), "F KEYS : ");
  EXPECT_EQ(TextOf(waits[1], 1, 2, 13), " 1A│Main menu");
  // Back in the main menu, which stands as it was; the change asks at Quit.
  EXPECT_EQ(TextOf(waits[2], 1, 1, 80), TextOf(waits[0], 1, 1, 80));
  EXPECT_EQ(TextOf(waits[2], 25, 4, 13), TextOf(waits[0], 25, 4, 13));
  EXPECT_NE(TextOf(waits[3], 1, 16, 80).find("Save menu"), std::string::npos);
  EXPECT_EQ(State().doc.text.Line(1).text, "Main menu!");
}

TEST_F(AppTest, TheDumpMenuPrintsAndAFailingPrinterLeavesTheProgramGoingOn) {
  app->State().printerDestination = dir.Path("listing.txt");
  Run("x<Esc>dmti<Esc><Esc>fq");
  const std::string listing = dir.Read("listing.txt");
  EXPECT_EQ(listing.find("\n\nMenu File Name : TOP.MNU\n"), 0u);
  EXPECT_NE(listing.find("\nMain menu\n"), std::string::npos) << listing;  // the inner text dump after it
  EXPECT_EQ(console.KeysLeft(), 0u);

  app = std::make_unique<App>(ui, dos);
  app->State().printerDestination = dir.Path("nowhere/listing.txt");
  waits.clear();
  // The error box, a key, and the main menu goes on to Quit.
  EXPECT_EQ(Run("x<Esc>dm<Pause>x<Esc>fq"), 0);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Shows("cannot print to " + dir.Path("nowhere/listing.txt").substr(0, 30)));
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_FALSE(dir.Has("nowhere"));
}

TEST_F(AppTest, APrintingCommandThatGoesOnIsToldOfAtTheNextPassOrLeftAtTheEnd) {
  // It fails while the operator is in the command list: the error box says
  // so once the main menu comes back.
  {
    test::TellingCommand command(dir);
    State().printerDestination = command.Destination();
    bool ended = false;
    console.OnWait([&] {
      waits.push_back(screen);
      if (!std::exchange(ended, true)) command.End(SIGKILL);
    });
    EXPECT_EQ(Run("x<Esc>dm<Pause><Esc><Esc><Esc><Pause>xfq"), 0);
    EXPECT_EQ(MessageAtWait(), "cannot print to " + command.Destination() +
                                   ": the command was ended by signal 9 Press any key");
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(app->Farewell(), "");
  }
  // Still running at the end: a bounded wait, then it is left, and said so.
  test::TellingCommand command(dir);
  app = std::make_unique<App>(ui, dos);
  State().printerDestination = command.Destination();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("x<Esc>dm<Esc>fq"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_EQ(app->Farewell(),
            "kestrel: the printing command " + command.Destination() + " was still running; it was left to finish");
  EXPECT_FALSE(command.Ended());
}

TEST_F(AppTest, QuitWithoutChangesEndsAtOnce) {
  EXPECT_EQ(Run("x<Esc>fq"), 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(dir.Read("TOP.MNU"), FixtureMenu({FixtureCommand(1, "MAIN", 'M', "Main menu")}));
}

TEST_F(AppTest, QuitWithChangesAsksAndEscapeBringsTheMenuBack) {
  StartUp("x");
  State().doc.saved = false;
  Type("<Esc>fq<Pause><Esc><Pause>qn");
  app->MainLoop();
  EXPECT_TRUE(TextOf(waits[0], 7, 15, 1) == "╒");
  EXPECT_EQ(TextOf(waits[0], 8, 16, 24), " Save menu TOP.MNU (Y/N)");
  EXPECT_EQ(TextOf(waits[1], 3, 14, 13), "│ Quit      │");  // the main menu again
  EXPECT_EQ(dir.Read("TOP.MNU"), FixtureMenu({FixtureCommand(1, "MAIN", 'M', "Main menu")}));
}

TEST_F(AppTest, QuitOnANewMenuAsksForANameAndWritesIt) {
  StartUp("x", "nosuch");
  State().doc.saved = false;
  State().doc.text.Line(1).text = "A new menu";
  Type("<Esc>fqy<Pause>fresh<Enter>");
  app->MainLoop();
  EXPECT_EQ(TextOf(AtWait(), 7, 15, 1), "╔");
  EXPECT_EQ(TextOf(AtWait(), 9, 16, 10), "NONAME.MNU");
  ASSERT_TRUE(dir.Has("FRESH.MNU"));
  MenuDocument written;
  DecodeMenu(dir.Read("FRESH.MNU"), written);
  EXPECT_EQ(written.text.Line(1).text, "A new menu");
  EXPECT_EQ(State().doc.fileName, "FRESH.MNU");
  EXPECT_TRUE(State().doc.saved);
}

TEST_F(AppTest, QuitOnANewMenuAsksBeforeItReplacesAnExistingOne) {
  const std::string mainBefore = dir.Read("MAIN.MNU");
  StartUp("x", "nosuch");
  State().doc.saved = false;
  State().doc.text.Line(1).text = "A new menu";
  // N: the name box comes back (with the name typed); then Y replaces.
  Type("<Esc>fqy<Pause>main<Enter><Pause>n<Pause><Enter><Pause>y");
  app->MainLoop();
  ASSERT_GE(waits.size(), 4u);
  EXPECT_EQ(TextOf(waits[1], 12, 17, 1), "╒");
  EXPECT_EQ(TextOf(waits[1], 13, 18, 30), " File Exist.Overwrite ? (Y/N) ");
  EXPECT_EQ(TextOf(waits[1], 9, 16, 8), "MAIN    ");  // the name box stays under it
  EXPECT_EQ(TextOf(waits[2], 9, 16, 8), "MAIN    ");  // asked again, with the name typed
  EXPECT_NE(TextOf(waits[2], 13, 18, 30), " File Exist.Overwrite ? (Y/N) ");
  EXPECT_EQ(TextOf(waits[3], 13, 18, 30), " File Exist.Overwrite ? (Y/N) ");
  MenuDocument written;
  DecodeMenu(dir.Read("MAIN.MNU"), written);
  EXPECT_NE(dir.Read("MAIN.MNU"), mainBefore);
  EXPECT_EQ(written.text.Line(1).text, "A new menu");
  EXPECT_EQ(State().doc.fileName, "MAIN.MNU");
}

TEST_F(AppTest, AFailedWriteAtQuitKeepsTheProgramAndTheChanges) {
  StartUp("x");
  State().doc.saved = false;
  State().bbs.menuDirectory = (dir.Path("GONE"));  // the menu directory has gone
  Type("<Esc>fqy<Pause>k<Pause>qn");
  app->MainLoop();
  bool told = false;
  for (int row = 1; row <= 25; ++row)
    if (TextOf(waits[0], 1, row, 80).find("cannot write TOP.MNU") != std::string::npos) told = true;
  EXPECT_TRUE(told);
  EXPECT_FALSE(State().doc.saved);
  EXPECT_EQ(TextOf(waits[1], 3, 14, 13), "│ Quit      │");  // back in the main menu
}

constexpr const char* kHowToChange =
    " To change it, start kestrel --setup: the SET UP dialog opens before anything else is read.";

TEST_F(AppTest, MissingQuickBbsFilesEndTheStartWithAMessageAndAFailureStatus) {
  std::filesystem::remove(dir.Path("LIMITS.CTL"));
  EXPECT_EQ(Run("x"), 1);
  EXPECT_EQ(app->Farewell(), "LIMITS.CTL could not be found.Please read documentation.\n"
                             "They were looked for in the start directory " +
                                 dir.Path() + ", as " + dir.Path("KESTREL.CTL") + " names no QuickBBS directory." +
                                 kHowToChange);
  EXPECT_EQ(TextOf(screen, 1, 1, 56), "LIMITS.CTL could not be found.Please read documentation.");
  EXPECT_EQ(TextOf(screen, 1, 2, 10), std::string(10, ' '));
}

TEST_F(AppTest, AQuickBbsDirectoryThatLeadsNowhereIsNamedAndSetupMendsIt) {
  SetupConfig setup;
  setup.quickBbsDirectory = "OLDBBS/";
  setup.asciiEditor = "nano";
  test::WriteInstallation(dir, setup);
  const std::string stored = dir.Read("KESTREL.CTL");
  EXPECT_EQ(Run("x"), 1);
  EXPECT_EQ(app->Farewell(), "CONFIG.BBS could not be found.Please read documentation.\n"
                             "They were looked for in OLDBBS/ (" +
                                 dir.Path("OLDBBS") + "), the QuickBBS directory that " + dir.Path("KESTREL.CTL") +
                                 " names." + kHowToChange);

  // --setup: the dialog on the stored settings, before anything else is read.
  // Escape keeps the file, and the start ends as before.
  const auto fresh = [&] {
    while (windows.Depth() > 0) windows.Close();
    waits.clear();
    app = std::make_unique<App>(ui, dos);
    app->OpenSetupFirst();
  };
  fresh();
  EXPECT_EQ(Run("x<Pause><Esc>"), 1);
  EXPECT_EQ(TextOf(waits[0], 31, 9, 8), "OLDBBS/ ");
  EXPECT_EQ(TextOf(waits[0], 31, 10, 5), "nano ");
  EXPECT_EQ(dir.Read("KESTREL.CTL"), stored);
  EXPECT_NE(app->Farewell().find("OLDBBS/"), std::string::npos);

  // The right directory, and the start goes on to the menu.
  fresh();
  StartUp("x<End><Backspace><Backspace><Backspace><Backspace><Backspace><Backspace><Backspace>"
          "<Enter><Enter><Enter><Enter><Enter>");
  EXPECT_EQ(app->Farewell(), "");
  EXPECT_EQ(DecodeSetupRecord(dir.Read("KESTREL.CTL")).quickBbsDirectory, "");
  EXPECT_EQ(DecodeSetupRecord(dir.Read("KESTREL.CTL")).asciiEditor, "nano");
  EXPECT_EQ(State().doc.fileName, "TOP.MNU");
}

TEST_F(AppTest, TheLayoutFollowsTheSetupAndTheSetupCommandRedrawsTheList) {
  SetupConfig setup;
  setup.flagsEditModeDefault = 'N';
  test::WriteInstallation(dir, setup);
  StartUp("x");
  EXPECT_FALSE(State().list.flagsMode);
  // Setup from the main menu: through the fields, Y for the flags layout.
  Type("<Esc>s<Enter><Enter><Enter><Enter>y<Enter><Pause>fq");
  app->MainLoop();
  EXPECT_TRUE(State().list.flagsMode);
  // Back in the main menu, over the list drawn anew in the flags layout.
  EXPECT_EQ(TextOf(AtWait(), 1, 1, 7), "┌ Type ");
  EXPECT_EQ(TextOf(AtWait(), 1, 25, 8), "└──────┴");
  EXPECT_EQ(TextOf(AtWait(), 2, 3, 6), "║ File");
  EXPECT_EQ(DecodeSetupRecord(dir.Read("KESTREL.CTL")).flagsEditModeDefault, 'Y');
}

TEST_F(AppTest, TheFileNameBoxShowsTheMenuAndItsRelatedTextFile) {
  StartUp("x");
  HideFileNameBox(State());
  MenuDocument& doc = State().doc;
  doc.fileName = "NONAME.MNU";
  ShowFileNameBox(State());
  EXPECT_EQ(windows.Depth(), 0u);  // nothing for a new menu

  doc.fileName = "C:\\QBBS\\MENUS\\MAIN.MNU";
  doc.commandCount = 4;
  doc.Command(1) = FixtureCommand(1, "FILES", 'F');
  doc.Command(2) = FixtureCommand(5, "OTHER", 'O');
  doc.Command(3) = FixtureCommand(40, "mainscr", 'H');
  doc.Command(4) = FixtureCommand(40, "second", 'S');
  ShowFileNameBox(State());
  EXPECT_EQ(TextOf(screen, 21, 9, 1), "╔");
  EXPECT_EQ(TextOf(screen, 59, 15, 1), "╝");
  EXPECT_EQ(TextOf(screen, 24, 11, 29), "Menu File Name     : MAIN.MNU");
  EXPECT_EQ(TextOf(screen, 24, 13, 28), "Related Text File  : MAINSCR");
  EXPECT_EQ(AttrAt(24, 11), 0x0F);
  HideFileNameBox(State());

  doc.commandCount = 50;
  for (int j = 1; j < 50; ++j) doc.Command(j) = FixtureCommand(1, "X", 'X');
  doc.Command(50) = FixtureCommand(40, "last", 'L');
  ShowFileNameBox(State());
  EXPECT_EQ(TextOf(screen, 24, 13, 25), "Related Text File  : LAST");
  HideFileNameBox(State());
}

TEST_F(AppTest, TheReplaceCommandsWalkTheListWithTheMainMenuAndTheFileNameBoxOff) {
  const struct {
    const char* keys;  // from the command list: the Commands menu, then the item's letter
    std::function<bool(const MenuCommand&)> changed;
  } cases[] = {{"<Esc>cd<Pause>MAIN<Enter>TOP<Enter>n<Pause>y", [](const MenuCommand& c) { return c.data == "TOP"; }},
               {"<Esc>cf<Pause>X<Enter><Pause>y", [](const MenuCommand& c) { return c.flagsA == 1; }},
               {"<Esc>cs<Pause>5<Enter><Pause>y", [](const MenuCommand& c) { return c.security == 5; }}};
  for (const auto& c : cases) {
    RunFreshUntilTheKeysRunOut(c.keys);
    ASSERT_EQ(waits.size(), 3u) << c.keys;
    // The entry opens over the main menu, the file-name box under it.
    EXPECT_EQ(TextOf(waits[0], 2, 2, 1), "╔") << c.keys;
    EXPECT_EQ(TextOf(waits[0], 24, 13, 17), "Related Text File") << c.keys;
    // The walk shows the list alone.
    EXPECT_EQ(TextOf(waits[1], 2, 2, 1), " ") << c.keys;
    EXPECT_NE(TextOf(waits[1], 24, 13, 17), "Related Text File") << c.keys;
    // Back in the main menu, the file-name box with it again.
    EXPECT_EQ(TextOf(waits[2], 24, 13, 17), "Related Text File") << c.keys;
    EXPECT_TRUE(c.changed(State().doc.Command(1))) << c.keys;
    EXPECT_FALSE(State().doc.saved) << c.keys;
  }
}

TEST_F(AppTest, TheTextFileAndPromptCommandsOpenTheirBoxesOverTheMainMenu) {
  const struct {
    const char* keys;  // from the command list: Text or Prompt, then the items' letters
    int col, row;      // the box's top left corner
    const char* corner;
    const char* title;
  } cases[] = {{"<Esc>tit", 10, 10, "┌", "*.* "},
               {"<Esc>tic", 10, 10, "┌", "*.CBT "},
               {"<Esc>tet", 39, 11, "╔", " Text Save Name "},
               {"<Esc>tec", 39, 12, "╔", " Text Save Name "},
               {"<Esc>tc", 34, 10, "╒", " Are you sure ? (Y/N) "},
               {"<Esc>pl", 39, 7, "╔", " Prompt "},
               {"<Esc>pc", 14, 3, "╔", " Choose Prompt Color "}};
  for (const auto& c : cases) {
    RunFreshUntilTheKeysRunOut(c.keys);
    ASSERT_EQ(waits.size(), 1u) << c.keys;
    EXPECT_EQ(TextOf(waits[0], c.col, c.row, 1), c.corner) << c.keys;
    EXPECT_TRUE(Shows(c.title)) << c.keys;
    EXPECT_EQ(TextOf(waits[0], 4, 3, 4), "File") << c.keys;  // the main menu's bar under it
  }
}

TEST_F(AppTest, ImportsClearTextAndNewPromptColoursAreChangesThatQuitAsksAbout) {
  dir.File("A.TXT", "Imported\r\n");
  dir.File("B.CBT", EncodeColorRecord({"Coloured", ColorPair{14, 1}}));
  const struct {
    const char* keys;  // from the command list to the main menu's bar again
    bool asks;
  } cases[] = {{"<Esc>tit<Enter><Esc><Esc>", true},
               {"<Esc>tic<Enter><Esc><Esc>", true},
               {"<Esc>tcy<Esc>", true},
               {"<Esc>pc<Right><Enter><Esc>", true},
               {"<Esc>tcn<Esc>", false},
               {"<Esc>pc<Right><Esc><Esc>", false},
               {"<Esc>pc<Enter><Esc>", false}};
  auto quit = [&](const std::string& keys) {
    while (windows.Depth() > 0) windows.Close();
    app = std::make_unique<App>(ui, dos);
    waits.clear();
    return Run("x" + keys);
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quit(std::string(c.keys) + "fq<Pause>n"), 0) << c.keys;
    EXPECT_EQ(!waits.empty() && Shows("Save menu TOP.MNU (Y/N)"), c.asks) << c.keys;
    EXPECT_EQ(console.KeysLeft(), c.asks ? 0u : 1u) << c.keys;  // without a question the n is left
    while (console.KeysLeft() > 0) console.ReadKey();
  }
  // Y at the question keeps what was imported.
  quit("<Esc>tit<Enter><Esc><Esc>fq<Pause>y");
  MenuDocument written;
  DecodeMenu(dir.Read("TOP.MNU"), written);
  EXPECT_EQ(written.text.Line(1).text, "Imported");
}

TEST_F(AppTest, AHangUpWithUnsavedChangesLeavesAnEmergencyCopy) {
  const std::string before = dir.Read("TOP.MNU");
  console.EndAtScriptEnd(SIGHUP);
  EXPECT_EQ(Run("x<Del>y"), 128 + SIGHUP);  // the only command erased, then the line drops
  EXPECT_EQ(app->EndSignal(), SIGHUP);
  EXPECT_EQ(dir.Read("TOP.MNU"), before);  // the menu itself is not touched
  ASSERT_TRUE(dir.Has("TOP.MNU.save"));
  MenuDocument copy;
  EXPECT_TRUE(DecodeMenu(dir.Read("TOP.MNU.save"), copy).empty());
  EXPECT_EQ(copy.commandCount, 0);
  EXPECT_EQ(copy.text.Line(1).text, "Main menu");
  EXPECT_EQ(app->Farewell(), "kestrel: the terminal went away; the unsaved changes to TOP.MNU were written to " +
                                 dir.Path("TOP.MNU.save") + ".");
}

TEST_F(AppTest, AHangUpDuringAWalkKeepsTheMenuBeingEdited) {
  console.EndAtScriptEnd(SIGHUP);
  // The only command erased; Commands, QBBS simulate, ANSI menus, level 0,
  // no save: the walk shows TOP.MNU from its file when the line drops.
  EXPECT_EQ(Run("x<Del>y<Esc>cq<Enter><Enter><Pause>n"), 128 + SIGHUP);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_TRUE(test::Shows(waits[0], "Save menu TOP.MNU (Y/N)"));
  EXPECT_EQ(TextOf(waits[1], 1, 1, 10), "Main menu ");
  EXPECT_EQ(TextOf(waits[1], 1, 3, 10), "Command : ");
  MenuDocument copy;
  EXPECT_TRUE(DecodeMenu(dir.Read("TOP.MNU.save"), copy).empty());
  EXPECT_EQ(copy.commandCount, 0);
  EXPECT_EQ(copy.text.Line(1).text, "Main menu");
}

TEST_F(AppTest, AReadOnlyMenuIsNotSavedAtQuitAndAHangUpStillKeepsTheChanges) {
  const std::string before = dir.Read("TOP.MNU");
  ASSERT_EQ(::chmod(dir.Path("TOP.MNU").c_str(), 0444), 0);
  console.EndAtScriptEnd(SIGHUP);
  // The only command erased; Quit, Y: refused, and the line drops there.
  EXPECT_EQ(Run("x<Del>y<Esc>fqy"), 128 + SIGHUP);
  EXPECT_TRUE(ShownAtWait("TOP.MNU is read-only - the menu was not saved."));
  EXPECT_EQ(dir.Read("TOP.MNU"), before);
  MenuDocument copy;
  EXPECT_TRUE(DecodeMenu(dir.Read("TOP.MNU.save"), copy).empty());
  EXPECT_EQ(copy.commandCount, 0);
}

TEST_F(AppTest, AnEndWithNothingUnsavedWritesNothing) {
  for (int sig : {SIGHUP, SIGTERM}) {
    app = std::make_unique<App>(ui, dos);
    console.EndAtScriptEnd(sig);
    EXPECT_EQ(Run("x<Down>"), 128 + sig);
    EXPECT_EQ(app->EndSignal(), sig);
    EXPECT_EQ(app->Farewell(), "");
    EXPECT_FALSE(dir.Has("TOP.MNU.save"));
  }
}

TEST_F(AppTest, TheEmergencyCopyGoesToTheStartDirectoryWhenTheMenuDirectoryFails) {
  StartUp("x");
  State().doc.saved = false;
  State().bbs.menuDirectory = dir.Path("GONE");
  auto written = WriteEmergencyCopy(State());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, dir.Path("TOP.MNU.save"));
  EXPECT_EQ(dir.Read("TOP.MNU.save"), dir.Read("TOP.MNU"));
}

TEST_F(AppTest, TheEmergencyCopyNeverWritesThroughALinkAndKeepsAnEarlierCopy) {
  // A link planted where the copy goes: its target is never written; the
  // copy takes the next free name beside it.
  test::TempDir elsewhere;
  const std::string precious = elsewhere.File("precious", "keep me");
  ASSERT_EQ(::symlink(precious.c_str(), dir.Path("TOP.MNU.save").c_str()), 0);
  StartUp("x");
  State().doc.saved = false;
  auto beside = WriteEmergencyCopy(State());
  ASSERT_TRUE(beside) << beside.error();
  EXPECT_EQ(*beside, dir.Path("TOP.MNU.save.1"));
  EXPECT_EQ(elsewhere.Read("precious"), "keep me");
  EXPECT_EQ(dir.Read("TOP.MNU.save.1"), dir.Read("TOP.MNU"));

  // An earlier copy nobody took back is moved aside, not replaced.
  std::filesystem::remove(dir.Path("TOP.MNU.save"));
  std::filesystem::remove(dir.Path("TOP.MNU.save.1"));
  dir.File("TOP.MNU.save", "the first run's changes");
  auto written = WriteEmergencyCopy(State());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(dir.Read("TOP.MNU.save.1"), "the first run's changes");
  EXPECT_EQ(dir.Read("TOP.MNU.save"), dir.Read("TOP.MNU"));
}

TEST_F(AppTest, ACopyInTheStartDirectoryIsToldTooAndAFifoIsNoCopy) {
  test::TempDir start;
  dir.File("CONFIG.BBS", EncodeConfigBbs(dir.Path(), dir.Path(), {}));  // the menus stay in `dir`
  SetupConfig setup;
  setup.quickBbsDirectory = dir.Path() + "/";
  start.File("KESTREL.CTL", EncodeSetupRecord(setup));
  Dos fromStart(DriveMap{}, start.Path());
  app = std::make_unique<App>(ui, fromStart);
  start.File("TOP.MNU.save", "changes");
  StartUp("x");
  Type("<Pause><Esc>");
  EXPECT_THROW(app->MainLoop(), KeyScriptExhausted);
  EXPECT_NE(TextOf(waits[0], 1, 25, 80).find("are in TOP.MNU.save in the start directory."), std::string::npos)
      << TextOf(waits[0], 1, 25, 80);

  std::filesystem::remove(start.Path("TOP.MNU.save"));
  ASSERT_EQ(::mkfifo(start.Path("TOP.MNU.save").c_str(), 0644), 0);
  app = std::make_unique<App>(ui, fromStart);
  StartUp("x");
  EXPECT_TRUE(State().list.notice.empty());
}

TEST_F(AppTest, ANewerEmergencyCopyIsToldOnTheBottomLineUntilAKey) {
  dir.File("TOP.MNU.save", dir.Read("TOP.MNU"));
  // An older copy says nothing; a newer one is told once.
  const struct timespec older[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path("TOP.MNU.save").c_str(), older, 0), 0);
  StartUp("x");
  Type("<Pause><Down>");
  EXPECT_THROW(app->MainLoop(), KeyScriptExhausted);
  EXPECT_EQ(TextOf(waits[0], 1, 25, 8), "└──────┴");

  app = std::make_unique<App>(ui, dos);
  waits.clear();
  const struct timespec newer[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  const struct timespec oldMenu[2] = {{2000, 0}, {2000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path("TOP.MNU").c_str(), oldMenu, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path("TOP.MNU.save").c_str(), newer, 0), 0);
  StartUp("x");
  Type("<Pause><Down>");
  EXPECT_THROW(app->MainLoop(), KeyScriptExhausted);
  EXPECT_NE(TextOf(waits[0], 1, 25, 80).find(" Unsaved changes of an earlier run were kept in TOP.MNU.save. "),
            std::string::npos);
  // The key is the list's: the cursor moved, and the bottom line is back.
  EXPECT_EQ(State().list.listCursor, 2);
  EXPECT_EQ(TextAt(1, 25, 8), "└──────┴");
}

TEST_F(AppTest, AStartUpMenuThatCannotBeReadIsNamedInTheErrorBox) {
  dir.Dir("BROKEN.MNU");
  ASSERT_EQ(::symlink("GONE.MNU", dir.Path("LINKED.MNU").c_str()), 0);
  const struct {
    const char* argument;
    const char* message;
  } cases[] = {{"broken", "cannot read BROKEN.MNU: it is a directory - the menu was not"},
               {"linked", "cannot open LINKED.MNU: it is a symbolic link to GONE.MNU,"}};
  for (const auto& c : cases) {
    app = std::make_unique<App>(ui, dos);
    waits.clear();
    StartUp("x<Pause>k", c.argument);
    EXPECT_TRUE(Shows(c.message)) << c.argument;
    EXPECT_EQ(State().doc.fileName, "NONAME.MNU");
    while (windows.Depth() > 0) windows.Close();
  }
  // A menu that is simply not there is no news.
  app = std::make_unique<App>(ui, dos);
  waits.clear();
  StartUp("x", std::string("absent"));
  EXPECT_TRUE(waits.empty());
}

TEST_F(AppTest, AMenuFileLongerThanAMenuIsSaidToLoseItsRest) {
  dir.File("BIG.MNU", FixtureMenu({}) + std::string(kRecordSize * 52, '\0'));
  StartUp("x<Pause>k", std::string("big"));
  EXPECT_TRUE(Shows("BIG.MNU holds more than a menu"));
  EXPECT_EQ(State().doc.fileName, "BIG.MNU");
}

}  // namespace
}  // namespace kestrel
