#include "screen/Key.h"

#include <gtest/gtest.h>

#include "screen/Cp437.h"
#include "screen/ScriptedConsole.h"

namespace kestrel {
namespace {

TEST(Cp437, TableMatchesThePcCharacterSetBothWays) {
  struct Row {
    std::uint8_t byte;
    char32_t unicode;
  };
  const Row rows[] = {
      {0x01, U'☺'}, {0x03, U'♥'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x82, U'é'}, {0x9B, U'¢'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xD1, U'╤'}, {0xDB, U'█'}, {0xE1, U'ß'},
      {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Cp437ToUnicode(r.byte), r.unicode) << int(r.byte);
    EXPECT_EQ(UnicodeToCp437(r.unicode), r.byte) << int(r.byte);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437, EveryByteRoundTripsAndForeignCharactersHaveNoForm) {
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(c))), c) << c;
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'ł'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(KeyScript, NamesAndTextBecomeKeys) {
  const auto keys = ParseKeys("<Esc>F<Down><Enter><Alt-X><F1><Ctrl-Right><Ctrl-E><lt><#130><Alt-F10>a");
  const std::vector<Key> expected = {
      keys::Escape, Key::Char('F'), keys::Down, keys::Enter, Key::Extended(45), keys::F(1),
      keys::CtrlRight, Key::Char(5), Key::Char('<'), Key::Char(0x82), Key::Extended(113), Key::Char('a')};
  EXPECT_EQ(keys, expected);
  EXPECT_THROW(ParseKeys("<Nope>"), std::invalid_argument);
  EXPECT_THROW(ParseKeys("<Esc"), std::invalid_argument);
}

TEST(KeyScript, AltLettersFollowTheKeyboardRows) {
  const struct {
    char letter;
    int scan;
  } rows[] = {{'Q', 16}, {'P', 25}, {'a', 30}, {'L', 38}, {'Z', 44}, {'m', 50}, {'X', 45}, {'C', 46}};
  for (const auto& r : rows) {
    EXPECT_EQ(keys::Alt(r.letter), Key::Extended(static_cast<std::uint8_t>(r.scan))) << r.letter;
    EXPECT_EQ(keys::AltLetter(keys::Alt(r.letter)), std::toupper(r.letter));
  }
  EXPECT_EQ(keys::AltLetter(keys::Up), std::nullopt);
}

TEST(KeyScript, KeysPrintTheirNames) {
  EXPECT_EQ(keys::CtrlRight.Name(), "Ctrl-Right");
  EXPECT_EQ(keys::Alt('x').Name(), "Alt-X");
  EXPECT_EQ(keys::F(10).Name(), "F10");
  EXPECT_EQ(Key::Char(5).Name(), "Ctrl-E");
  EXPECT_EQ(keys::Enter.Name(), "Enter");
  EXPECT_EQ(Key::Char(0x82).Name(), "#130");
  EXPECT_EQ(Key::Extended(99).Name(), "Scan-99");
}

TEST(KeyScript, TheKeysBeyondThePcDesignHaveTheirCodesAndNames) {
  // The PC's own codes where it has the key; 128 above the plain arrow for
  // the shifted arrows, which it has not.
  const struct {
    const char* name;
    Key key;
    int scan;
  } rows[] = {{"Alt-Up", keys::AltUp, 152},       {"Alt-Down", keys::AltDown, 160},
              {"Ctrl-Up", keys::CtrlUp, 141},     {"Ctrl-Down", keys::CtrlDown, 145},
              {"Alt-Backspace", keys::AltBackspace, 14}, {"Shift-Up", keys::ShiftUp, 200},
              {"Shift-Down", keys::ShiftDown, 208}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.key, Key::Extended(static_cast<std::uint8_t>(r.scan))) << r.name;
    EXPECT_EQ(r.key.Name(), r.name);
    EXPECT_EQ(ParseKeys(std::string("<") + r.name + ">"), std::vector<Key>{r.key});
  }
  EXPECT_EQ(keys::Unshifted(keys::ShiftUp), keys::Up);
  EXPECT_EQ(keys::Unshifted(keys::ShiftDown), keys::Down);
  EXPECT_EQ(keys::Unshifted(keys::AltUp), keys::AltUp);
}

TEST(ScriptedConsole, ShiftedArrowsArePlainArrowsUnlessAskedFor) {
  ScriptedConsole console("<Shift-Up><Shift-Down><Shift-Up><Shift-Down>");
  EXPECT_EQ(console.ReadKey(), keys::Up);
  EXPECT_EQ(console.ReadKey(), keys::Down);
  EXPECT_EQ(console.ReadShiftedArrows(), keys::ShiftUp);
  EXPECT_EQ(console.ReadKey(), keys::Down);  // asked for one key only
}

TEST(ScriptedConsole, PausesHoldKeysBackUntilTheProgramWaits) {
  ScriptedConsole console("ab<Pause>c");
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), Key::Char('a'));
  console.FlushKeys();  // throws away b, not c
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), Key::Char('c'));
  EXPECT_THROW(console.ReadKey(), KeyScriptExhausted);
}

}  // namespace
}  // namespace kestrel
