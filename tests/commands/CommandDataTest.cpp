#include "commands/CommandData.h"

#include <sys/stat.h>

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::TextOf;

class CommandDataTest : public test::SessionFixture {
 protected:
  void SetUp() override {
    session.bbs.boards = {{"Combined", 0}, {"General", 1}, {"Sysop", 2}, {"Games", 5}, {"Chat", 8}};
    dir.Dir("QBBS");
    session.setup.quickBbsDirectory = dir.Path("QBBS/");
  }
  // The menu's commands, and the form on command `at` (the add row when it
  // is one past the last).
  CommandForm FormOn(const std::vector<MenuCommand>& commands, int at, CommandType type, bool flagsMode = true) {
    ClearDocument(Doc());
    for (size_t i = 0; i < commands.size(); ++i) Doc().Command(static_cast<int>(i) + 1) = commands[i];
    Doc().commandCount = static_cast<int>(commands.size());
    ShowList(flagsMode);
    List().listCursor = at;
    CommandForm form;
    form.workCommand = Doc().Command(at);
    form.workCommand.type = type;
    form.appended = at > Doc().commandCount;
    if (form.appended) ++Doc().commandCount;
    return form;
  }
  std::string Data(CommandForm& form, std::string_view keys) {
    Type(keys);
    EditCommandData(session, form);
    return form.workCommand.data;
  }
  bool ShowsChooser(const TextScreen& s) const { return TextOf(s, 33, 7, 14) == "Choose Board "; }
};

TEST_F(CommandDataTest, ATypeWithoutDataGetsEmptyDataAndNoWindow) {
  CommandForm form = FormOn({FixtureCommand(1, "MAIN", 'M')}, 1, 9);  // Logoff the System
  EXPECT_EQ(Data(form, ""), "");
  EXPECT_TRUE(form.formGoing);
  EXPECT_TRUE(waits.empty());
}

TEST_F(CommandDataTest, ANewMessageAreaStartsOnTheNearestEarlierOneOrOnBoardOne) {
  CommandForm form = FormOn({FixtureCommand(23, "5", 'R'), FixtureCommand(1, "MAIN", 'M')}, 3, 23);
  EXPECT_EQ(Data(form, "<Pause><Enter><Pause><Enter>"), "5");  // Games, highlighted at once
  EXPECT_EQ(TextOf(waits[0], 33, 11, 6), "Games ");
  EXPECT_EQ(waits[0].At(32, 11).attr, 0x70);
  EXPECT_EQ(TextOf(waits[1], 10, 4, 2), "5 ");  // the data field then opens on it

  form = FormOn({FixtureCommand(1, "MAIN", 'M')}, 2, 24);
  EXPECT_EQ(Data(form, "<Enter><Enter>"), "1");  // none before: board 1
}

TEST_F(CommandDataTest, DataThatIsNoNumberStartsOnCombinedAndABoardInNoEntryOnNothing) {
  CommandForm form = FormOn({FixtureCommand(23, "MAIN", 'R')}, 1, 23);
  EXPECT_EQ(Data(form, "<Pause><Enter><Enter>"), "0");
  EXPECT_EQ(waits[0].At(32, 8).attr, 0x70);  // Combined highlighted

  form = FormOn({FixtureCommand(23, "7", 'R')}, 1, 23);
  EXPECT_EQ(Data(form, "<Pause><Enter><Enter>"), "7");  // Enter on nothing: the data stays
  for (int row = 8; row <= 12; ++row) EXPECT_EQ(waits.back().At(32, row).attr, 0x0F);
  EXPECT_EQ(Data(form, "<Down><Enter><Enter>"), "0");   // the first movement key highlights
}

TEST_F(CommandDataTest, TypedTextAndEditedNamesBecomeTheData) {
  CommandForm form = FormOn({FixtureCommand(23, "1", 'R')}, 1, 23);
  EXPECT_EQ(Data(form, "12<Enter><Pause><Enter>"), "12");
  EXPECT_EQ(TextOf(AtWait(), 10, 2, 3), "12 ");
  form.workCommand.data = "1";
  EXPECT_EQ(Data(form, "<Down><Ctrl-E><Esc><Enter>"), "Sysop");
  EXPECT_EQ(Data(form, "<Esc><Enter>"), "Sysop");  // Escape in the chooser: the data stays
  EXPECT_TRUE(form.formGoing);
  EXPECT_EQ(Data(form, "<Esc>XX<Esc>"), "Sysop");  // Escape in the field: back, and the form stops
  EXPECT_FALSE(form.formGoing);
}

TEST_F(CommandDataTest, TheFileAreaDefaultIsTheNearestEarlierOne) {
  dir.Dir("QBBS/FILES/GENERAL");
  const std::vector<MenuCommand> menu = {FixtureCommand(31, "FILES\\OLD\\", 'L'), FixtureCommand(1, "M", 'M'),
                                         FixtureCommand(32, "FILES\\GENERAL\\", 'D')};
  const struct {
    const char* keys;
    const char* data;
  } cases[] = {{"<Enter>", "FILES\\GENERAL\\"},
               {"<End>NEW\\<Enter>n", "FILES\\GENERAL\\NEW\\"},
               {"<Home>X<Enter>n", "XFILES\\GENERAL\\"},
               {"<Right>X<Enter>n", "FXILES\\GENERAL\\"},
               {"<Left>FILES<Enter>", "FILES"},
               {"FILES\\GENERAL<Enter>", "FILES\\GENERAL"}};
  for (const auto& c : cases) {
    CommandForm form = FormOn(menu, 4, 33);
    EXPECT_EQ(Data(form, c.keys), c.data) << c.keys;
  }
}

TEST_F(CommandDataTest, AMissingDirectoryIsCreatedLevelByLevelAfterYes) {
  CommandForm form = FormOn({}, 1, 31);
  EXPECT_EQ(Data(form, "AREAS\\NEW\\ONE\\<Enter><Pause>y"), "AREAS\\NEW\\ONE\\");
  EXPECT_EQ(TextOf(AtWait(), 13, 15, 29), " Creat Sub directory (Y/N) ? ");
  EXPECT_TRUE(dir.HasDirectory("QBBS/AREAS/NEW/ONE"));

  form = FormOn({}, 1, 31);
  Data(form, "OTHER\\X<Enter>n");
  EXPECT_FALSE(dir.Has("QBBS/OTHER"));

  dir.File("QBBS/BLOCKED", "a file");  // a level cannot be made: told once, the data kept
  form = FormOn({}, 1, 31);
  EXPECT_EQ(Data(form, "BLOCKED\\SUB<Enter>y<Pause>k"), "BLOCKED\\SUB");
  bool told = false;
  for (int row = 1; row <= 25; ++row)
    if (TextOf(AtWait(), 1, row, 80).find("BLOCKED") != std::string::npos) told = true;
  EXPECT_TRUE(told);
}

TEST_F(CommandDataTest, ADriveRootKeepsItsBackslash) {
  ASSERT_TRUE(dos.MapDrive('C', (dir.Path("QBBS"))));
  CommandForm form = FormOn({}, 1, 31);
  EXPECT_EQ(Data(form, "C:\\<Enter>"), "C:\\");  // C:\ exists: no question
  EXPECT_EQ(console.KeysLeft(), 0u);
  form = FormOn({}, 1, 31);
  EXPECT_EQ(Data(form, "C:\\FILES\\<Enter>y"), "C:\\FILES\\");  // the data keeps its backslash
  EXPECT_TRUE(dir.HasDirectory("QBBS/FILES"));
}

TEST_F(CommandDataTest, ThePromptWindowStandsBesideOrAboveTheRow) {
  std::vector<MenuCommand> many;
  for (int j = 0; j < 30; ++j) many.push_back(FixtureCommand(1, "M", 'M'));
  const struct {
    bool flagsMode;
    int cursor, top;
    int windowRow;
  } cases[] = {
      {true, 1, 1, 2},    // row 2: R - 1 would be 1
      {true, 10, 1, 10},  // row 11: beside it
      {true, 23, 1, 22},  // row 24: R - 1 would be 23
      {false, 2, 1, 5},   // row 3: R - 3 is above the list, so R + 2 below
      {false, 20, 1, 18}, // row 21: three rows above
  };
  for (const auto& c : cases) {
    CommandForm form = FormOn(many, c.cursor, 1, c.flagsMode);
    List().listTop = c.top;
    waits.clear();
    Data(form, "<Pause><Enter>");
    const TextScreen& shown = AtWait();
    EXPECT_EQ(TextOf(shown, 38, c.windowRow, 1), "╔") << c.cursor;
    EXPECT_EQ(TextOf(shown, 77, c.windowRow + 2, 1), "╝") << c.cursor;
    EXPECT_EQ(TextOf(shown, 40, c.windowRow + 1, 17), "Enter a Menu Name");
    EXPECT_EQ(shown.At(40, c.windowRow + 1).attr, 0x1E);
    EXPECT_EQ(windows.Depth(), 0u);
  }
}

TEST_F(CommandDataTest, TheDirectoryQuestionShowsThePathItAsksAbout) {
  // The field keeps the new text in white on blue while the question is up,
  // in both layouts; afterwards its cells are as they were.
  const struct {
    bool flagsMode;
    int col, width;
  } layouts[] = {{true, 10, 16}, {false, 29, 34}};
  for (const auto& l : layouts) {
    waits.clear();
    CommandForm form = FormOn({FixtureCommand(31, "OLD", 'L')}, 1, 31, l.flagsMode);
    EXPECT_EQ(Data(form, "NEWAREA<Enter><Pause>n"), "NEWAREA");
    const TextScreen& asked = waits.back();
    ASSERT_EQ(TextOf(asked, 13, 15, 29), " Creat Sub directory (Y/N) ? ");
    EXPECT_EQ(TextOf(asked, l.col, 2, 8), "NEWAREA ");  // command 1 stands on row 2
    for (int i = 0; i < l.width; ++i) EXPECT_EQ(asked.At(l.col + i, 2).attr, 0x1F) << l.col + i;
    EXPECT_EQ(TextOf(screen, l.col, 2, 3), "OLD");  // put back once the question is answered
  }
}

TEST_F(CommandDataTest, ABoardNumberThatNoBoardHasHighlightsNothing) {
  for (const char* data : {"256", "-5", "65537", "300"}) {
    waits.clear();
    CommandForm form = FormOn({FixtureCommand(23, data, 'R')}, 1, 23);
    EXPECT_EQ(Data(form, "<Pause><Enter><Enter>"), data);
    for (int row = 8; row <= 12; ++row) EXPECT_EQ(waits[0].At(32, row).attr, 0x0F) << data << " row " << row;
  }
}

TEST_F(CommandDataTest, AreaPathsStayOnTheBbsDrives) {
  ASSERT_TRUE(dos.MapDrive('C', dir.Path()));
  // From the QuickBBS directory C:\QBBS: "..\..\.." stops at C:'s root and
  // "\X" is C:\X, inside the test's directory; nothing reaches the host's /.
  CommandForm form = FormOn({}, 1, 31);
  Data(form, "..\\..\\..\\CLIMBED<Enter>y");
  EXPECT_TRUE(dir.HasDirectory("CLIMBED"));
  form = FormOn({}, 1, 31);
  Data(form, "\\ROOTED\\AREA<Enter>y");
  EXPECT_TRUE(dir.HasDirectory("ROOTED/AREA"));
  struct stat st;
  EXPECT_NE(::stat("/CLIMBED", &st), 0);
  EXPECT_NE(::stat("/ROOTED", &st), 0);
}

}  // namespace
}  // namespace kestrel
