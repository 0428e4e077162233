#include "commands/MenuLoading.h"

#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

class MenuLoadingTest : public test::SessionFixture {};

TEST_F(MenuLoadingTest, TheSameMenuLoadedAfterItsSaveIsWhatWasSaved) {
  dir.File("main.mnu", test::FixtureMenu({test::FixtureCommand(1, "ONE", 'A'), test::FixtureCommand(1, "TWO", 'B')}));
  ASSERT_TRUE(LoadMenu(session, std::string("Main")));  // the name in another case
  EXPECT_EQ(Doc().commandCount, 2);
  EXPECT_EQ(Doc().Command(2).data, "TWO");

  // Changed, then loaded again: the save question, Yes, and what is read
  // is the file just written, not the one found before the question.
  Doc().Command(3) = test::FixtureCommand(1, "THREE", 'C');
  Doc().commandCount = 3;
  Doc().saved = false;
  Type("Y");
  ASSERT_TRUE(LoadMenu(session, std::string("MAIN")));
  EXPECT_EQ(Doc().commandCount, 3);
  EXPECT_EQ(Doc().Command(3).data, "THREE");
  EXPECT_TRUE(Doc().saved);
}

TEST_F(MenuLoadingTest, AMenuThatIsNotThereLeavesTheDocumentAlone) {
  dir.File("main.mnu", test::FixtureMenu({test::FixtureCommand(1, "ONE", 'A')}));
  ASSERT_TRUE(LoadMenu(session, std::string("MAIN")));
  EXPECT_FALSE(LoadMenu(session, std::string("NOWHERE")));
  EXPECT_EQ(Doc().commandCount, 1);
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
}

}  // namespace
}  // namespace kestrel
