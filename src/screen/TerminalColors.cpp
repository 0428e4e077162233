// TerminalColors: PC attributes to colour pairs and attributes, by formula.
// Sixteen colours: pair = attribute & 0x7F (background x 16 + foreground).
// Eight colours: pair = background x 8 + (foreground & 7), bright = bold.
#include "screen/TerminalColors.h"

#include <array>

namespace kestrel {
namespace {

constexpr std::array<short, 8> kCursesOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kLightGrey = 7;

}  // namespace

ColorDepth ChooseColorDepth(bool hasColors, int colors, int colorPairs, bool noColor) {
  if (noColor || !hasColors || colors < 8 || colorPairs < 64) return ColorDepth::Monochrome;
  if (colors >= 16 && colorPairs >= 128) return ColorDepth::Sixteen;
  return ColorDepth::Eight;
}

short CursesColor(int pcColor) {
  return static_cast<short>(kCursesOfPc[pcColor & 7] + ((pcColor & 8) ? 8 : 0));
}

CellLook LookOf(Attr attr, ColorDepth depth) {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  const bool bright = (foreground & 8) != 0;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::Sixteen:
      look.pair = static_cast<short>(attr & 0x7F);
      break;
    case ColorDepth::Eight:
      look.pair = static_cast<short>(background * 8 + (foreground & 7));
      look.bold = bright;
      break;
    case ColorDepth::Monochrome:
      // A light grey bar, or dark text (not light grey, not bright) on any
      // colour, is a highlight: black on cyan as much as black on grey.
      look.reverse = background == kLightGrey || (background != 0 && foreground < kLightGrey);
      look.bold = bright;
      break;
  }
  return look;
}

PairColors ColorsOfPair(short pair, ColorDepth depth) {
  switch (depth) {
    case ColorDepth::Sixteen:
      return {CursesColor(pair & 0x0F), CursesColor((pair >> 4) & 0x07)};
    case ColorDepth::Eight:
      return {CursesColor(pair & 7), CursesColor((pair >> 3) & 7)};
    case ColorDepth::Monochrome:
      break;
  }
  return {};
}

int PairCount(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::Sixteen: return 128;
    case ColorDepth::Eight: return 64;
    case ColorDepth::Monochrome: return 1;
  }
  return 1;
}

}  // namespace kestrel
