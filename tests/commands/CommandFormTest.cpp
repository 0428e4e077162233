#include "commands/CommandForm.h"

#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class CommandFormTest : public test::SessionFixture {
 protected:
  // The picker opens on "Goto New Menu" for an empty slot: Escape closes that
  // sub-menu, M opens Message Base, R picks Read Messages.
  static constexpr const char* kPickReadMessages = "<Esc>mr";
};

TEST_F(CommandFormTest, AddingASixthCommandStepByStep) {
  Commands(5, true);
  // (Escape in the board chooser leaves the data to the data field.)
  RunList(std::string("<End><Enter><Pause>") + kPickReadMessages + "<Pause><Esc><Pause>12<Enter><Pause>r<Enter>" +
          "<Pause>10<Enter><Pause><Enter><Esc>");
  ASSERT_EQ(Doc().commandCount, 6);
  const MenuCommand& added = Doc().Command(6);
  EXPECT_EQ(added.type, 23);
  EXPECT_EQ(added.data, "12");
  EXPECT_EQ(added.hotKey, 'R');
  EXPECT_EQ(added.security, 10);
  EXPECT_FALSE(Doc().saved);

  // Each step shows its cell in light cyan, the finished ones in white.
  ASSERT_GE(waits.size(), 6u);
  const int row = 7;
  EXPECT_EQ(waits[0].At(3, row).attr, 0x0B);            // type, while the picker is open
  EXPECT_EQ(TextOf(waits[1], 3, row, 4), " 23 ");       // data step: the new type in white
  EXPECT_EQ(waits[1].At(4, row).attr, 0x0F);
  EXPECT_EQ(waits[2].At(10, row).attr, 0x1F);           // the data field
  EXPECT_EQ(waits[3].At(10, row).attr, 0x0F);           // hot key step
  EXPECT_EQ(waits[3].At(29, row).attr, 0x0B);
  EXPECT_EQ(waits[3].GetCursorShape(), CursorShape::Underline);
  EXPECT_EQ(waits[3].CursorColumn(), 30);
  EXPECT_EQ(TextOf(waits[4], 35, row, 5), "5    ");     // security: the previous record's, unaligned
  EXPECT_EQ(waits[4].At(35, row).attr, 0x0B);
  EXPECT_EQ(TextOf(waits[5], 35, row, 5), "   10");     // flags step: security right-aligned in white
  EXPECT_EQ(waits[5].At(43, row).attr, 0x0B);
  EXPECT_EQ(waits[5].CursorColumn(), 43);
  EXPECT_EQ(screen.At(3, row).attr, 0x16);              // stored: the row highlighted
}

TEST_F(CommandFormTest, EscapeInAnyStepTakesTheWholeEditBack) {
  Commands(5, true);
  RunList(std::string("<End><Enter>") + kPickReadMessages + "<Esc>12<Enter>r<Esc><Esc>");
  EXPECT_EQ(Doc().commandCount, 5);
  EXPECT_EQ(TextOf(screen, 3, 7, 4), "    ");  // the add row is empty again
  EXPECT_EQ(AttrAt(3, 7), 0x16);

  const MenuCommand before = Doc().Command(2);
  RunList("<Home><Down><Enter><Esc><Esc><Esc>");  // Escape in the picker
  EXPECT_EQ(Doc().Command(2).type, before.type);
  RunList("<Enter><Enter>CHANGED<Enter>x<Enter><Pause>99<Enter><Esc><Esc>");  // Escape at the flags
  EXPECT_EQ(Doc().Command(2).data, before.data);
  EXPECT_EQ(Doc().Command(2).hotKey, before.hotKey);
  EXPECT_EQ(Doc().Command(2).security, before.security);
}

TEST_F(CommandFormTest, TheHotKey) {
  const struct {
    const char* keys;
    std::uint8_t stored;
  } cases[] = {{"a<Enter>", 'A'}, {"<Down><Enter>", 2}, {"9<Enter>", '9'}, {"<Ctrl-A><Enter>", 1}};
  for (const auto& c : cases) {
    Commands(1, false);
    Doc().Command(1).hotKey = ' ';
    // A blank candidate is not taken: Return alone does nothing first.
    RunList(std::string("<Enter><Enter>MENU1<Enter><Enter>") + c.keys + "<Pause><Enter><Esc>");
    EXPECT_EQ(Doc().Command(1).hotKey, c.stored) << c.keys;
  }
}

TEST_F(CommandFormTest, SecurityRefusesOutOfRangeAndReadsTheRestAsNumbers) {
  const struct {
    const char* typed;
    std::int16_t stored;
  } cases[] = {{"abc", 0}, {"", 0}, {"00100", 100}, {"32000", 32000}};
  for (const auto& c : cases) {
    Commands(1, false);
    RunList(std::string("<Enter><Enter>MENU1<Enter>A<Enter><Pause>") + (*c.typed ? c.typed : "<BS>") +
            "<Enter><Esc>");
    EXPECT_EQ(Doc().Command(1).security, c.stored) << c.typed;
  }
  // 32001 and -5 open the field again with the text typed; with a refused
  // text even Escape does.
  Commands(1, false);
  waits.clear();
  RunList("<Enter><Enter>MENU1<Enter>A<Enter><Pause>32001<Enter><Pause><End><BS><BS><BS><BS><BS>5<Enter><Esc>");
  EXPECT_EQ(TextOf(waits[1], 73, 2, 5), "32001");
  EXPECT_EQ(Doc().Command(1).security, 5);
  waits.clear();
  RunList("<Enter><Enter>MENU1<Enter>A<Enter><Pause>-5<Enter><Pause><Esc><Pause><BS><BS>7<Enter><Esc>");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[1], 73, 2, 5), "-5   ");
  EXPECT_EQ(TextOf(waits[2], 73, 2, 5), "-5   ");
  EXPECT_EQ(Doc().Command(1).security, 7);
}

TEST_F(CommandFormTest, AnAppendedCommandTakesTheRecordBeforeAsDefaults) {
  Commands(1, true);
  Doc().Command(1).security = 100;
  Doc().Command(1).flagsB = 0x05;
  RunList(std::string("<End><Enter>") + kPickReadMessages + "<Esc>1<Enter>R<Enter><Pause><Enter><Pause><Enter><Esc>");
  // (the security field, then the flags, each shown while they wait)
  EXPECT_EQ(TextOf(waits[0], 35, 3, 5), "100  ");
  EXPECT_EQ(TextOf(waits[1], 43, 3, 35), "-------- X-X----- -------- --------");
  EXPECT_EQ(Doc().Command(2).security, 100);
  EXPECT_EQ(Doc().Command(2).flagsB, 0x05);

  // The first command of an empty menu: the header's highlight background (7)
  // and its flag bytes.
  Commands(0, true);
  Doc().header.flagBytes = {0x80, 0, 0, 1};
  RunList(std::string("<Enter>") + kPickReadMessages + "<Esc>1<Enter>R<Enter><Pause><Enter><Enter><Esc>");
  ASSERT_EQ(Doc().commandCount, 1);
  EXPECT_EQ(Doc().Command(1).security, 7);
  EXPECT_EQ(Doc().Command(1).Flags(), (std::array<std::uint8_t, 4>{0x80, 0, 0, 1}));
}

TEST_F(CommandFormTest, AStoredSecurityWiderThanItsCellIsShownWhole) {
  Commands(1, true);
  Doc().Command(1).security = -32768;
  ShowList(true);
  EXPECT_EQ(TextOf(screen, 35, 2, 6), "-32768");  // the list shows it whole, in the blank before the bar
  // The security step edits all six characters; after 100 the flags step
  // shows it right-aligned and the sixth cell is blank again.
  RunList("<Enter><Enter>MENU1<Enter>A<Enter><Pause><End><BS><BS><BS><BS><BS><BS>100<Enter><Pause><Enter><Esc>");
  EXPECT_EQ(TextOf(waits[0], 35, 2, 6), "-32768");
  for (int col = 35; col <= 40; ++col) EXPECT_EQ(waits[0].At(col, 2).attr, 0x0B) << col;
  EXPECT_EQ(TextOf(waits[1], 35, 2, 6), "  100 ");
  EXPECT_EQ(waits[1].At(40, 2), (Cell{' ', 0x0F}));
  EXPECT_EQ(TextOf(waits[1], 41, 2, 1), "│");
  EXPECT_EQ(Doc().Command(1).security, 100);
}

TEST_F(CommandFormTest, TheFlagsMask) {
  Commands(1, true);
  Doc().Command(1).flagsA = 0xFF;
  // Left from A1 goes to D8; X there wraps to A1; then -, two Spaces
  // (toggling A2 and A3 off), Right, Tab through the sets back to A1, x.
  RunList("<Enter><Enter>MENU1<Enter>A<Enter><Pause>1<Enter><Left>X<Pause>-<Space><Space>"
          "<Right><Tab><Tab><Tab><Tab>x<Enter><Esc>");
  EXPECT_EQ(waits[1].CursorColumn(), 43);  // wrapped to the first flag of A
  const auto f = Doc().Command(1).Flags();
  EXPECT_EQ(f[0], 0b11111001);
  EXPECT_EQ(f[3], 0x80);  // D8
}

TEST_F(CommandFormTest, ThePickerOpensOnTheCommandsType) {
  Commands(1, false);
  Doc().Command(1).type = 27;
  RunList("<Enter><Pause><Esc><Esc><Esc>");
  const TextScreen& open = AtWait();
  EXPECT_EQ(TextOf(open, 26, 12, 14), " Message Base ");
  EXPECT_EQ(open.At(26, 12).attr, 0x70);  // highlighted at the top level
  EXPECT_EQ(TextOf(open, 36, 19, 18), " Post New Message ");
  EXPECT_EQ(open.At(36, 19).attr, 0x70);
  EXPECT_EQ(open.At(3, 2).attr, 0x0B);    // the type cell under edit

  Commands(0, false);
  RunList("<Enter><Pause><Esc><Esc><Esc>");
  EXPECT_EQ(TextOf(AtWait(), 36, 9, 15), " Goto New Menu ");
  EXPECT_EQ(AtWait().At(36, 9).attr, 0x70);
}

}  // namespace
}  // namespace kestrel
