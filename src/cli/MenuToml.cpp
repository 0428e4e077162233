// MenuToml: written by hand, so that the document reads in the order of
// the record and carries comments; read with toml++, which knows where
// every value stood.
#include "cli/MenuToml.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "cli/NearestNames.h"
#include "commands/CommandList.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/ColorNames.h"
#include "menu/CommandTypes.h"
#include "screen/Cp437.h"

namespace kestrel {
namespace {

constexpr std::uint8_t kAutomaticKey = 0x01;
// A colour is a byte of the file: 0..15 and 0..7 are the colours, and a file
// may hold more (a foreground of 16 and above blinks), which must come back.
constexpr int kForegroundTop = 255, kBackgroundTop = 255;
// The bytes that have a colour's name.
constexpr int kForegroundColors = static_cast<int>(kColorNames.size());

// ------------------------------------------------------------------ writing

// A TOML basic string of PC characters. Every byte has a glyph of its own
// but 0, which the screen shows as a blank: it is written as \u0000.
std::string TomlString(std::string_view pc) {
  // The quotes are part of the result, so callers put it straight after the equals sign.
  std::string out = "\"";
  for (char c : pc) {
    if (c == '\0') {
      out += "\\u0000";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      // Each byte is translated by itself into its glyph. Control bytes thus become printable
      // characters, and a line feed in the data cannot break the one-line string.
      out += Cp437ToUtf8(std::string(1, c));
    }
  }
  return out + "\"";
}

// Bytes from 0x80 up count as characters, since the PC set has glyphs for them.
bool IsControl(std::uint8_t key) { return key < 0x20 || key == 0x7F; }

// A key byte: the character, or its number for a control character.
std::string KeyText(std::uint8_t key) {
  // The quotes tell Key which form it reads: the digit 5 is written "5" and comes back as byte
  // 0x35, while a bare 5 is byte 5.
  if (!IsControl(key)) return TomlString(std::string(1, static_cast<char>(key)));
  // The remark runs to the end of the line, so a caller may write nothing but a line break after
  // this text.
  return std::to_string(key) + (key == kAutomaticKey ? "  # automatic: the command runs by itself" : "");
}

// A colour by its name; a byte past the colours (a blinking foreground,
// a background past 7) by its number.
std::string ColorByte(int color, int colors) {
  if (color < colors) return "\"" + std::string(kColorNames[static_cast<std::size_t>(color)]) + "\"";
  return std::to_string(color);
}

std::string ColorText(int foreground, int background) {
  return "[" + ColorByte(foreground, kForegroundColors) + ", " + ColorByte(background, kBackgroundColors) + "]";
}

std::string TypeComment(CommandType type) {
  if (type == kEmptySlotType) return "empty slot";
  if (type >= kCatalogueTypes) return "no type Kestrel knows";
  const std::string name(CatalogueName(type));
  return name.empty() ? "(a name of blanks)" : Cp437ToUtf8(name);
}

// ------------------------------------------------------------------ reading

// toml++ makes a table of every part of a dotted key and goes down them by
// recursion, so that a key of some tens of thousands of parts (an 80 KB
// line) ends the program on its stack. A menu's keys have one part or two
// ("header.prompt"); a key of more parts than this is refused before toml++
// reads the document. (Arrays and inline tables nested past 256 it refuses
// itself.)
constexpr std::size_t kKeyPartsMost = 16;

bool OutsideAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// After a backslash at `at` in a string with escapes, toml++ tests the next
// character for a blank (a backslash that ends a line), and past such a
// backslash every character up to the first that is none: whether one of
// those is outside ASCII, which that test must not be given (see
// FindUnreadable).
bool BlankTestOutsideAscii(std::string_view text, std::size_t at) {
  std::size_t next = at + 1;
  if (next < text.size() && OutsideAscii(text[next])) return true;
  if (next >= text.size() || (text[next] != ' ' && text[next] != '\t' && text[next] != '\r' && text[next] != '\n'))
    return false;
  next = text.find_first_not_of(" \t\r\n", next);
  return next != std::string_view::npos && OutsideAscii(text[next]);
}

// Just past the string that starts at `at` (a quote), as TOML reads it: past
// its closing quote, or at the end of the line (of the document, for a
// multi-line one) where it has none. The line breaks inside go to `line`;
// `unreadable` is set where a backslash in it would have toml++ test a
// character outside ASCII.
std::size_t PastString(std::string_view text, std::size_t at, int& line, bool& unreadable) {
  const char quote = text[at];
  const bool escapes = quote == '"';  // literal strings, in '', have none
  if (text.substr(at, 3) == std::string(3, quote)) {
    at += 3;
    while (at < text.size()) {
      const char c = text[at];
      if (escapes && c == '\\') {
        unreadable = unreadable || BlankTestOutsideAscii(text, at);
        if (at + 1 < text.size() && text[at + 1] == '\n') ++line;
        at += 2;
      } else if (c == quote) {
        // A run of three to five closes it: the last three are the end.
        const std::size_t run = std::min(text.find_first_not_of(quote, at), text.size()) - at;
        at += run;
        if (run >= 3) return at;
      } else {
        if (c == '\n') ++line;
        ++at;
      }
    }
    return text.size();
  }
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n') return at;
    if (c == quote) return at + 1;
    if (escapes && c == '\\' && at + 1 < text.size() && text[at + 1] != '\n') {
      unreadable = unreadable || BlankTestOutsideAscii(text, at);
      ++at;
    }
  }
  return at;
}

// What the look before toml++ reads a document refuses, and where.
struct Unreadable {
  int line = 0;
  std::string what;
};

// The first thing of `text` that toml++ must not be given: a key of more
// than kKeyPartsMost parts, or a character outside ASCII anywhere but in a
// string or a comment (a leading byte order mark aside). TOML takes those
// nowhere else, and toml++'s test of whether one is a blank reaches a point
// its own code marks unreachable for most of them (U+00E9, U+FEEF), which
// is undefined behaviour. toml++ makes that test on every character outside
// strings and, to name a value it cannot read, on the characters of the
// value up to the next blank or one of ] } , # (quotes and brackets
// included): where a value begins with a bare character, a quote within it
// opens no string here either. So that much of the document's shape is
// followed: whether a key or a value comes (a value after =, in an array,
// a key after { or a comma of an inline table, and on a new line).
// Strings and comments are passed over; the dots between two of = , [ ] { }
// and a line break are those of one key (or of a float, which has one), so
// whatever toml++ would take for a key is counted whole.
std::optional<Unreadable> FindUnreadable(std::string_view text) {
  int line = 1;
  int keyLine = 0;           // the line of the first dot of the stretch since the last separator
  std::size_t keyParts = 0;  // and its dots
  std::vector<char> open;    // the brackets open: '[' an array, '{' an inline table, 'h' a table's name
  bool value = false;        // a value comes (or goes on), not a key
  bool bareValue = false;    // within a value that began with a bare character
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  for (; at <= text.size(); ++at) {
    const char c = at < text.size() ? text[at] : '\n';
    if (bareValue && (blank(c) || c == ']' || c == '}' || c == ',' || c == '#')) bareValue = false;
    if (OutsideAscii(c)) {
      return Unreadable{line, "a character outside ASCII outside quotes: TOML takes them only in strings and comments"};
    }
    const bool separator = c == '\n' || c == '=' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
    if (c == '.') {
      if (keyParts == 0) keyLine = line;
      ++keyParts;
    } else if (separator) {
      if (keyParts + 1 > kKeyPartsMost) {
        return Unreadable{keyLine, "a key of " + std::to_string(keyParts + 1) + " parts: keys of more than " +
                                       std::to_string(kKeyPartsMost) + " parts are refused (a menu's have one or two)"};
      }
      keyParts = 0;
    }
    if (bareValue) continue;
    if (c == '"' || c == '\'') {
      const int first = line;
      bool unreadable = false;
      at = PastString(text, at, line, unreadable) - 1;
      if (unreadable)
        return Unreadable{first, "a character outside ASCII after a backslash that escapes it or ends a line: the "
                                 "TOML reader cannot take it there"};
      continue;
    }
    switch (c) {
      case '#': at = std::min(text.find('\n', at), text.size()) - 1; break;
      case '\n':
        ++line;
        while (!open.empty() && open.back() != '[') open.pop_back();  // a line ends a name and an inline table
        value = !open.empty();
        break;
      case '=': value = true; break;
      case '[': open.push_back(value ? '[' : 'h'); break;
      case '{': open.push_back('{'); value = false; break;
      case ']':
      case '}': {
        const char closed = open.empty() ? 'h' : open.back();
        if (!open.empty()) open.pop_back();
        // What closed was a value, or what is still open an array of them;
        // after a table's name a key comes (on the next line).
        value = closed != 'h' || (!open.empty() && open.back() == '[');
        break;
      }
      case ',': value = open.empty() || open.back() != '{'; break;
      default:
        if (value && !blank(c)) bareValue = true;
        break;
    }
  }
  return std::nullopt;
}

struct Fault {
  // Complete when thrown, with source and line in front; MenuFromToml hands it on unchanged as the
  // Error.
  std::string message;
};

class TomlReader {
 public:
  explicit TomlReader(std::string source) : source_(std::move(source)) {}

  // Also used for parse errors, so that both kinds of fault have the same "SOURCE:LINE: " form.
  std::string At(const toml::source_region& where) const {
    return source_ + ":" + std::to_string(where.begin.line) + ": ";
  }
  // It never returns, so code after a failed check may rely on what was checked, such as as_string
  // not being null.
  [[noreturn]] void Refuse(const toml::node& node, const std::string& context, const std::string& what) const {
    throw Fault{At(node.source()) + context + what};
  }

  // Refuses keys outside the list, so that a misspelt "colour" is reported instead of leaving the
  // default colour in place unnoticed. A new field needs its key added to the list its caller
  // passes.
  void OnlyKeys(const toml::table& table, const std::string& context,
                std::initializer_list<std::string_view> keys) const {
    for (auto&& [key, node] : table) {
      if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
      std::string known;
      for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
      throw Fault{At(key.source()) + context + "there is no key \"" + std::string(key.str()) + "\" (the keys are " +
                  known + ")"};
    }
  }

  // `room` is the length of the field in the menu file; Key passes npos because it makes its own
  // check of the length.
  std::string PcString(const toml::node& node, const std::string& context, const char* what, std::size_t room) const {
    if (!node.is_string()) Refuse(node, context, std::string(what) + " must be a string");
    auto pc = PcText(node.as_string()->get());
    if (!pc) Refuse(node, context, std::string(what) + ": " + pc.error());
    // The length is measured after the translation, because the field holds PC characters: an é is
    // two bytes in UTF-8 but takes one place here.
    if (pc->size() > room)
      Refuse(node, context,
             std::string(what) + " is " + std::to_string(pc->size()) + " characters long; its field holds " +
                 std::to_string(room));
    return *pc;
  }

  // Both limits are allowed values. The check is made in 64 bits, so callers can narrow the result
  // without a large number wrapping into range.
  std::int64_t Integer(const toml::node& node, const std::string& context, const char* what, std::int64_t low,
                       std::int64_t high) const {
    if (!node.is_integer()) Refuse(node, context, std::string(what) + " must be a whole number");
    const std::int64_t value = node.as_integer()->get();
    if (value < low || value > high)
      Refuse(node, context,
             std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                 std::to_string(high));
    return value;
  }

  std::uint8_t Key(const toml::node& node, const std::string& context, const char* what) const {
    if (node.is_integer()) return static_cast<std::uint8_t>(Integer(node, context, what, 0, 255));
    const std::string pc = PcString(node, context, what, std::string::npos);
    // This refuses the empty string as well, so pc[0] below exists.
    if (pc.size() != 1) Refuse(node, context, std::string(what) + " must be one character (or its number)");
    return static_cast<std::uint8_t>(pc[0]);
  }

  // A colour's name, or the byte as a number.
  std::uint8_t ColorByte(const toml::node& node, const std::string& context, const char* what, int colors,
                         std::int64_t top) const {
    if (node.is_integer()) return static_cast<std::uint8_t>(Integer(node, context, what, 0, top));
    if (!node.is_string()) Refuse(node, context, std::string(what) + " must be a colour's name or a number");
    const std::string name = node.as_string()->get();
    const std::optional<std::uint8_t> color = ColorByName(name);
    if (color && *color < colors) return *color;
    const std::vector<std::string> names(kColorNames.begin(), kColorNames.begin() + colors);
    const std::string given = std::string(what) + " \"" + name + "\"";
    if (color) Refuse(node, context, given + " is no background: the backgrounds are " + QuotedList(names, "and"));
    const std::vector<std::string> near = NearestNames(name, names);
    if (!near.empty()) Refuse(node, context, given + " is no colour; did you mean " + QuotedList(near, "or") + "?");
    Refuse(node, context, given + " is no colour: the names are " + QuotedList(names, "and") + ", or give a number");
  }

  ColorPair Color(const toml::node& node, const std::string& context, const char* what) const {
    const toml::array* pair = node.as_array();
    if (pair == nullptr || pair->size() != 2)
      Refuse(node, context, std::string(what) + " must be [foreground, background]");
    return ColorPair{ColorByte((*pair)[0], context, "the foreground", kForegroundColors, kForegroundTop),
                     ColorByte((*pair)[1], context, "the background", kBackgroundColors, kBackgroundTop)};
  }

  // Plain numbers, unlike the X and - text that Flags reads for a command.
  std::array<std::uint8_t, 4> FlagBytes(const toml::node& node, const std::string& context) const {
    const toml::array* bytes = node.as_array();
    if (bytes == nullptr || bytes->size() != 4) Refuse(node, context, "flag_bytes must be four numbers 0..255");
    std::array<std::uint8_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
      out[i] = static_cast<std::uint8_t>(Integer((*bytes)[i], context, "a flag byte", 0, 255));
    return out;
  }

  // "X------- -------- -------- --------": sets A to D, flag 1 first.
  std::array<std::uint8_t, 4> Flags(const toml::node& node, const std::string& context) const {
    const char* shape = "the flags must be four sets of eight X or - separated by blanks, as in \"X------- -------- "
                        "-------- --------\"";
    if (!node.is_string()) Refuse(node, context, shape);
    // The stream splits at white space of any length, so extra blanks between the sets do no harm.
    std::istringstream words(node.as_string()->get());
    std::array<std::uint8_t, 4> flags{};
    std::string set;
    std::size_t count = 0;
    while (words >> set) {
      // A fifth set is refused here, before flags[4] could be written past the end of the array.
      if (count == 4 || set.size() != 8) Refuse(node, context, shape);
      for (int bit = 0; bit < 8; ++bit) {
        const char c = set[static_cast<std::size_t>(bit)];
        if (c == 'X' || c == 'x') {
          // The leftmost place is bit 0: "X-------" gives 1, "--X-----" gives 4 and "-------X"
          // gives 128.
          flags[count] = static_cast<std::uint8_t>(flags[count] | (1 << bit));
        } else if (c != '-') {
          Refuse(node, context, shape);
        }
      }
      ++count;
    }
    // Too few sets, an empty string included, end the loop early and are caught here.
    if (count != 4) Refuse(node, context, shape);
    return flags;
  }

  CommandType Type(const toml::node& node, const std::string& context) const {
    if (node.is_string()) {
      const std::string wanted = node.as_string()->get();
      std::vector<std::string> names;
      for (int code = 0; code < kCatalogueTypes; ++code) {
        const std::string name = Cp437ToUtf8(std::string(CatalogueName(static_cast<CommandType>(code))));
        if (name.empty()) continue;
        if (EqualsIgnoringCase(name, wanted)) return static_cast<CommandType>(code);
        names.push_back(name);
      }
      const std::vector<std::string> near = NearestNames(wanted, names);
      Refuse(node, context,
             "there is no command type named \"" + wanted + "\"" +
                 (near.empty() ? "" : "; did you mean " + QuotedList(near, "or") + "?"));
    }
    if (!node.is_integer()) Refuse(node, context, "the type must be a number or a type's name");
    const std::int64_t code = node.as_integer()->get();
    if ((code < 0 || code >= kCatalogueTypes) && code != kEmptySlotType)
      Refuse(node, context,
             "type " + std::to_string(code) + " is unknown (the types are 0.." + std::to_string(kCatalogueTypes - 1) +
                 ", and 52 for an empty slot)");
    return static_cast<CommandType>(code);
  }

  // Every key is optional: one left out keeps the value a cleared document has.
  MenuHeader Header(const toml::table& table) const {
    const std::string context = "header: ";
    OnlyKeys(table, context, {"prompt", "prompt_color", "highlight_color", "flag_bytes", "key_byte", "data"});
    MenuDocument fresh;
    ClearDocument(fresh);
    MenuHeader h = fresh.header;
    // PcString and the other readers throw before the assignment, so a refused value never reaches
    // the header.
    if (auto* n = table.get("prompt")) h.promptText = PcString(*n, context, "the prompt", kDisplayTextMax);
    if (auto* n = table.get("prompt_color")) {
      const ColorPair c = Color(*n, context, "prompt_color");
      h.promptForeground = c.foreground, h.promptBackground = c.background;
    }
    if (auto* n = table.get("highlight_color")) {
      const ColorPair c = Color(*n, context, "highlight_color");
      h.highlightForeground = c.foreground, h.highlightBackground = c.background;
    }
    if (auto* n = table.get("flag_bytes")) h.flagBytes = FlagBytes(*n, context);
    if (auto* n = table.get("key_byte")) h.keyByte = Key(*n, context, "the key byte");
    if (auto* n = table.get("data")) h.dataString = PcString(*n, context, "the data", kDataMax);
    return h;
  }

  // `number` counts from 1, as in the remarks export writes, so "command 3: " in a message is the
  // block marked # 3.
  MenuCommand Command(const toml::table& table, int number) const {
    const std::string context = "command " + std::to_string(number) + ": ";
    OnlyKeys(table, context, {"type", "data", "hot_key", "security", "flags", "color", "text"});
    MenuCommand c;
    // The slot is cleared first, so keys left out keep an empty slot's values; only the type is
    // required.
    EmptySlot(c);
    const toml::node* type = table.get("type");
    // With no node for the missing key, the message points at the line of the table itself.
    if (type == nullptr) throw Fault{At(table.source()) + context + "it has no type"};
    c.type = Type(*type, context);
    if (auto* n = table.get("data")) c.data = PcString(*n, context, "the data", kDataMax);
    if (auto* n = table.get("hot_key")) c.hotKey = Key(*n, context, "the hot key");
    if (auto* n = table.get("security"))
      c.security = static_cast<std::int16_t>(Integer(*n, context, "the security", -32768, 32767));
    if (auto* n = table.get("flags")) c.SetFlags(Flags(*n, context));
    if (auto* n = table.get("color")) {
      const ColorPair color = Color(*n, context, "the color");
      c.foreground = color.foreground, c.background = color.background;
    }
    if (auto* n = table.get("text")) c.displayText = PcString(*n, context, "the text", kDisplayTextMax);
    return c;
  }

  MenuRecords Records(const toml::table& root) const {
    // At the top level there are just these two names; a menu field written above [header] is
    // refused as an unknown key.
    OnlyKeys(root, "", {"header", "command"});
    MenuRecords records;
    MenuDocument fresh;
    ClearDocument(fresh);
    // Stays in force when the document has no [header], so an empty document gives a cleared
    // header and no commands.
    records.header = fresh.header;
    if (const toml::node* header = root.get("header")) {
      if (!header->is_table()) Refuse(*header, "", "header must be a table: [header]");
      records.header = Header(*header->as_table());
    }
    if (const toml::node* commands = root.get("command")) {
      // A single [command] table is refused too. Once this has passed, each element is known to be
      // a table, and as_table in the loop cannot give null.
      if (!commands->is_array_of_tables()) Refuse(*commands, "", "command must be tables: [[command]]");
      const toml::array& list = *commands->as_array();
      for (std::size_t i = 0; i < list.size(); ++i) {
        // Index kMaxCommands is the first table too many. Testing inside the loop lets the message
        // name its line, and faults in earlier commands are reported first.
        if (static_cast<int>(i) == kMaxCommands)
          Refuse(list[i], "", "a menu holds at most " + std::to_string(kMaxCommands) + " commands");
        records.commands.push_back(Command(*list[i].as_table(), static_cast<int>(i) + 1));
      }
    }
    return records;
  }

 private:
  std::string source_;
};

}  // namespace

std::string MenuToToml(const MenuRecords& records, const std::string& fileName) {
  std::ostringstream out;
  const MenuHeader& h = records.header;
  // The name as the disk holds it may be any bytes; a comment holds UTF-8 without control characters.
  out << "# " << HostTextAsUtf8(fileName) << " as text, written by kestrel export; kestrel import makes the menu from it again.\n"
         "# Colours are [foreground, background], by name or number: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,\n"
         "# 6 brown, 7 light grey (the backgrounds), 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,\n"
         "# 13 light magenta, 14 yellow, 15 white; other bytes a file may hold stay numbers. The flags are the sets A B C D,\n"
         "# flag 1 on the left, X where a caller needs the flag. A hot key given as a number is a control character.\n\n"
         "[header]\n"
      << "prompt = " << TomlString(h.promptText) << "\n"
      << "prompt_color = " << ColorText(h.promptForeground, h.promptBackground) << "\n"
      << "highlight_color = " << ColorText(h.highlightForeground, h.highlightBackground & 0xFF) << "\n"
      << "# Kept as the file holds them; menus do not use them.\n"
      << "flag_bytes = [" << int{h.flagBytes[0]} << ", " << int{h.flagBytes[1]} << ", " << int{h.flagBytes[2]}
      << ", " << int{h.flagBytes[3]} << "]\n"
      << "key_byte = " << KeyText(h.keyByte) << "\n"
      << "data = " << TomlString(h.dataString) << "\n";
  for (const MenuCommand& c : records.commands) {
    // No number: a command put in or taken out changes no other's lines.
    out << "\n[[command]]\n"
        << "type = " << int{c.type} << "  # " << TypeComment(c.type) << "\n"
        << "data = " << TomlString(c.data) << "\n"
        << "hot_key = " << KeyText(c.hotKey) << "\n"
        << "security = " << c.security << "\n"
        << "flags = \"" << FlagsText(c.Flags()) << "\"\n"
        << "color = " << ColorText(c.foreground, c.background) << "\n"
        << "text = " << TomlString(c.displayText) << "\n";
  }
  return out.str();
}

Result<MenuRecords> MenuFromToml(std::string_view text, const std::string& sourceName) {
  const TomlReader reader(sourceName);
  if (const auto unreadable = FindUnreadable(text))
    return Error{sourceName + ":" + std::to_string(unreadable->line) + ": " + unreadable->what};
  try {
    const toml::table root = toml::parse(text, sourceName);
    return reader.Records(root);
  } catch (const toml::parse_error& e) {
    return Error{reader.At(e.source()) + std::string(e.description())};
  } catch (const Fault& fault) {
    return Error{fault.message};
  }
}

}  // namespace kestrel
