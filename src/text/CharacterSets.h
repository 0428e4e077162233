// CharacterSets: SpecialCharSets, the six sets of ten PC characters that
// F1..F10 type in the text editor, written as they look. A set's characters
// are also its label on the editor's status line.
#pragma once

#include <array>
#include <string_view>

#include "screen/Cp437Literal.h"

namespace kestrel {

inline constexpr int kCharSetCount = 6;  // chosen with Alt-F1..Alt-F6
inline constexpr int kCharSetSize = 10;  // typed with F1..F10

inline constexpr std::array<Cp437Text<kCharSetSize>, kCharSetCount> kSpecialCharSets = {
    "┌┐└┘─│├┤┴┬"_pc,  // single-line box: corners, lines, tees
    "╔╗╚╝═║╠╣╩╦"_pc,  // double-line box
    "╒╕╘╛═│╞╡╧╤"_pc,  // double horizontal, single vertical
    "╓╖╙╜─║╟╢╨╥"_pc,  // single horizontal, double vertical
    "┼╬╪╫═║─│■·"_pc,  // crossings, lines, small square, middle dot
    "░▒▓█▀▄▌▐■·"_pc,  // shades, blocks, half blocks, small square, middle dot
};

// The ten characters of set 1..6.
constexpr std::string_view SpecialCharSet(int set) { return kSpecialCharSets.at(static_cast<size_t>(set - 1)).View(); }

}  // namespace kestrel
