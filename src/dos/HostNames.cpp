// HostNames: code page 437 names to UTF-8 host names and back.
#include "dos/HostNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "screen/Cp437.h"

namespace kestrel {
namespace {

// The code point of the UTF-8 sequence at `at` and its length, when one
// starts there (overlong forms, surrogates and values past U+10FFFF are not
// sequences).
std::optional<std::pair<char32_t, std::size_t>> DecodeAt(std::string_view s, std::size_t at) {
  // `at` must lie inside `s`. The cast keeps bytes from 0x80 up from turning negative where char
  // is signed.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > s.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // The smallest value that needs each length, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; F4 90 80 80 gives 0x110000 and is past the end.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair<char32_t, std::size_t>{value, length};
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<std::uint8_t>(c) >= 0x80) return false;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeAt(text, at);
    if (!decoded) return false;
    at += decoded->second;
  }
  return true;
}

std::string HostName(std::string_view name) {
  // The name is judged as a whole: one stray byte makes every byte from 0x80 up count as a PC
  // character, even those that form a valid sequence. PC bytes that happen to be valid UTF-8 are
  // kept unconverted.
  if (IsAscii(name) || IsValidUtf8(name)) return std::string(name);
  std::string host;
  for (char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      host += c;
    } else {
      host += Cp437ToUtf8(std::string(1, c));
    }
  }
  return host;
}

Result<std::string> PcText(std::string_view text) {
  std::string pc;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeAt(text, at);
    // Positions are told counting from 1, so a bad first byte is "byte 1".
    if (!decoded) return Error{"byte " + std::to_string(at + 1) + " is not UTF-8"};
    const auto byte = UnicodeToCp437(decoded->first);
    if (!byte) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decoded->first));
      return Error{"the character " + std::string(text.substr(at, decoded->second)) + " (" + code +
                   ") is not in the PC character set"};
    }
    pc += static_cast<char>(*byte);
    at += decoded->second;
  }
  return pc;
}

std::string PcName(std::string_view host) {
  // All or nothing: one character without a PC form returns the whole name untouched, never a half
  // converted one, and the error text is dropped.
  auto pc = PcText(host);
  return pc ? std::move(*pc) : std::string(host);
}

LossyPcText Utf8ToPc(std::string_view utf8, std::size_t maxChars) {
  LossyPcText pc;
  // Each output character uses up at least one input byte, so the input size is enough room even
  // when `maxChars` is npos.
  pc.text.reserve(std::min(utf8.size(), maxChars));
  for (std::size_t at = 0; at < utf8.size() && pc.text.size() < maxChars;) {
    const auto decoded = DecodeAt(utf8, at);
    // ASCII and bytes that start no sequence are copied singly and not counted as unmatched;
    // decoding tries again at the very next byte.
    if (!decoded || decoded->second == 1) {
      pc.text += utf8[at++];
      continue;
    }
    if (const auto byte = UnicodeToCp437(decoded->first)) {
      pc.text += static_cast<char>(*byte);
    } else {
      pc.text += '?';
      ++pc.unmatched;
    }
    at += decoded->second;
  }
  return pc;
}

std::string HostTextAsUtf8(std::string_view host) {
  std::string out;
  for (std::size_t at = 0; at < host.size();) {
    const auto decoded = DecodeAt(host, at);
    // A control character (C0, DEL, or C1 such as U+009B, which terminals
    // take for CSI) acts on no terminal: the glyphs of its bytes stand in.
    const bool control = decoded && (decoded->first < 0x20 || (decoded->first >= 0x7F && decoded->first <= 0x9F));
    // A refused byte is taken alone, a control character with all its bytes: U+009B is C2 9B and
    // comes out as two glyphs, ESC as one.
    const std::size_t length = decoded ? decoded->second : 1;
    if (decoded && !control) {
      out.append(host.substr(at, length));
    } else {
      out += Cp437ToUtf8(std::string(host.substr(at, length)));
    }
    at += length;
  }
  return out;
}

std::string ShownName(std::string_view host) {
  if (IsAscii(host)) return std::string(host);
  // No length limit applies here, and the count of characters shown as "?" is dropped.
  return Utf8ToPc(host).text;
}

}  // namespace kestrel
