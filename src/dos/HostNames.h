// HostNames: file names between the PC character set and the host's. Names
// inside the program are code page 437 bytes, as typed on the PC screen;
// the host's file names are UTF-8. Both directions are loss-free where the
// other side has the character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dos/Result.h"

namespace kestrel {

// A name (or path component) as the host spells it. ASCII stays as it is;
// text that already is valid UTF-8 is taken to be a host name and kept (so a
// host path handed back and forth is never converted twice); any other byte
// is a code page 437 character and becomes its UTF-8 form.
std::string HostName(std::string_view name);

// A host name (or any text that may hold one, such as a message) as the PC
// screen can show it: each valid UTF-8 sequence becomes its code page 437
// character, or "?" where the set has none; bytes that are not UTF-8 are
// already PC characters and stay as they are.
std::string ShownName(std::string_view host);

// Text in PC characters, as ShownName makes it, with the number of
// characters that had no PC form and became "?"; the text ends after
// `maxChars` characters.
struct LossyPcText {
  std::string text;
  std::size_t unmatched = 0;
};
LossyPcText Utf8ToPc(std::string_view utf8, std::size_t maxChars = std::string_view::npos);

// A name from the host side (a command-line argument) in PC characters when
// every one of its characters has a PC form; otherwise the host name as it
// is, which HostName keeps (valid UTF-8) so that the file is still found.
std::string PcName(std::string_view host);

// UTF-8 text (read from a file the operator wrote) in PC characters; fails,
// naming the first one, when a character has no PC form or the text is not
// UTF-8.
Result<std::string> PcText(std::string_view text);

// A name (a host path, a file name on the disk, a name from a menu in PC
// characters) as valid UTF-8 without control characters, for a terminal,
// a JSON or DOT document or a TOML comment: its UTF-8 kept as it is
// (whatever the PC set has), each byte that is not UTF-8 (a name a DOS
// program wrote in PC characters) and each control character (ESC, a line
// break, DEL, and the C1 controls such as U+009B) as the PC glyphs of its
// bytes. Every name the subcommands write goes through it.
std::string HostTextAsUtf8(std::string_view host);

// Whether `text` is valid UTF-8 (ASCII included).
bool IsValidUtf8(std::string_view text);
// Whether every byte of `text` is below 0x80.
bool IsAscii(std::string_view text);

}  // namespace kestrel
