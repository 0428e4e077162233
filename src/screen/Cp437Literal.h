// Cp437Literal: screen text written as it looks. "┌──┐"_pc is the code page
// 437 bytes of that UTF-8 literal, converted at compile time; a character
// that the PC set lacks, or a literal that is not UTF-8, stops the build.
// ASCII, control codes included, stands for itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/Cp437Glyphs.h"

namespace kestrel {

// The converted bytes: exactly one per character of the literal.
template <std::size_t N>
struct Cp437Text {
  std::array<char, N> bytes{};
  constexpr std::string_view View() const { return {bytes.data(), N}; }
  std::string Str() const { return std::string(View()); }
  constexpr std::uint8_t operator[](std::size_t i) const { return static_cast<std::uint8_t>(bytes[i]); }
  static constexpr std::size_t size() { return N; }
};

namespace cp437_literal {

template <std::size_t N>
struct Utf8 {
  char text[N]{};
  consteval Utf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  static constexpr std::size_t kBytes = N - 1;  // without the terminating zero
};

// The code point that starts at text[i]; `i` moves past it.
consteval char32_t NextCodePoint(const char* text, std::size_t size, std::size_t& i) {
  const auto byte = [&](std::size_t k) {
    if (k >= size) throw "a UTF-8 sequence is cut short";
    return static_cast<std::uint8_t>(text[k]);
  };
  const std::uint8_t lead = byte(i);
  int more = 0;
  char32_t u = 0;
  if (lead < 0x80) {
    u = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    u = lead & 0x1F, more = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    u = lead & 0x0F, more = 2;
  } else {
    throw "not a character of the PC set, or not UTF-8";
  }
  ++i;
  for (int k = 0; k < more; ++k, ++i) {
    const std::uint8_t next = byte(i);
    if ((next & 0xC0) != 0x80) throw "a broken UTF-8 sequence";
    u = (u << 6) | (next & 0x3F);
  }
  return u;
}

consteval std::uint8_t PcByteOf(char32_t u) {
  if (u < 0x80) return static_cast<std::uint8_t>(u);
  for (int c = 0x80; c <= 0xFF; ++c)
    if (kCp437Glyphs[static_cast<std::size_t>(c)] == u) return static_cast<std::uint8_t>(c);
  for (int c = 0x01; c < 0x20; ++c)
    if (kCp437Glyphs[static_cast<std::size_t>(c)] == u) return static_cast<std::uint8_t>(c);
  if (u == kCp437Glyphs[0x7F]) return 0x7F;
  throw "a character that the PC character set lacks";
}

consteval std::size_t CountCharacters(const char* text, std::size_t size) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < size; ++count) (void)NextCodePoint(text, size, i);
  return count;
}

}  // namespace cp437_literal

template <cp437_literal::Utf8 S>
consteval auto operator""_pc() {
  constexpr std::size_t size = decltype(S)::kBytes;
  constexpr std::size_t count = cp437_literal::CountCharacters(S.text, size);
  Cp437Text<count> out;
  std::size_t i = 0;
  for (std::size_t n = 0; n < count; ++n)
    out.bytes[n] = static_cast<char>(cp437_literal::PcByteOf(cp437_literal::NextCodePoint(S.text, size, i)));
  return out;
}

}  // namespace kestrel
