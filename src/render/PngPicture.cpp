#include "render/PngPicture.h"

#include <ansilove.h>

namespace kestrel {

Result<std::string> RowsAsPng(const CellRows& rows, int fontWidth) {
  if (fontWidth != 8 && fontWidth != 9) return Error{"the font is 8 or 9 pixels wide"};
  if (rows.empty()) return Error{"there is nothing to draw"};
  std::string screen;
  screen.reserve(rows.size() * TextScreen::kColumns * 2);
  for (const std::vector<Cell>& row : rows) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      const Cell cell = col < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(col)] : kBlankCell;
      screen += static_cast<char>(cell.ch);
      screen += static_cast<char>(cell.attr & 0x7F);  // blink shown on
    }
  }
  ansilove_ctx context;
  ansilove_options options;
  if (ansilove_init(&context, &options) != 0) return Error{"the picture library could not start"};
  // The library reads the cells where they are; they are ours, never the
  // library's to unmap.
  context.buffer = reinterpret_cast<std::uint8_t*>(screen.data());
  context.length = screen.size();
  context.maplen = 0;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = static_cast<std::uint8_t>(fontWidth);
  options.columns = TextScreen::kColumns;
  options.icecolors = false;
  const int drawn = ansilove_binary(&context, &options);
  Result<std::string> png = Error{""};
  if (drawn != 0 || context.png.buffer == nullptr || context.png.length <= 0) {
    const char* why = ansilove_error(&context);
    png = Error{std::string("the picture could not be drawn: ") + (why != nullptr ? why : "libansilove failed")};
  } else {
    png = std::string(reinterpret_cast<const char*>(context.png.buffer), static_cast<std::size_t>(context.png.length));
  }
  context.buffer = nullptr;
  context.length = 0;
  ansilove_clean(&context);
  return png;
}

}  // namespace kestrel
