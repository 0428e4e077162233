// Saving the document over a menu file that another program changed, and
// the word the list gives when another run has the menu open.
#include "session/DocumentFiles.h"

#include <unistd.h>

#include "commands/MenuLoading.h"
#include "files/FileOperations.h"
#include "menu/MenuFile.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::FixtureMenu;
using test::Shows;
using test::TextOf;

class DocumentFilesTest : public test::SessionFixture {
 protected:
  DocumentFilesTest() {
    dir.File("TOP.MNU", FixtureMenu({FixtureCommand(2, "MAIN", 'M'), FixtureCommand(9, "", 'G')}));
    dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(23, "1", 'R')}));
  }
  // The document's first command erased, as the list's Del does.
  void EraseFirst() {
    Doc().Command(1) = Doc().Command(2);
    --Doc().commandCount;
    Doc().saved = false;
  }
  const std::string theirs = FixtureMenu({FixtureCommand(2, "MAIN", 'M')});
};

TEST_F(DocumentFilesTest, ASaveOverAMenuChangedOnDiskAsksAndNKeepsTheirs) {
  ASSERT_TRUE(LoadMenu(session, std::string("TOP")));
  EraseFirst();
  dir.File("TOP.MNU", theirs);  // another Kestrel erased command 2 and saved

  Type("<Pause>n");
  FileSave(session);
  ASSERT_FALSE(waits.empty());
  EXPECT_TRUE(Shows(waits.back(), " Warning "));
  EXPECT_TRUE(Shows(waits.back(), "TOP.MNU changed on disk since it was read."));
  EXPECT_TRUE(Shows(waits.back(), "Overwrite ? (Y/N)"));
  EXPECT_EQ(dir.Read("TOP.MNU"), theirs);
  EXPECT_FALSE(Doc().saved);

  // Y writes ours; after that the file is ours as written, and the next
  // save asks nothing.
  Type("<Pause>y");
  FileSave(session);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(dir.Read("TOP.MNU"), EncodeMenu(Doc()));
  const size_t asked = waits.size();
  Doc().Command(1).data = "AGAIN";
  Doc().saved = false;
  FileSave(session);
  EXPECT_EQ(waits.size(), asked);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(dir.Read("TOP.MNU"), EncodeMenu(Doc()));
}

TEST_F(DocumentFilesTest, EveryWayOfSavingHoldsToTheFileAsRead) {
  // The save question of a load, and Write to under the menu's own name.
  ASSERT_TRUE(LoadMenu(session, std::string("TOP")));
  EraseFirst();
  dir.File("TOP.MNU", theirs);
  Type("<Pause>y<Pause>n");  // "Save menu TOP.MNU (Y/N)" y, then the warning's N
  EXPECT_FALSE(LoadMenu(session, std::string("MAIN")));
  EXPECT_TRUE(Shows(waits.back(), "TOP.MNU changed on disk since it was read."));
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_EQ(dir.Read("TOP.MNU"), theirs);

  Type("<Enter><Pause>n");
  FileWriteTo(session);
  EXPECT_TRUE(Shows(waits.back(), "TOP.MNU changed on disk since it was read."));
  EXPECT_EQ(dir.Read("TOP.MNU"), theirs);
  EXPECT_FALSE(Doc().saved);

  // Another name is another file: written without a word.
  Type("other<Enter>");
  FileWriteTo(session);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(dir.Read("OTHER.MNU"), EncodeMenu(Doc()));
  EXPECT_EQ(dir.Read("TOP.MNU"), theirs);
}

TEST_F(DocumentFilesTest, TheListTellsOfAnotherRunThatHasTheMenuOpen) {
  const LockAttempt other = LockForEditing(dir.Path("TOP.MNU"));
  ASSERT_TRUE(other.lock.Held());
  ASSERT_TRUE(LoadMenu(session, std::string("TOP")));
  EXPECT_EQ(List().notice, "TOP.MNU is open in another Kestrel (process " + std::to_string(::getpid()) + ")");
  EXPECT_FALSE(session.menuLock.Held());
  Type("<Pause><Esc>");
  EditCommandList(session);
  EXPECT_TRUE(Shows(waits.back(), " TOP.MNU is open in another Kestrel (process "));

  // A menu nobody else has is held while it is open, and let go after.
  List().notice.clear();
  ASSERT_TRUE(LoadMenu(session, std::string("MAIN")));
  EXPECT_TRUE(List().notice.empty());
  EXPECT_TRUE(session.menuLock.Held());
  EXPECT_TRUE(dir.Has(".MAIN.MNU.kestrel.lock"));
  FileNew(session);
  EXPECT_FALSE(session.menuLock.Held());
  EXPECT_FALSE(dir.Has(".MAIN.MNU.kestrel.lock"));
}

}  // namespace
}  // namespace kestrel
