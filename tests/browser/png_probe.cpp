// png_probe: the colours of a screenshot of a Kestrel page, for the browser
// test. The screen is the rectangle that begins at the first pixel that is
// not the page's background and stretches right and down as far as such
// pixels go; it is ROWS cells high and 80 wide. Prints the pixels of the
// cell at column COL and row ROW (1-based; a pixel's rim left out, where
// neighbouring cells may blend in) that are exactly COLOUR, then how many
// pixels the cell has, and the screen's rectangle.
//   png_probe SCREENSHOT.png PAGE-BACKGROUND ROWS COL ROW COLOUR
// Colours as RRGGBB.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/PngPixels.h"

namespace {

kestrel::Rgb Colour(const char* hex) {
  const unsigned long value = std::strtoul(hex, nullptr, 16);
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: png_probe SCREENSHOT.png PAGE-BACKGROUND ROWS COL ROW COLOUR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto picture = kestrel::test::ReadPng(bytes);
  if (!picture) {
    std::fprintf(stderr, "png_probe: %s is no PNG\n", argv[1]);
    return 2;
  }
  const kestrel::Rgb page = Colour(argv[2]);
  const int rows = std::atoi(argv[3]), col = std::atoi(argv[4]), row = std::atoi(argv[5]);
  const kestrel::Rgb wanted = Colour(argv[6]);
  int left = -1, top = -1;
  for (int y = 0; y < picture->height && top < 0; ++y)
    for (int x = 0; x < picture->width; ++x)
      if (!(picture->At(x, y) == page)) {
        left = x, top = y;
        break;
      }
  if (top < 0) {
    std::fprintf(stderr, "png_probe: the screenshot is only the page's background\n");
    return 1;
  }
  int right = left, bottom = top;
  while (right + 1 < picture->width && !(picture->At(right + 1, top + 1) == page)) ++right;
  while (bottom + 1 < picture->height && !(picture->At(left + 1, bottom + 1) == page)) ++bottom;
  const double width = (right - left + 1) / 80.0, height = (bottom - top + 1) / static_cast<double>(rows);
  const int x0 = left + static_cast<int>((col - 1) * width) + 1, x1 = left + static_cast<int>(col * width) - 1;
  const int y0 = top + static_cast<int>((row - 1) * height) + 1, y1 = top + static_cast<int>(row * height) - 1;
  std::printf("%d %d screen %d,%d-%d,%d\n", picture->Count(x0, y0, x1, y1, wanted), (x1 - x0) * (y1 - y0), left, top,
              right, bottom);
  return 0;
}
