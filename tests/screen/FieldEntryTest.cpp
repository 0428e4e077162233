/*
 * Runs the field editor EditField and the number editor EditNumber on scripted keys and checks the
 * returned text or value, the painted cells, the cursor and the beeps. Keys have to be queued with
 * Type before an editor is called, because the call returns only when the field is finished. If
 * the script runs out first, KeyScriptExhausted is thrown, and some tests use this to look at the
 * screen in the middle of an edit. Beep counts add up within a test.
 */
#include "screen/FieldEntry.h"

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

class FieldEntryTest : public test::ScreenFixture {
 protected:
  // By default the field covers columns 12 to 36 of row 16 and takes up to 75 characters, so
  // longer texts have to scroll. The two colours differ so that a test can tell an open field from
  // a finished one.
  FieldOptions Field(int maxLength = 75, int width = 25) {
    FieldOptions o;
    o.col = 12;
    o.row = 16;
    o.maxLength = maxLength;
    o.width = width;
    o.fieldAttr = 0x1F;
    o.doneAttr = 0x1E;
    o.cursorAtEnd = false;
    return o;
  }
  FieldResult Edit(const FieldOptions& o, const std::string& initial, std::string_view keys) {
    Type(keys);
    return EditField(ui, o, initial);
  }
};

TEST_F(FieldEntryTest, EditingKeys) {
  const struct {
    const char* initial;
    const char* keys;
    const char* result;
  } cases[] = {
      {"ABCDE", "<Right>xy<Enter>", "AxyDE"},                  // overwrite is the start mode
      {"ABCDE", "<Right><Ins>xy<Enter>", "AxyBCDE"},           // Ins: insert mode
      {"ABCDE", "<End>x<Enter>", "ABCDEx"},                    // End, then typing appends
      {"ABCDE", "<Del><Del><Enter>", "CDE"},
      {"ABCDE", "<End><BS><BS><Enter>", "ABC"},
      {"ABCDE", "<BS><Enter>", "ABCDE"},                       // nothing before the cursor
      {"one two three", "<Ctrl-Right><Ctrl-Right>X<Enter>", "one two Xhree"},
      {"one two three", "<End><Ctrl-Left>X<Enter>", "one two Xhree"},
      {"one two three", "<End><Home>X<Enter>", "Xne two three"},
      {"ABC", "<Left><Left><Right><Right><Right><Right>x<Enter>", "ABCx"},
  };
  for (const auto& c : cases) {
    FieldOptions o = Field();
    o.firstKeyReplaces = false;
    const FieldResult r = Edit(o, c.initial, c.keys);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.text, c.result) << c.initial << " + " << c.keys;
  }
}

// Only a printable key that comes first replaces the text. After End or Right the old text stays,
// and typing appends to it or overwrites it.
TEST_F(FieldEntryTest, TheFirstPrintableKeyReplacesTheText) {
  FieldOptions o = Field();
  o.upperCase = true;
  EXPECT_EQ(Edit(o, "NONAME.MNU", "m<Enter>").text, "M");
  EXPECT_EQ(Edit(o, "NONAME.MNU", "<End>main<Enter>").text, "NONAME.MNUMAIN");
  EXPECT_EQ(Edit(o, "NONAME.MNU", "<Right>x<Enter>").text, "NXNAME.MNU");
  o.firstKeyReplaces = false;
  EXPECT_EQ(Edit(o, "NONAME.MNU", "m<Enter>").text, "MONAME.MNU");
}

TEST_F(FieldEntryTest, BlanksAreTrimmedUnlessSwitchedOff) {
  FieldOptions o = Field();
  EXPECT_EQ(Edit(o, "  MAIN  ", "<Enter>").text, "MAIN");
  o.trim = false;
  EXPECT_EQ(Edit(o, "Command : ", "<Enter>").text, "Command : ");
}

TEST_F(FieldEntryTest, EscapeIsReportedWithTheTextAsTyped) {
  const FieldResult r = Edit(Field(), "abc", "<End>de<Esc>");
  EXPECT_TRUE(r.escaped);
  EXPECT_EQ(r.text, "abcde");
}

TEST_F(FieldEntryTest, ALongTextScrollsSidewaysInsideTheField) {
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  // A marker in column 37, the first cell to the right of the field (12 + 25), to catch painting
  // beyond the width.
  screen.Write(37, 16, "|", 0x07);
  Type("<End><Home><Enter>");
  const FieldResult r = EditField(ui, Field(), forty);
  EXPECT_EQ(r.text, forty);
  // When done the field shows the start of the text, 25 cells, in the done colour.
  EXPECT_EQ(TextAt(12, 16, 25), forty.substr(0, 25));
  EXPECT_EQ(AttrAt(12, 16), 0x1E);
  EXPECT_EQ(AttrAt(36, 16), 0x1E);
  EXPECT_EQ(TextAt(37, 16, 1), "|");  // nothing beyond the width
}

TEST_F(FieldEntryTest, EndShowsTheTailOfALongText) {
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  Type("<End>");  // then the script runs out while the field waits
  // The exception leaves the field as it was last drawn. It shows the last 40 - 16 = 24 characters
  // and a blank for the cursor, at column 12 + 24 = 36.
  EXPECT_THROW(EditField(ui, Field(), forty), KeyScriptExhausted);
  // The cursor stands after the last character, on the field's last cell.
  EXPECT_EQ(TextAt(12, 16, 25), forty.substr(16) + " ");
  EXPECT_EQ(screen.CursorColumn(), 36);
  EXPECT_EQ(AttrAt(12, 16), 0x1F);
}

TEST_F(FieldEntryTest, TheMaximumLengthIsKept) {
  FieldOptions o = Field(5, 5);
  EXPECT_EQ(Edit(o, "", "123456<Enter>").text, "12345");
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(screen.CursorColumn(), 17);  // just after the full field
  o.insert = true;
  // Home comes first, so the 0 does not replace the text. In insert mode the full field refuses it
  // with a beep instead of pushing the 5 out.
  EXPECT_EQ(Edit(o, "12345", "<Home>0<Enter>").text, "12345");
  EXPECT_EQ(console.Beeps(), 2);
}

TEST_F(FieldEntryTest, NumberEditorRefusesOutOfRangeInputAndReopens) {
  NumberOptions n;
  n.field = Field(5, 5);
  n.minimum = 0;
  n.maximum = 32000;
  // 32001 is above the maximum, so the field beeps and reopens with it; End and BS leave 3200, and
  // the 0 makes it 32000.
  Type("32001<Enter><End><BS>0<Enter>");
  NumberResult r = EditNumber(ui, n, 0);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.value, 32000);  // reopened with the typed text
  EXPECT_EQ(console.Beeps(), 1);

  // Letters and a value below the minimum are each refused with a beep, two more than before. The
  // first key typed after each reopening replaces the refused text.
  Type("abc<Enter>-5<Enter>77<Enter>");
  r = EditNumber(ui, n, 12);
  EXPECT_EQ(r.value, 77);
  EXPECT_EQ(console.Beeps(), 3);

  Type("99<Esc>");
  r = EditNumber(ui, n, 12);
  EXPECT_TRUE(r.escaped);
  // Escape gives back the initial value, not the 99 typed so far.
  EXPECT_EQ(r.value, 12);
}

TEST_F(FieldEntryTest, NumberEditorCanSayWhyItRefuses) {
  NumberOptions n;
  n.field = Field(5, 5);
  n.sayInvalid = true;
  Type("x<Enter>");
  EXPECT_THROW(EditNumber(ui, n, 0), KeyScriptExhausted);  // waiting on the message
  EXPECT_EQ(TextAt(12, 16, 32), "Invalid number. Press any key...");
  FillPattern();
  // Saved after the pattern has covered the message left by the abandoned first edit. The message
  // has 32 characters, columns 12 to 43, so this part lies beyond the five-cell field. Below, k
  // dismisses the message and Esc leaves the reopened field.
  const auto before = screen.Save(Rect{18, 16, 43, 16});
  Type("x<Enter>k<Esc>");
  EXPECT_TRUE(EditNumber(ui, n, 0).escaped);
  EXPECT_EQ(console.Beeps(), 0);
  EXPECT_EQ(screen.Save(Rect{18, 16, 43, 16}), before);  // the message is gone again
}

// The entire text has to be a number: blanks, trailing letters and a lone sign are refused, and
// leading zeros stay decimal. Twelve digits are refused whatever the size of long.
TEST(WholeNumber, Parsing) {
  const struct {
    const char* text;
    bool ok;
    long value;
  } cases[] = {{"100", true, 100}, {"00100", true, 100}, {"-5", true, -5}, {"+7", true, 7},
               {"", false, 0},     {"abc", false, 0},    {"12a", false, 0}, {" 1", false, 0},
               {"-", false, 0},    {"999999999999", false, 0}};
  for (const auto& c : cases) {
    long v = 0;
    EXPECT_EQ(ParseWholeNumber(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace kestrel
