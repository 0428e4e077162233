/*
 * Draws the rows as a PNG through libansilove, which is loaded at run time on each call. RowsAsPng
 * checks its input, packs the cells into one byte string, lets the library draw from that memory,
 * and copies the picture out before cleaning up. A failure at any of these stages comes back as an
 * Error with its reason.
 */
#include "render/PngPicture.h"

#include <ansilove.h>

#include "dos/SharedLibrary.h"

namespace kestrel {
namespace {

// The library's soname: the package depends on it, the build needs only
// its header.
constexpr const char* kAnsiloveLibrary = "libansilove.so.1";

// The four functions of libansilove a picture needs, from the loaded library.
struct Ansilove {
  // Held beside the pointers, which are good only while the library stays loaded.
  SharedLibrary library;
  decltype(&ansilove_init) init;
  decltype(&ansilove_binary) binary;
  decltype(&ansilove_error) error;
  decltype(&ansilove_clean) clean;
};

Result<Ansilove> LoadAnsilove() {
  auto library = SharedLibrary::Open(kAnsiloveLibrary);
  if (!library) return Error{library.error() + " (the Debian package libansilove1 draws the pictures)"};
  void* found[4] = {};
  const char* names[4] = {"ansilove_init", "ansilove_binary", "ansilove_error", "ansilove_clean"};
  // The order of the names fixes the places in found, which the casts below rely on; change them
  // together.
  for (int i = 0; i < 4; ++i) {
    auto symbol = library->Symbol(names[i]);
    if (!symbol) return Error{symbol.error()};
    found[i] = *symbol;
  }
  return Ansilove{std::move(*library), reinterpret_cast<decltype(&ansilove_init)>(found[0]),
                  reinterpret_cast<decltype(&ansilove_binary)>(found[1]),
                  reinterpret_cast<decltype(&ansilove_error)>(found[2]),
                  reinterpret_cast<decltype(&ansilove_clean)>(found[3])};
}

}  // namespace

Result<std::string> RowsAsPng(const CellRows& rows, int fontWidth) {
  if (fontWidth != 8 && fontWidth != 9) return Error{"the font is 8 or 9 pixels wide"};
  if (rows.empty()) return Error{"there is nothing to draw"};
  std::string screen;
  screen.reserve(rows.size() * TextScreen::kColumns * 2);
  for (const std::vector<Cell>& row : rows) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      // A shorter row is filled with blanks and a longer one cut, so each takes exactly 160 bytes
      // and row r starts at r * 160.
      const Cell cell = col < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(col)] : kBlankCell;
      screen += static_cast<char>(cell.ch);
      screen += static_cast<char>(cell.attr & 0x7F);  // blink shown on
    }
  }
  auto ansilove = LoadAnsilove();
  if (!ansilove) return Error{ansilove.error()};
  ansilove_ctx context;
  ansilove_options options;
  // Both structs hold undefined values until init has run, so the fields are set after it.
  if (ansilove->init(&context, &options) != 0) return Error{"the picture library could not start"};
  // The library reads the cells where they are; they are ours, never the
  // library's to unmap.
  context.buffer = reinterpret_cast<std::uint8_t*>(screen.data());
  context.length = screen.size();
  context.maplen = 0;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = static_cast<std::uint8_t>(fontWidth);
  options.columns = TextScreen::kColumns;
  options.icecolors = false;
  const int drawn = ansilove->binary(&context, &options);
  Result<std::string> png = Error{""};
  if (drawn != 0 || context.png.buffer == nullptr || context.png.length <= 0) {
    const char* why = ansilove->error(&context);
    png = Error{std::string("the picture could not be drawn: ") + (why != nullptr ? why : "libansilove failed")};
  } else {
    // Copied before clean is called, since the buffer is the library's.
    png = std::string(reinterpret_cast<const char*>(context.png.buffer), static_cast<std::size_t>(context.png.length));
  }
  // Taken back first, so that clean finds no pointer into our string.
  context.buffer = nullptr;
  context.length = 0;
  ansilove->clean(&context);
  return png;
}

}  // namespace kestrel
