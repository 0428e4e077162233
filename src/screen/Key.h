// Key: one key press as a PC program sees it: a character (a code page 437
// byte) or an extended key (a PC BIOS scan code, which arrives on a PC as a
// zero character followed by the code). Every key prints its name, so a
// failing test says "Ctrl-Right", not "0x74".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class Key {
 public:
  constexpr Key() = default;
  static constexpr Key Char(std::uint8_t c) { return Key(false, c); }
  static constexpr Key Extended(std::uint8_t scanCode) { return Key(true, scanCode); }

  constexpr bool IsChar() const { return !extended_; }
  constexpr bool IsExtended() const { return extended_; }
  // The character of a character key; 0 for an extended key (as on a PC).
  constexpr std::uint8_t Character() const { return extended_ ? 0 : code_; }
  // The scan code of an extended key; 0 for a character key.
  constexpr std::uint8_t ScanCode() const { return extended_ ? code_ : 0; }
  constexpr bool Is(std::uint8_t character) const { return !extended_ && code_ == character; }

  constexpr bool operator==(const Key&) const = default;

  // "a", "Enter", "Ctrl-E", "Up", "Alt-X", "F10", "Scan-99" for unnamed codes.
  std::string Name() const;

 private:
  constexpr Key(bool extended, std::uint8_t code) : extended_(extended), code_(code) {}
  bool extended_ = false;
  std::uint8_t code_ = 0;
};

// A line of key help: keys as they are named ("Alt-U or Alt-Backspace",
// "Alt-Up, Alt-Down") and what they do.
struct KeyHelp {
  std::string_view keys;
  std::string_view does;
};

void PrintTo(const Key& key, std::ostream* os);  // for test failure messages
std::ostream& operator<<(std::ostream& os, const Key& key);

namespace keys {
// Characters.
inline constexpr Key Backspace = Key::Char(8);
inline constexpr Key Tab = Key::Char(9);
inline constexpr Key Enter = Key::Char(13);
inline constexpr Key Escape = Key::Char(27);
inline constexpr Key Space = Key::Char(32);
// Extended keys by scan code.
inline constexpr Key Home = Key::Extended(71);
inline constexpr Key Up = Key::Extended(72);
inline constexpr Key PgUp = Key::Extended(73);
inline constexpr Key Left = Key::Extended(75);
inline constexpr Key Right = Key::Extended(77);
inline constexpr Key End = Key::Extended(79);
inline constexpr Key Down = Key::Extended(80);
inline constexpr Key PgDn = Key::Extended(81);
inline constexpr Key Ins = Key::Extended(82);
inline constexpr Key Del = Key::Extended(83);
inline constexpr Key CtrlLeft = Key::Extended(115);
inline constexpr Key CtrlRight = Key::Extended(116);
inline constexpr Key CtrlEnd = Key::Extended(117);
inline constexpr Key CtrlPgDn = Key::Extended(118);
inline constexpr Key CtrlHome = Key::Extended(119);
inline constexpr Key CtrlPgUp = Key::Extended(132);
inline constexpr Key CtrlUp = Key::Extended(141);
inline constexpr Key CtrlDown = Key::Extended(145);
inline constexpr Key AltBackspace = Key::Extended(14);
inline constexpr Key AltUp = Key::Extended(152);
inline constexpr Key AltDown = Key::Extended(160);
// Shift-Up and Shift-Down have no scan code of their own on the PC (its
// keyboard gives Up and Down, the shift state apart): Kestrel gives them
// the plain key's code plus 128, codes no PC key has. Only a screen that
// asks for them gets them (Console::ReadShiftedArrows); every other screen
// reads them as Up and Down, as on the PC.
inline constexpr Key ShiftUp = Key::Extended(72 + 128);
inline constexpr Key ShiftDown = Key::Extended(80 + 128);
// The plain key of a shifted one (Shift-Up is Up); any other key as it is.
constexpr Key Unshifted(Key key) {
  if (key == ShiftUp) return Up;
  if (key == ShiftDown) return Down;
  return key;
}

// F1..F10 (scan codes 59..68).
constexpr Key F(int n) { return Key::Extended(static_cast<std::uint8_t>(58 + n)); }
// Alt-F1..Alt-F10 (scan codes 104..113).
constexpr Key AltF(int n) { return Key::Extended(static_cast<std::uint8_t>(103 + n)); }
// Ctrl+letter as the character 1..26.
constexpr Key Ctrl(char letter) {
  return Key::Char(static_cast<std::uint8_t>((letter | 0x20) - 'a' + 1));
}
// Alt+letter: the scan code of the letter's key. Returns a default Key for
// anything but a letter.
Key Alt(char letter);
// The letter whose key has this scan code under Alt, if any (A..Z).
std::optional<char> AltLetter(const Key& key);
}  // namespace keys

// Key-script notation for tests and tools: plain text types itself, and
// names in angle brackets are keys: "<Esc>F<Down><Enter>", "<Alt-X>",
// "<F1>", "<Ctrl-Right>", "<Ctrl-E>", "<lt>" for a '<', "<#130>" for a byte.
// "<Pause>" marks where the typist waits: the keys after it arrive only once
// the program blocks for a key (so "is a key waiting" is false before then).
// Returns the script as batches of keys separated at each <Pause>; throws
// std::invalid_argument for an unknown name (and for a mouse event: the
// scripts with the mouse are InputEvent.h's).
std::vector<std::vector<Key>> ParseKeyScript(std::string_view script);
// The key a name of the notation stands for (without the angle brackets,
// in any case: "Esc", "ctrl-right", "#130"), if any.
std::optional<Key> KeyNamed(std::string_view name);
// The keys of a script without <Pause> marks, flattened.
std::vector<Key> ParseKeys(std::string_view script);

}  // namespace kestrel
