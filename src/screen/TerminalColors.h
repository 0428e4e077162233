// TerminalColors: how a PC text attribute looks on a terminal. Pure
// functions of the attribute and of what the terminal can show; the
// terminal writer turns the result into the terminal's colour and attribute
// strings (terminfo's setaf and setab take curses colour numbers).
//
// PC colours run black, blue, green, cyan, red, magenta, brown, light grey,
// then the bright eight; curses colours run black, red, green, yellow, blue,
// magenta, cyan, white, with the bright eight at +8 on 16-colour terminals.
#pragma once

#include "screen/TextScreen.h"

namespace kestrel {

enum class ColorDepth {
  Monochrome,  // no colours: reverse, bold and blink carry the meaning
  Eight,       // 8 colours and 64 pairs; bright foregrounds are bold
  Sixteen,     // 16 foregrounds on 8 backgrounds in 128 pairs
};

// What the terminal can show. `noColor` is the user's wish (NO_COLOR set).
ColorDepth ChooseColorDepth(bool hasColors, int colors, int colorPairs, bool noColor);

// A cell's look: a colour pair and three attributes.
struct CellLook {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool operator==(const CellLook&) const = default;
};

// The look of a PC attribute (background x 16 + foreground, bit 7 blink).
// Pair 0 is black on black, so the attribute 0x00 needs no pair set up.
CellLook LookOf(Attr attr, ColorDepth depth);

// The curses colour number of a PC colour 0..15 (bright ones +8).
short CursesColor(int pcColor);

// The colours a pair stands for, as curses colour numbers.
struct PairColors {
  short foreground = 0, background = 0;
  bool operator==(const PairColors&) const = default;
};
PairColors ColorsOfPair(short pair, ColorDepth depth);
int PairCount(ColorDepth depth);

}  // namespace kestrel
