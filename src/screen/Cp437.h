// Cp437: the PC character set (code page 437) to Unicode and back.
// Cells on the text screen hold code page 437 bytes; only the terminal
// backend converts, glyphs on the way out and typed characters on the way in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {

// The Unicode code point that shows byte `c` as the PC shows it: 0x00 as a
// blank, 0x01-0x1F and 0x7F as their PC glyphs, 0x80-0xFF as the PC set.
char32_t Cp437ToUnicode(std::uint8_t c);

// The code page 437 byte for a typed or pasted character, if it has one.
// Characters below 0x80 map to themselves (control codes included); the PC
// glyphs of 0x01-0x1F and 0x7F map back to their bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t u);

// UTF-8 text of a string of code page 437 bytes (tests and messages use it).
std::string Cp437ToUtf8(const std::string& bytes);

// Appends the UTF-8 of byte `c`'s glyph (as Cp437ToUnicode shows it).
void AppendCp437Glyph(std::string& out, std::uint8_t c);

}  // namespace kestrel
