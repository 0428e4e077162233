/*
 * Scripted keys drive the two prompt editors, and the header and the saved flag are checked
 * afterwards. Type must queue the keys before an editor runs; a <Pause> leaves a screen in waits.
 * The text editor clears the saved flag even on Escape, the colour editor only when the pair
 * differs.
 */
#include "text/PromptLine.h"

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class PromptLineTest : public test::SessionFixture {
 protected:
  MenuHeader& Header() { return Doc().header; }
};

TEST_F(PromptLineTest, LineEditKeepsTheBlanksAtBothEndsOfThePrompt) {
  ASSERT_EQ(Header().promptText, "Command : ");
  Type("<Pause><Enter>");
  EditPromptLine(session);
  const TextScreen& box = waits[0];
  EXPECT_TRUE(test::EntryBoxAt(box, 39, 7, 35, "Prompt"));
  // 9 characters and 26 blanks fill the 35 cells, so the prompt's own trailing blank looks like
  // padding here; only the stored string proves it was kept.
  EXPECT_EQ(TextOf(box, 41, 8, 35), "Command :" + std::string(26, ' '));
  EXPECT_EQ(Header().promptText, "Command : ");  // with its trailing blank
  EXPECT_FALSE(Doc().saved);

  Type("  Your choice ? ^ <Enter>");
  EditPromptLine(session);
  EXPECT_EQ(Header().promptText, "  Your choice ? ^ ");
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(PromptLineTest, ACancelledLineEditKeepsThePromptButMarksTheMenuChanged) {
  ASSERT_TRUE(Doc().saved);
  Type("Gone<Esc>");
  EditPromptLine(session);
  EXPECT_EQ(Header().promptText, "Command : ");
  EXPECT_FALSE(Doc().saved);
}

TEST_F(PromptLineTest, ColorsEditTakesThePairFromTheChooserAndEscapeKeepsIt) {
  Header().promptForeground = 7;
  Header().promptBackground = 0;
  Type("<Pause><Right><Down><Enter>");
  EditPromptColors(session);
  EXPECT_NE(TextOf(waits[0], 14, 3, 57).find(" Choose Prompt Color "), std::string::npos);
  EXPECT_EQ(Header().promptForeground, 8);
  EXPECT_EQ(Header().promptBackground, 1);
  EXPECT_FALSE(Doc().saved);  // other colours: a change Quit asks about

  // Escape, and Enter on the pair it started on, change nothing.
  Doc().saved = true;
  // From 8 on 1 these keys lead to 6 on 0, so the unchanged pair shows that Escape drops the move.
  Type("<Left><Left><Up><Esc>");
  EditPromptColors(session);
  EXPECT_EQ(Header().promptForeground, 8);
  EXPECT_EQ(Header().promptBackground, 1);
  Type("<Enter>");
  EditPromptColors(session);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
