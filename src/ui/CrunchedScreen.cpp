// CrunchedScreen: positions are 0-based cell numbers here (row * 80 + column).
#include "ui/CrunchedScreen.h"

#include <algorithm>
#include <cstdint>

namespace kestrel {
namespace {

constexpr int kColumns = TextScreen::kColumns;
constexpr int kCells = TextScreen::kColumns * TextScreen::kRows;

constexpr std::uint8_t kNextRow = 0x18, kBlanks = 0x19, kRepeat = 0x1A, kBlink = 0x1B;
constexpr std::uint8_t kFirstGlyph = 0x1C;
constexpr int kLongestRun = 256;  // a count byte says 1 to 256

}  // namespace

void DrawCrunchedScreen(std::string_view picture, TextScreen& screen) {
  Attr attr = 0;
  int pos = 0;
  // Writes along the rows and stops at the last cell, so a run that is too long is clipped.
  // Position 79 is column 80 of row 1, and position 80 is column 1 of row 2.
  auto put = [&](std::uint8_t ch, int count) {
    for (; count > 0 && pos < kCells; --count, ++pos) screen.Put(pos % kColumns + 1, pos / kColumns + 1, ch, attr);
  };
  const std::size_t size = picture.size();
  for (std::size_t i = 0; i < size && pos < kCells; ++i) {
    const auto byte = static_cast<std::uint8_t>(picture[i]);
    if (byte <= 0x0F) {
      // The mask drops the blink bit together with the old foreground: on attribute 0x9E, byte
      // 0x07 gives 0x17.
      attr = static_cast<Attr>((attr & 0x70) | byte);
    } else if (byte <= 0x17) {
      attr = static_cast<Attr>((attr & 0x8F) | ((byte - 0x10) << 4));
    } else if (byte == kNextRow) {
      // From column 1 this still goes a full row down: positions 80 and 159 both lead to 160.
      pos = (pos / kColumns + 1) * kColumns;
    } else if (byte == kBlanks) {
      if (i + 1 >= size) break;
      put(' ', static_cast<std::uint8_t>(picture[++i]) + 1);
    } else if (byte == kRepeat) {
      if (i + 2 >= size) break;
      const int count = static_cast<std::uint8_t>(picture[i + 1]) + 1;
      put(static_cast<std::uint8_t>(picture[i + 2]), count);
      i += 2;
    } else if (byte == kBlink) {
      attr ^= 0x80;
    } else {
      put(byte, 1);
    }
  }
}

std::string CrunchScreen(const std::vector<Cell>& cells) {
  std::string out;
  // Has to start at the decoder's own first value, because a code is sent only where the attribute
  // changes.
  Attr attr = 0;
  auto emit = [&out](int byte) { out += static_cast<char>(byte); };
  // Sends the codes that bring the decoder's attribute to `wanted`. A foreground code also clears
  // blink, so it comes before the blink step, and it is sent for an unchanged foreground when
  // blink must go off. From 0x8F to 0x1F the bytes are 0x0F and 0x11.
  auto attribute = [&](Attr wanted) {
    if ((attr & 0x0F) != (wanted & 0x0F) || ((attr & 0x80) && !(wanted & 0x80))) {
      emit(wanted & 0x0F);
      attr = static_cast<Attr>((attr & 0x70) | (wanted & 0x0F));
    }
    if ((attr & 0x70) != (wanted & 0x70)) {
      emit(0x10 | ((wanted >> 4) & 0x07));
      attr = static_cast<Attr>((attr & 0x8F) | (wanted & 0x70));
    }
    if ((attr & 0x80) != (wanted & 0x80)) {
      emit(kBlink);
      attr ^= 0x80;
    }
  };

  const int count = std::min(static_cast<int>(cells.size()), kCells);
  int pos = 0;  // where the decoder's output stands
  for (int rowStart = 0; rowStart < count; rowStart += kColumns) {
    const int rowEnd = std::min(rowStart + kColumns, count);
    int last = rowEnd - 1;
    while (last >= rowStart && cells[static_cast<std::size_t>(last)] == kPictureBlank) --last;
    if (last < rowStart) continue;
    // Blank rows were passed over without output, so `pos` may be several rows behind and each
    // needs its own code. After a row filled to column 80, `pos` is already here and nothing is
    // sent.
    while (pos < rowStart) {
      emit(kNextRow);
      pos = (pos / kColumns + 1) * kColumns;
    }
    while (pos <= last) {
      const Cell cell = cells[static_cast<std::size_t>(pos)];
      int run = 1;
      while (pos + run <= last && run < kLongestRun && cells[static_cast<std::size_t>(pos + run)] == cell) ++run;
      attribute(cell.attr);
      if (cell.ch == ' ' && run >= 2) {
        emit(kBlanks);
        // A repeat takes three bytes, so it saves space only from four equal characters on. A
        // character below 0x1C would be read as a code if it stood alone, so even a single one
        // goes out as a repeat, where the decoder takes it as an operand.
        emit(run - 1);
      } else if (cell.ch < kFirstGlyph || run >= 4) {
        emit(kRepeat);
        emit(run - 1);
        emit(cell.ch);
      } else {
        out.append(static_cast<std::size_t>(run), static_cast<char>(cell.ch));
      }
      pos += run;
    }
  }
  return out;
}

}  // namespace kestrel
