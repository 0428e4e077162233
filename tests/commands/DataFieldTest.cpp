#include "commands/DataField.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class DataFieldTest : public test::ScreenFixture {
 protected:
  DataFieldResult Edit(const std::string& text, std::string_view keys, int width = 15) {
    Type(keys);
    return EditDataField(ui, 10, 5, width, text);
  }
};

TEST_F(DataFieldTest, TheFirstCharacterReplacesTheTextUnlessAKeyEditsFirst) {
  const struct {
    const char* keys;
    const char* result;
  } cases[] = {
      {"X<Enter>", "X"},                 // fresh: typing replaces
      {"<End>X<Enter>", "FILES\\X"},     // End, Home and Right keep the text
      {"<Home>X<Enter>", "XFILES\\"},    // (insert mode)
      {"<Right>X<Enter>", "FXILES\\"},
      {"<Left>X<Enter>", "X"},           // Left at the first position moves nothing: still fresh
      {"<Ins>Z<Enter>", "ZILES\\"},      // Ins ends the freshness; overwrite mode now
      {"<Del>Z<Enter>", "ZILES\\"},      // Del deletes, then inserts
      {"<BS>Z<Enter>", "ZFILES\\"},
      {"<End><BS><BS>Y<Enter>", "FILEY"},
      {"<Enter>", "FILES\\"},
  };
  for (const auto& c : cases) {
    const DataFieldResult r = Edit("FILES\\", c.keys);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.text, c.result) << c.keys;
  }
}

TEST_F(DataFieldTest, EscapeGivesTheTextBack) {
  const DataFieldResult r = Edit("MAIN", "<End>XYZ<Esc>");
  EXPECT_TRUE(r.escaped);
  EXPECT_EQ(r.text, "MAIN");
}

TEST_F(DataFieldTest, TheFieldShowsWidthPlusOneCharactersAndScrolls) {
  FillPattern();
  const auto before = Snapshot();
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Type("<Pause><End><Pause><Home><Pause><Enter>");
  EXPECT_EQ(EditDataField(ui, 10, 5, 15, text).text, text);
  EXPECT_EQ(TextOf(waits[0], 10, 5, 17), "ABCDEFGHIJKLMNOP ");  // 16 shown, the 17th cell blank
  EXPECT_EQ(waits[0].At(10, 5).attr, 0x1F);
  EXPECT_EQ(waits[0].At(26, 5).attr, 0x1F);
  EXPECT_EQ(waits[0].CursorColumn(), 10);
  EXPECT_EQ(waits[0].GetCursorShape(), CursorShape::Underline);
  EXPECT_EQ(TextOf(waits[1], 10, 5, 17), "LMNOPQRSTUVWXYZ  ");  // End: the tail
  EXPECT_EQ(waits[1].CursorColumn(), 25);
  EXPECT_EQ(TextOf(waits[2], 10, 5, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Snapshot(), before);  // the cells come back when the edit ends
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
}

TEST_F(DataFieldTest, TypingGrowsTheTextTo78AndInsertingTo79) {
  const std::string typed(90, 'x');
  EXPECT_EQ(Edit("", typed + "<Enter>", 33).text.size(), 78u);
  const std::string full(78, 'a');
  EXPECT_EQ(Edit(full, "<Home>b<Enter>", 33).text, "b" + full);
  EXPECT_EQ(Edit(full + "c", "<Home>b<Enter>", 33).text, full + "c");  // 79: nothing more goes in
}

}  // namespace
}  // namespace kestrel
