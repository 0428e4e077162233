/*
 * Pins the exact text of three listings: the table of a menu's commands, its display text and a
 * related text file. Each builder returns plain lines without line ends, closing with a form feed
 * as a line of its own, so whole vectors can be compared here without a printer. The menu listing
 * of an empty menu has no lines at all, while the two text listings keep their frame.
 */
#include "dumps/DumpListings.h"

#include <gtest/gtest.h>

#include "support/AppFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;

const std::string kHead = "+ Type +------ Data ------+ Key +-- Sec +--- A ------ B ------ C ------ D ----+";
const std::string kFoot = "+-----------------------------------------------------------------------------+";
const std::string kStars(75, '*');

TEST(DumpListings, OneLinePerCommandUnderTheHeadsOfItsColumns) {
  const struct {
    // The key column shows 1 as Auto, 'A' as the letter, and 13, 127 and 200 as numbers.
    MenuCommand command;
    // Each byte prints its lowest bit first: 0x02 gives -X------ and 0x80 gives -------X.
    std::array<std::uint8_t, 4> flags;
    const char* line;
  } cases[] = {
      {FixtureCommand(1, "MAIN", 1, "", 10), {0, 0, 0, 0},
       "|   1  | MAIN             |Auto |    10 | -------- -------- -------- -------- |"},
      {FixtureCommand(23, "12", 13, "", 0), {0, 0, 0, 0},
       "|  23  | 12               |  13 |     0 | -------- -------- -------- -------- |"},
      {FixtureCommand(5, "WELCOME", 'A', "", static_cast<std::int16_t>(65535)), {0x81, 0, 0, 0x02},
       "|   5  | WELCOME          |  A  |    -1 | X------X -------- -------- -X------ |"},
      {FixtureCommand(40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 200, "", 32767), {0xFF, 0, 0, 0},
       "|  40  | ABCDEFGHIJKLMNOP | 200 | 32767 | XXXXXXXX -------- -------- -------- |"},
      {FixtureCommand(7, "", 127, "", -32000), {0, 0, 0x80, 0},
       "|   7  |                  | 127 | -32000 | -------- -------- -------X -------- |"},  // wider than its column
  };
  for (const auto& c : cases) {
    MenuCommand command = c.command;
    command.SetFlags(c.flags);
    const std::string line = MenuDumpLine(command);
    EXPECT_EQ(line, c.line);
  }
  // The bars of a line stand under the corners of the head line.
  const std::string line = MenuDumpLine(cases[0].command);
  // Must stop the test on a mismatch, since the loop indexes the line by the length of the head.
  ASSERT_EQ(line.size(), kHead.size());
  for (size_t i = 0; i < kHead.size(); ++i) {
    if (kHead[i] == '+') {
      EXPECT_EQ(line[i], '|') << "column " << i + 1;
    }
  }
}

TEST(DumpListings, TheMenuDumpFramesItsCommandsAndNothingForAnEmptyMenu) {
  MenuDocument doc;
  ClearDocument(doc);
  EXPECT_EQ(MenuDumpLines(doc, "MAIN.MNU"), std::vector<std::string>{});
  doc.commandCount = 2;
  doc.Command(1) = FixtureCommand(1, "MAIN", 'M');
  doc.Command(2) = FixtureCommand(9, "", 'G');
  EXPECT_EQ(MenuDumpLines(doc, "MAIN.MNU"),
            (std::vector<std::string>{"", "", "Menu File Name : MAIN.MNU", "", kHead, MenuDumpLine(doc.Command(1)),
                                      MenuDumpLine(doc.Command(2)), kFoot, "\f"}));
}

TEST(DumpListings, TheInnerTextAsQuickBbsShowsIt) {
  const struct {
    const char* what;
    std::vector<std::string> text;  // display lines from line 1
    std::vector<std::string> printed;
  } cases[] = {
      {"no text at all", {}, {}},
      {"a line ending in ; runs on into the next without it", {"[M] Main;", " menu", "[G] Goodbye"},
       {"[M] Main menu", "[G] Goodbye"}},
      {"carets anywhere are dropped", {"^[M]^ Main ^menu^", "^;"}, {"[M] Main menu"}},
      {"carets go first: a ; before a caret runs on", {"A;^", "B"}, {"AB"}},
      {"empty lines inside are printed, those after the last are not", {"one", "", "", "four", "", ""},
       {"one", "", "", "four"}},
      {"a run-on last line still ends before the separator", {"one", "two;"}, {"one", "two"}},
  };
  for (const auto& c : cases) {
    MenuDocument doc;
    ClearDocument(doc);
    for (size_t i = 0; i < c.text.size(); ++i) doc.text.Line(static_cast<int>(i) + 1).text = c.text[i];
    // The frame is there even when nothing is printed; the two rows of stars then follow each
    // other directly.
    std::vector<std::string> expected = {"", "Menu File Name : TOP.MNU", "", kStars};
    expected.insert(expected.end(), c.printed.begin(), c.printed.end());
    expected.push_back(kStars);
    expected.push_back("\f");
    EXPECT_EQ(InnerTextDumpLines(doc, "TOP.MNU"), expected) << c.what;
  }
  // Line 50 counts as well.
  MenuDocument doc;
  ClearDocument(doc);
  doc.text.Line(50).text = "last";
  const auto lines = InnerTextDumpLines(doc, "TOP.MNU");
  EXPECT_EQ(lines.size(), 4u + 50u + 2u);
  EXPECT_EQ(lines[4 + 49], "last");
}

TEST(DumpListings, ARelatedFileFramedAndAtLeastOneLine) {
  EXPECT_EQ(RelatedTextDumpLines("MAINSCR", {"Welcome", "\xC9\xCD\xBB"}),
            (std::vector<std::string>{"", "Text file name : MAINSCR", "", kStars, "Welcome", "\xC9\xCD\xBB", kStars,
                                      "\f"}));
  // An empty file still gets one empty line between the stars, unlike an empty inner text.
  EXPECT_EQ(RelatedTextDumpLines("EMPTY", {}),
            (std::vector<std::string>{"", "Text file name : EMPTY", "", kStars, "", kStars, "\f"}));
}

}  // namespace
}  // namespace kestrel
