#include "commands/BulkReplace.h"

#include <vector>

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class BulkReplaceTest : public test::SessionFixture {
 protected:
  // A menu whose commands carry these data, the list drawn on command 1.
  void Datas(const std::vector<std::string>& datas) {
    Commands(static_cast<int>(datas.size()));
    for (size_t i = 0; i < datas.size(); ++i) Doc().Command(static_cast<int>(i) + 1).data = datas[i];
    ShowList(true);
  }

  // Runs a replace command on a script that it must use up.
  void Run(void (*command)(Session&), std::string_view keys) {
    waits.clear();
    Type(keys);
    command(session);
    EXPECT_EQ(console.KeysLeft(), 0u) << keys;
  }

  std::vector<std::string> DataOfCommands() {
    std::vector<std::string> out;
    for (int i = 1; i <= Doc().commandCount; ++i) out.push_back(Doc().Command(i).data);
    return out;
  }
};

// The list row under the cursor bar on a screen, 0 when there is none.
int BarRow(const TextScreen& s) {
  for (int row = 2; row <= 24; ++row)
    if (s.At(3, row).attr == kCursorRowAttr) return row;
  return 0;
}

TEST_F(BulkReplaceTest, DataReplaceChangesTheFirstMatchWithOrWithoutCase) {
  const std::vector<std::string> before{"main", "Main.mnu", "MAIN", "other", "MAINMAIN"};
  const std::vector<std::string> anyCase{"TOP", "TOP.mnu", "TOP", "other", "TOPMAIN"};
  const std::vector<std::string> exactCase{"main", "Main.mnu", "TOP", "other", "TOPMAIN"};
  const struct {
    const char* caseKey;
    bool sensitive;
    std::vector<int> askedRows;  // commands 1, 2, 3 and 5, or 3 and 5
    const std::vector<std::string>& after;
  } cases[] = {{"n", false, {2, 3, 4, 6}, anyCase},
               {"<Enter>", false, {2, 3, 4, 6}, anyCase},
               {"Y", true, {4, 6}, exactCase},
               {"<Esc>", true, {4, 6}, exactCase}};  // Escape asks for the stricter search and goes on
  for (const auto& c : cases) {
    Datas(before);
    session.replace = ReplaceState{};
    std::string keys = std::string("MAIN<Enter>TOP<Enter>") + c.caseKey;
    for (size_t i = 0; i < c.askedRows.size(); ++i) keys += "<Pause>y";
    Run(ReplaceData, keys);
    EXPECT_EQ(DataOfCommands(), c.after) << c.caseKey;
    EXPECT_EQ(session.replace.caseSensitive, c.sensitive) << c.caseKey;
    ASSERT_EQ(waits.size(), c.askedRows.size()) << c.caseKey;
    for (size_t i = 0; i < waits.size(); ++i) EXPECT_EQ(BarRow(waits[i]), c.askedRows[i]) << c.caseKey << i;
    EXPECT_FALSE(Doc().saved);
  }
  EXPECT_EQ(TextOf(waits[0], 35, 14, 1), "╒");
  EXPECT_EQ(TextOf(waits[0], 36, 15, 26), " Replace Data (Y/N/ESC) ? ");
}

TEST_F(BulkReplaceTest, AnEmptySearchTextPutsTheReplacementInFrontOfEveryData) {
  Datas({"", "X"});
  Run(ReplaceData, "<Enter>NEW<Enter>n<Pause>y<Pause>y");
  EXPECT_EQ(DataOfCommands(), (std::vector<std::string>{"NEW", "NEWX"}));
  EXPECT_EQ(waits.size(), 2u);  // both asked about, the empty data too
}

TEST_F(BulkReplaceTest, TheReplacementIsCutAt80AndNeverRepeats) {
  const struct {
    const char *data, *search, *replacement;
    bool sensitive;
    std::string after;
  } cases[] = {{"main", "MAIN", "MAINMAIN", false, "MAINMAIN"},
               {"A", "a", "b", true, "A"},  // not found: unchanged
               {"", "", "xy", true, "xy"}};
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceFirst(c.data, c.search, c.replacement, c.sensitive), c.after) << c.data;
  const std::string full = "MAIN" + std::string(76, '.');
  EXPECT_EQ(ReplaceFirst(full, "main", "LONGER", false), "LONGER" + std::string(74, '.'));
}

TEST_F(BulkReplaceTest, TheDialogsStandAtTheirPlaces) {
  Commands(0);
  session.replace.searchText = "OLD";
  Run(ReplaceData, "<Pause>NEW<Enter><Pause><Enter><Pause>n");
  ASSERT_EQ(waits.size(), 3u);
  const TextScreen& search = waits[0];
  EXPECT_EQ(TextOf(search, 23, 7, 29), "╔═══════ Search For ════════╗");
  EXPECT_EQ(TextOf(search, 25, 8, 3), "OLD");
  EXPECT_EQ(search.CursorColumn(), 25);  // on the first character
  EXPECT_EQ(search.At(25, 8).attr, 0x1F);
  EXPECT_EQ(search.At(24, 8).attr, 0x1E);
  const TextScreen& replace = waits[1];
  EXPECT_EQ(TextOf(replace, 28, 9, 29), "╔═══════ Replace By ════════╗");
  EXPECT_EQ(replace.CursorRow(), 10);
  EXPECT_EQ(replace.CursorColumn(), 30);
  const TextScreen& question = waits[2];
  EXPECT_EQ(TextOf(question, 34, 11, 1), "╔");
  EXPECT_EQ(TextOf(question, 35, 12, 24), " Upcase Sensitive (N/y) ");
  EXPECT_EQ(TextOf(question, 23, 8, 1), "║");  // the search window still under it
  EXPECT_EQ(session.replace.searchText, "NEW");
  EXPECT_EQ(session.replace.replacementText, "");
}

TEST_F(BulkReplaceTest, EscapeInAnEntryChangesNoCommand) {
  Datas({"MAIN"});
  session.replace.searchText = "OLD";
  session.replace.replacementText = "KEPT";
  Run(ReplaceData, "MAIN<Esc>");
  EXPECT_EQ(session.replace.searchText, "OLD");
  Run(ReplaceData, "MAIN<Enter>TOP<Esc>");
  EXPECT_EQ(session.replace.searchText, "MAIN");  // the new search text stays
  EXPECT_EQ(session.replace.replacementText, "KEPT");

  session.replace.flagsTemplate = {1, 2, 3, 4};
  Run(ReplaceFlags, "XXX<Esc>");
  EXPECT_EQ(session.replace.flagsTemplate, (FlagSets{1, 2, 3, 4}));
  session.replace.securityValue = 9;
  Run(ReplaceSecurity, "100<Esc>");
  EXPECT_EQ(session.replace.securityValue, 9);

  EXPECT_EQ(Doc().Command(1).data, "MAIN");
  EXPECT_EQ(Doc().Command(1).security, 1);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(BulkReplaceTest, EscapeAtTheThirdConfirmationKeepsTheAnswersGiven) {
  Commands(5);  // data MENU1 .. MENU5
  Run(ReplaceData, "MENU<Enter>M<Enter>n<Pause>y<Pause>n<Pause><Esc>");
  EXPECT_EQ(DataOfCommands(), (std::vector<std::string>{"M1", "MENU2", "MENU3", "MENU4", "MENU5"}));
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(List().listCursor, 3);
  EXPECT_EQ(BarRow(screen), 4);  // the bar stays on the third command
  EXPECT_EQ(AttrAt(3, 2), kRowAttr);
  EXPECT_TRUE(session.fileNameBox.has_value());  // the file-name box is back
}

TEST_F(BulkReplaceTest, AMenuWithoutCommandsAsksTheEntriesOnly) {
  // Any confirmation would find the script used up.
  Commands(0);
  Run(ReplaceData, "A<Enter>B<Enter>y");
  Run(ReplaceFlags, "X<Enter>");
  Run(ReplaceSecurity, "7<Enter>");
  EXPECT_EQ(session.replace.searchText, "A");
  EXPECT_EQ(session.replace.flagsTemplate, (FlagSets{1, 0, 0, 0}));
  EXPECT_EQ(session.replace.securityValue, 7);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(BarRow(screen), 2);  // the list redrawn, the bar on the add row
  EXPECT_EQ(windows.Depth(), 1u);  // only the file-name box
}

TEST_F(BulkReplaceTest, FlagsReplaceGivesTheTemplate) {
  Commands(2);
  Doc().Command(1).SetFlags({0xFF, 0x0F, 0xF0, 0x81});
  Doc().Command(2).SetFlags({0x11, 0, 0, 0});
  // The all-clear template, Y for the first command, N for the second.
  Run(ReplaceFlags, "<Pause><Enter><Pause>y<Pause>n");
  ASSERT_EQ(waits.size(), 3u);
  const TextScreen& mask = waits[0];
  EXPECT_EQ(TextOf(mask, 23, 8, 39), "╔═══════════════ Flags ═══════════════╗");
  EXPECT_EQ(TextOf(mask, 25, 9, 35), "-------- -------- -------- --------");
  EXPECT_EQ(mask.At(25, 9).attr, 0x1F);
  EXPECT_EQ(mask.CursorColumn(), 25);
  EXPECT_EQ(mask.GetCursorShape(), CursorShape::Normal);
  EXPECT_EQ(TextOf(waits[1], 21, 15, 27), " Replace Flags (Y/N/ESC) ? ");
  EXPECT_EQ(waits[1].GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(Doc().Command(1).Flags(), (FlagSets{0, 0, 0, 0}));
  EXPECT_EQ(Doc().Command(2).Flags(), (FlagSets{0x11, 0, 0, 0}));

  // Bits 0 and 7 of the first set; Tab to set D, x, two Left over the gap
  // to the last flag of set C, X; Left from the first flag wraps to the last.
  session.replace.flagsTemplate = {0x81, 0, 0, 0};
  Run(ReplaceFlags, "<Pause><Left><Pause><Right><Tab><Tab><Tab>x<Left><Left>X<Enter>y<Pause>n");
  EXPECT_EQ(TextOf(waits[0], 25, 9, 35), "X------X -------- -------- --------");
  EXPECT_EQ(waits[1].CursorColumn(), 59);
  EXPECT_EQ(session.replace.flagsTemplate, (FlagSets{0x81, 0, 0x80, 0x01}));
  EXPECT_EQ(Doc().Command(1).Flags(), (FlagSets{0x81, 0, 0x80, 0x01}));
}

TEST_F(BulkReplaceTest, SecurityAbove32000IsRefusedWithABeep) {
  Commands(2);
  Run(ReplaceSecurity, "<Pause>32001<Enter><Pause>32000<Enter><Pause>y<Pause>n");
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(TextOf(waits[0], 23, 9, 17), "╔══ Security ═══╗");
  EXPECT_EQ(TextOf(waits[0], 25, 10, 5), "0    ");
  EXPECT_EQ(TextOf(waits[1], 25, 10, 5), "32001");  // refused: the field open again
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(TextOf(waits[2], 13, 15, 30), " Replace Security (Y/N/ESC) ? ");
  EXPECT_EQ(Doc().Command(1).security, 32000);
  EXPECT_EQ(Doc().Command(2).security, 2);
  EXPECT_EQ(session.replace.securityValue, 32000);
  EXPECT_EQ(TextOf(screen, 35, 2, 5), "32000");
}

TEST_F(BulkReplaceTest, TheWalkBringsEachCommandIntoView) {
  const struct {
    int count, top, target;
    int shownTop, row;
  } cases[] = {{40, 1, 30, 13, 19},   // from below onto the 18th list row
               {30, 1, 29, 9, 22},    // the end of the list comes first
               {40, 20, 10, 5, 7}};   // from above onto the 6th
  for (const auto& c : cases) {
    Commands(c.count);
    List().listTop = List().listCursor = c.top;
    RedrawListRows(session);
    Doc().Command(c.target).data = "TARGET";
    Run(ReplaceData, "TARGET<Enter><Enter>n<Pause>n");
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(BarRow(waits[0]), c.row) << c.target;
    EXPECT_EQ(TextOf(waits[0], 10, c.row, 6), "TARGET");
    const std::string topData = "MENU" + std::to_string(c.shownTop);
    EXPECT_EQ(TextOf(waits[0], 10, 2, static_cast<int>(topData.size()) + 1), topData + " ");
    EXPECT_EQ(List().listTop, c.shownTop);
    EXPECT_EQ(List().listCursor, c.target);
    EXPECT_EQ(BarRow(screen), c.row);
  }
}

}  // namespace
}  // namespace kestrel
