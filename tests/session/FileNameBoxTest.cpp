/*
 * Shows the file name box for document names of different lengths and compares two of its rows
 * cell by cell up to the right frame.
 */
#include "session/FileNameBox.h"

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;

class FileNameBoxTest : public test::SessionFixture {};

TEST_F(FileNameBoxTest, ANameTooLongForTheBoxIsCutAtTheFrameWithAMark) {
  // The label takes columns 24 to 44 and the value 45 to 58, so 14 characters fit; a longer one
  // keeps 13 and ends in the mark. Directories are dropped first, so exactly-14.mnu fits whole.
  const struct {
    const char* fileName;
    const char* related;
    const char* menuRow;     // columns 24..59 of row 11
    const char* relatedRow;  // the same of row 13
  } cases[] = {
      {"MAIN.MNU", "mainscr", "Menu File Name     : MAIN.MNU      ║", "Related Text File  : MAINSCR       ║"},
      {"C:\\QBBS\\exactly-14.mnu", "", "Menu File Name     : exactly-14.mnu║",
       "Related Text File  :               ║"},
      {"/srv/a-very-long-menu-name.mnu", "a-long-related-file", "Menu File Name     : a-very-long-m»║",
       "Related Text File  : A-LONG-RELATE»║"},
  };
  for (const auto& c : cases) {
    Commands(1);
    Doc().fileName = c.fileName;
    Doc().Command(1) = FixtureCommand(40, c.related, 'A');
    ShowFileNameBox(session);
    EXPECT_EQ(TextAt(24, 11, 36), c.menuRow) << c.fileName;
    EXPECT_EQ(TextAt(24, 13, 36), c.relatedRow) << c.fileName;
    HideFileNameBox(session);
  }
}

}  // namespace
}  // namespace kestrel
