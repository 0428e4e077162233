// CommandWords: the words for a command's parts.
#include "cli/CommandWords.h"

#include "menu/CommandTypes.h"
#include "screen/Cp437.h"
#include "text/Rendering.h"

namespace kestrel {

std::string TypeWords(CommandType type) {
  const std::string_view name = CatalogueName(type);
  return name.empty() ? "Command type " + std::to_string(type) : std::string(name);
}

std::string KeyWords(std::uint8_t key) {
  if (key == kAutomaticHotKey) return "auto";
  if (key == ' ') return "no key";
  // Flipping bit 0x40 turns a control code into its letter: 0x03 becomes 0x43, "^C", and 0x7F
  // becomes 0x3F, "^?".
  if (key < 0x20 || key == 0x7F) return "^" + std::string(1, static_cast<char>(key ^ 0x40));
  return Cp437ToUtf8(std::string(1, static_cast<char>(key)));
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    // As unsigned they are copied unchanged, so the input must already be UTF-8.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kestrel
