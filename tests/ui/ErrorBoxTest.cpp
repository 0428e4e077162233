/*
 * Checks that an error message beeps once, waits for a fresh key and leaves neither a window nor a
 * changed cell behind.
 */
#include "ui/ErrorBox.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using ErrorBoxTest = test::ScreenFixture;
using test::TextOf;

TEST_F(ErrorBoxTest, ShowsTheMessageUntilAKeyThenPutsTheScreenBack) {
  FillPattern();
  const auto before = Snapshot();
  Type("typed ahead<Pause>x");  // typed ahead: thrown away, the message must be seen
  ErrorBox(ui, "cannot write MAIN.MNU: No space left on device");
  ASSERT_EQ(waits.size(), 1u);
  int found = 0;
  // The message is searched for row by row, so the test does not depend on where the box is
  // placed.
  for (int row = 1; row <= 25; ++row) {
    const std::string text = TextOf(AtWait(), 1, row, 80);
    if (text.find("cannot write MAIN.MNU: No space left on device") != std::string::npos) found = row;
    if (text.find("Press any key") != std::string::npos) {
      EXPECT_GT(row, found);
    }
  }
  EXPECT_GT(found, 0);
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
