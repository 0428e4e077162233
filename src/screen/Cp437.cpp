// Cp437: conversions over the glyph table (Cp437Glyphs.h); the reverse
// lookup is built from it.
#include "screen/Cp437.h"

#include <unordered_map>

#include "screen/Cp437Glyphs.h"

namespace kestrel {
namespace {

// The map is filled on the first call and shared by every later one; C++ guarantees that a
// function's static is initialized once, even with several threads.
const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const std::unordered_map<char32_t, std::uint8_t> table = [] {
    std::unordered_map<char32_t, std::uint8_t> t;
    // Counting down lets the lowest byte win where two bytes share a glyph, because a later write
    // replaces an earlier one. Byte 0x00 is left out, so no character maps back to it through the
    // table.
    for (int c = 0xFF; c >= 0x01; --c) t[kCp437Glyphs[c]] = static_cast<std::uint8_t>(c);
    t[0x03B2] = 0xE1;  // Greek beta, commonly typed for the PC's sharp s
    t[0x2126] = 0xEA;  // Ohm sign
    return t;
  }();
  return table;
}

// Writes at most three bytes, which covers code points up to U+FFFF: U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t c) { return kCp437Glyphs[c]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t u) {
  // Answered before the table, which is keyed by glyphs: a typed 0x0D has to stay 13.
  if (u < 0x80) return static_cast<std::uint8_t>(u);
  const auto& table = ReverseTable();
  if (auto it = table.find(u); it != table.end()) return it->second;
  return std::nullopt;
}

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string out;
  // Only a lower bound, since a glyph beyond ASCII takes two or three bytes.
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, Cp437ToUnicode(c));
  return out;
}

void AppendCp437Glyph(std::string& out, std::uint8_t c) { AppendUtf8(out, Cp437ToUnicode(c)); }

}  // namespace kestrel
