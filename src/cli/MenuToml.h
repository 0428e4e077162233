// MenuToml: a menu file as a TOML document that people can read, review in
// a diff and keep in version control, and the menu file made from one
// again. Every field of the file is there, the header's that the editor
// does not show included, so that a menu exported and imported comes back
// the same (the bytes after a string's length, which no reader looks at,
// come back as zeros). Text is UTF-8 in the document and PC characters in
// the file.
//
//   [header]                    prompt, prompt_color, highlight_color,
//                               flag_bytes, key_byte, data
//   [[command]]                 one table per command record, in order:
//                               type, data, hot_key, security, flags,
//                               color, text
//
// A type is its number (0..45, 52 for an empty slot) or its name, in any
// case; a hot key (and the header's key byte) one character, or a number
// for the control characters; colours [foreground, background], each a
// colour's name in any case (ColorNames.h; a background one of the first
// eight) or a byte's number, written as names where the byte is a colour;
// the flags the four sets A B C D as the command list shows them,
// "X-------" with flag 1 on the left. A command's table has no number,
// so that one put in or taken out changes no other's lines.
#pragma once

#include <string>
#include <string_view>

#include "dos/Result.h"
#include "menu/MenuFile.h"

namespace kestrel {

// The document for `records`; `fileName` is named in its opening comment.
std::string MenuToToml(const MenuRecords& records, const std::string& fileName);

// The records a document describes. Anything wrong (TOML that does not
// parse, arrays and inline tables nested past 256, a key of more than 16
// parts, a key no menu has, an unknown type or colour, told with the
// nearest names (NearestNames.h), a number out of its range, a string too
// long for its field or holding a character the PC set lacks, a bad flag
// text, more than 50 commands) is refused with "SOURCE:LINE: what is
// wrong", naming the first fault.
Result<MenuRecords> MenuFromToml(std::string_view text, const std::string& sourceName);

}  // namespace kestrel
