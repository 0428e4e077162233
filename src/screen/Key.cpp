// Key names and the key-script notation. One table of named extended keys
// serves both directions (name -> key for scripts, key -> name for messages).
#include "screen/Key.h"

#include <array>
#include <cctype>
#include <ostream>

namespace kestrel {
namespace {

// One row of the tables below, which KeyNamed searches by name and Key::Name, for extended keys,
// by key.
struct NamedKey {
  std::string_view name;
  Key key;
};

// The letter rows of the PC keyboard, by the scan code of their first key.
constexpr std::string_view kRowQ = "QWERTYUIOP";  // 16..25
// A letter's place in its row is added to the row's first scan code, so the order of the letters
// is data: S, at index 1, is 30 + 1 = 31.
constexpr std::string_view kRowA = "ASDFGHJKL";   // 30..38
constexpr std::string_view kRowZ = "ZXCVBNM";     // 44..50

// Key::Name returns the first entry that matches, spelled as it is here.
constexpr std::array kNamedKeys = {
    NamedKey{"Home", keys::Home},           NamedKey{"Up", keys::Up},
    NamedKey{"PgUp", keys::PgUp},           NamedKey{"Left", keys::Left},
    NamedKey{"Right", keys::Right},         NamedKey{"End", keys::End},
    NamedKey{"Down", keys::Down},           NamedKey{"PgDn", keys::PgDn},
    NamedKey{"Ins", keys::Ins},             NamedKey{"Del", keys::Del},
    NamedKey{"Ctrl-Left", keys::CtrlLeft},  NamedKey{"Ctrl-Right", keys::CtrlRight},
    NamedKey{"Ctrl-End", keys::CtrlEnd},    NamedKey{"Ctrl-PgDn", keys::CtrlPgDn},
    NamedKey{"Ctrl-Home", keys::CtrlHome},  NamedKey{"Ctrl-PgUp", keys::CtrlPgUp},
    NamedKey{"Ctrl-Up", keys::CtrlUp},      NamedKey{"Ctrl-Down", keys::CtrlDown},
    NamedKey{"Alt-Up", keys::AltUp},        NamedKey{"Alt-Down", keys::AltDown},
    NamedKey{"Shift-Up", keys::ShiftUp},    NamedKey{"Shift-Down", keys::ShiftDown},
    NamedKey{"Alt-Backspace", keys::AltBackspace},
    NamedKey{"F1", keys::F(1)},             NamedKey{"F2", keys::F(2)},
    NamedKey{"F3", keys::F(3)},             NamedKey{"F4", keys::F(4)},
    NamedKey{"F5", keys::F(5)},             NamedKey{"F6", keys::F(6)},
    NamedKey{"F7", keys::F(7)},             NamedKey{"F8", keys::F(8)},
    NamedKey{"F9", keys::F(9)},             NamedKey{"F10", keys::F(10)},
    NamedKey{"Alt-F1", keys::AltF(1)},      NamedKey{"Alt-F2", keys::AltF(2)},
    NamedKey{"Alt-F3", keys::AltF(3)},      NamedKey{"Alt-F4", keys::AltF(4)},
    NamedKey{"Alt-F5", keys::AltF(5)},      NamedKey{"Alt-F6", keys::AltF(6)},
    NamedKey{"Alt-F7", keys::AltF(7)},      NamedKey{"Alt-F8", keys::AltF(8)},
    NamedKey{"Alt-F9", keys::AltF(9)},      NamedKey{"Alt-F10", keys::AltF(10)},
};

// Kept apart from the extended keys because only KeyNamed reads it, which leaves room for two
// names of one key: "BS" and "Backspace" are the same, while Key::Name has its own spelling for
// each code. "lt" is here because a bare '<' opens a name in a script.
constexpr std::array kNamedChars = {
    NamedKey{"Backspace", keys::Backspace}, NamedKey{"BS", keys::Backspace},
    NamedKey{"Tab", keys::Tab},             NamedKey{"Enter", keys::Enter},
    NamedKey{"Esc", keys::Escape},          NamedKey{"Escape", keys::Escape},
    NamedKey{"Space", keys::Space},         NamedKey{"lt", Key::Char('<')},
};

// Equal lengths are checked first, so one index is valid for both strings in the loop.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Looks through the tables first and then tries the patterns: "Alt-" or "Ctrl-" with one letter,
// and '#' with a decimal code. Case does not matter, and anything else gives nothing, which lets
// ParseInputScript go on to the mouse names.
std::optional<Key> KeyNamed(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (EqualsIgnoreCase(k.name, name)) return k.key;
  for (const auto& k : kNamedChars)
    if (EqualsIgnoreCase(k.name, name)) return k.key;
  // Exactly one letter may follow the prefix. Longer names such as "Alt-F1" have been found in the
  // table already.
  if (name.size() == 5 && std::isalpha(static_cast<unsigned char>(name[4]))) {
    if (EqualsIgnoreCase(name.substr(0, 4), "Alt-")) return keys::Alt(name[4]);
  }
  if (name.size() == 6 && std::isalpha(static_cast<unsigned char>(name[5]))) {
    if (EqualsIgnoreCase(name.substr(0, 5), "Ctrl-")) return keys::Ctrl(name[5]);
  }
  // A lone '#' is too short and falls through to nothing; "#27" gives the character with code 27.
  if (name.size() >= 2 && name[0] == '#') {
    int value = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
      // Tested after every digit, so the value never grows beyond 2559 before it is refused and a
      // long run of digits cannot overflow.
      if (value > 255) return std::nullopt;
    }
    return Key::Char(static_cast<std::uint8_t>(value));
  }
  return std::nullopt;
}

// Extended keys go by the table, then by the letter rows, then by bare scan code. KeyNamed has no
// "Scan-" form, so that last name serves messages and not scripts.
std::string Key::Name() const {
  if (extended_) {
    for (const auto& k : kNamedKeys)
      if (k.key == *this) return std::string(k.name);
    if (auto letter = keys::AltLetter(*this)) return std::string("Alt-") + *letter;
    return "Scan-" + std::to_string(code_);
  }
  // These names must come before the control range below: 8, 9 and 13 lie within 1 to 26 and would
  // otherwise print as Ctrl-H, Ctrl-I and Ctrl-M.
  switch (code_) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    default: break;
  }
  // Code 1 is Ctrl-A and code 26 is Ctrl-Z.
  if (code_ >= 1 && code_ <= 26) return std::string("Ctrl-") + static_cast<char>('A' + code_ - 1);
  // Printable ASCII stands for itself, '<' included, although a script has to write that one as
  // "<lt>".
  if (code_ > 32 && code_ < 127) return std::string(1, static_cast<char>(code_));
  // What is left, such as 0, 28 to 31 and everything from 127 up, prints as '#' and the decimal
  // code, a form that KeyNamed reads back.
  std::string name = "#";
  return name.append(std::to_string(code_));
}

void PrintTo(const Key& key, std::ostream* os) { *os << key.Name(); }
std::ostream& operator<<(std::ostream& os, const Key& key) { return os << key.Name(); }

namespace keys {

// Either case of a letter gives the same key, since the rows hold capitals. A character in none of
// the rows gives a default Key, so a caller that needs a real one checks first, as KeyNamed does
// with isalpha.
Key Alt(char letter) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto i = kRowQ.find(up); i != std::string_view::npos) return Key::Extended(static_cast<std::uint8_t>(16 + i));
  if (auto i = kRowA.find(up); i != std::string_view::npos) return Key::Extended(static_cast<std::uint8_t>(30 + i));
  if (auto i = kRowZ.find(up); i != std::string_view::npos) return Key::Extended(static_cast<std::uint8_t>(44 + i));
  return Key();
}

// The inverse of Alt, always answering with a capital. The bounds leave out the codes between the
// rows: 25 is P and 30 is A, while 26 to 29 give nothing.
std::optional<char> AltLetter(const Key& key) {
  if (!key.IsExtended()) return std::nullopt;
  const int s = key.ScanCode();
  if (s >= 16 && s < 16 + static_cast<int>(kRowQ.size())) return kRowQ[s - 16];
  if (s >= 30 && s < 30 + static_cast<int>(kRowA.size())) return kRowA[s - 30];
  if (s >= 44 && s < 44 + static_cast<int>(kRowZ.size())) return kRowZ[s - 44];
  return std::nullopt;
}

}  // namespace keys

}  // namespace kestrel
