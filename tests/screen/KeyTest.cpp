/*
 * Checks that characters, keys and mouse events survive translation between their forms: CP437
 * bytes and Unicode, script notation and event values, event values and printed names. Expected
 * values are written out by hand, and several tests also feed a result back through the opposite
 * conversion, so both directions have to agree. The console tests play a script through one
 * ScriptedConsole, where each read uses up input, so their statements depend on running in the
 * order written.
 */
#include "screen/Key.h"

#include <gtest/gtest.h>

#include "screen/Cp437.h"
#include "screen/InputEvent.h"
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
  // Byte 0 stays out of the table because it cannot round-trip: it reads as a space, and a space
  // converts back to 0x20. The loop over all bytes in the next test starts at 1 for the same
  // reason.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437, EveryByteRoundTripsAndForeignCharactersHaveNoForm) {
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(c))), c) << c;
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'ł'), std::nullopt);
  // Two characters share this byte: β is accepted going in, but 0xE1 reads back as ß, as the table
  // above requires.
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(KeyScript, NamesAndTextBecomeKeys) {
  // Covers each way to write a key. Ctrl-E becomes character 5 because E is the fifth letter, <lt>
  // stands for the bracket that would otherwise open a name, and <#130> is a decimal character
  // code, 0x82.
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
  // Codes run along a keyboard row, not the alphabet: Z, X, C are 44, 45, 46. Either letter case
  // gives the same key, and AltLetter answers in upper case, so 'a' goes to 30 and returns as 'A'.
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
  // Without a name of its own, a character prints as # and its decimal code, and an extended key
  // as Scan- and its code.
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
  // Alt-Up is 152, also above 128, so Unshifted must recognise the shifted arrows themselves (200
  // - 128 = 72 for Up) and not subtract 128 from every high code.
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
  // At this point b is still ahead of the pause, so the flush stops there. The next ReadKey counts
  // as waiting and releases c; with the script used up, a further read throws instead of blocking.
  console.FlushKeys();  // throws away b, not c
  EXPECT_FALSE(console.KeyWaiting());
  EXPECT_EQ(console.ReadKey(), Key::Char('c'));
  EXPECT_THROW(console.ReadKey(), KeyScriptExhausted);
}

TEST(KeyScript, MouseNamesTypeWhatATerminalSends) {
  const MouseEvent press{MouseAction::Press, MouseButton::Left, 12, 5, 0, 1};
  const MouseEvent release{MouseAction::Release, MouseButton::Left, 12, 5, 0, 0};
  MouseEvent second = press;
  // Only the press carries the click count: 1, then 2 for the second press of a double click.
  // Releases, drags and wheel turns carry 0.
  second.clicks = 2;
  struct Case {
    const char* script;
    std::vector<InputEvent> events;
  };
  const Case cases[] = {
      {"<Click 12,5>", {press, release}},
      {"<DoubleClick 12,5>", {press, release, second, release}},
      {"<Press 12,5><Release 12,5>", {press, release}},
      {"<RightClick 1,2>",
       {MouseEvent{MouseAction::Press, MouseButton::Right, 1, 2, 0, 1},
        MouseEvent{MouseAction::Release, MouseButton::Right, 1, 2, 0, 0}}},
      {"<Drag 3,4>", {MouseEvent{MouseAction::Drag, MouseButton::Left, 3, 4, 0, 0}}},
      {"<wheeldown 30,8>x<WheelUp 30,9>",
       {MouseEvent{MouseAction::WheelDown, MouseButton::None, 30, 8, 0, 0}, Key::Char('x'),
        MouseEvent{MouseAction::WheelUp, MouseButton::None, 30, 9, 0, 0}}},
      {"<Ctrl-Shift-Press 2,2>", {MouseEvent{MouseAction::Press, MouseButton::Left, 2, 2, kMouseCtrl | kMouseShift, 1}}},
  };
  for (const auto& c : cases) {
    const auto batches = ParseInputScript(c.script);
    ASSERT_EQ(batches.size(), 1u) << c.script;
    EXPECT_EQ(batches[0], c.events) << c.script;
  }
  // In turn: a missing second coordinate, a zero where counting starts at 1, a non-number, an
  // unknown name, and one coordinate too many.
  for (const char* wrong : {"<Click 12>", "<Click 0,5>", "<Click a,5>", "<Clack 1,1>", "<Click 1,1,1>"})
    EXPECT_THROW(ParseInputScript(wrong), std::invalid_argument) << wrong;
  // Where keys alone are wanted, a mouse event is refused.
  EXPECT_THROW(ParseKeys("<Click 1,1>"), std::invalid_argument);
}

TEST(KeyScript, MouseEventsPrintNamesTheNotationReads) {
  const MouseEvent events[] = {
      {MouseAction::Press, MouseButton::Left, 12, 5, 0, 1},   {MouseAction::Press, MouseButton::Right, 1, 1, 0, 1},
      {MouseAction::Release, MouseButton::Middle, 3, 4, 0, 0}, {MouseAction::Release, MouseButton::None, 3, 4, 0, 0},
      {MouseAction::Drag, MouseButton::Left, 3, 5, 0, 0},     {MouseAction::WheelDown, MouseButton::None, 30, 8, 0, 0},
      {MouseAction::WheelLeft, MouseButton::None, 30, 8, 0, 0},
  };
  // Matched to events by index, so both arrays must keep the same order and length. The left
  // button goes unnamed, while a release with no known button prints as Any.
  const char* names[] = {"Click 12,5", "RightClick 1,1", "MiddleRelease 3,4", "AnyRelease 3,4",
                         "Drag 3,5",   "WheelDown 30,8", "WheelLeft 30,8"};
  for (size_t i = 0; i < std::size(events); ++i) {
    EXPECT_EQ(events[i].Name(), names[i]);
    // A click's name types the press and its release.
    const auto typed = ParseInputScript(std::string("<") + names[i] + ">")[0];
    ASSERT_FALSE(typed.empty()) << names[i];
    EXPECT_EQ(typed.front(), InputEvent(events[i])) << names[i];
  }
  EXPECT_EQ((MouseEvent{MouseAction::Press, MouseButton::Left, 2, 3, kMouseCtrl, 2}).Name(), "Ctrl-DoubleClick 2,3");
}

TEST(ScriptedConsole, MouseEventsReachOnlyAReaderOfEvents) {
  ScriptedConsole console("<Click 4,5>a<WheelDown 1,1><Click 6,7>");
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.ReadEvent(), InputEvent(MouseEvent{MouseAction::Press, MouseButton::Left, 4, 5, 0, 1}));
  // A reader of keys passes the mouse over: the release, then the key.
  EXPECT_EQ(console.ReadKey(), Key::Char('a'));
  // KeyWaiting looks past mouse events without consuming them, which is why the wheel event can
  // still be read next. ReadKey does discard those it passes.
  EXPECT_FALSE(console.KeyWaiting()) << "mouse events are no keys";
  EXPECT_EQ(console.ReadEvent().mouse->action, MouseAction::WheelDown);
  EXPECT_THROW(console.ReadKey(), KeyScriptExhausted);  // a click is never taken for a key
}

}  // namespace
}  // namespace kestrel
