// TextWrap: text broken into lines that fit a width, for the message boxes
// on the screen and for the help on a terminal. Widths count characters
// (bytes): the texts are ASCII or the PC's one-byte characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The text broken into lines of at most `width` characters, at blanks
// where it can be (long paths are cut where they must).
std::vector<std::string> WrapText(std::string_view text, size_t width);

// Each line of `text` (lines end in '\n') wrapped to `width` as WrapText
// does; the line ends as they were.
std::string WrapLines(std::string_view text, size_t width);

// One item of a help list, a line or more ending in '\n': "  NAMES" and,
// from column `column` (counted from 0), the text wrapped so that no line
// is longer than `width`. Names that reach the column stand on a line of
// their own; a '\n' in the text starts a new line at the column.
std::string HelpItem(std::string_view names, std::string_view text, size_t column, size_t width);

}  // namespace kestrel
