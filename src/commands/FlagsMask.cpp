// FlagsMask: positions are 1-based as the operator counts them; 9, 18 and
// 27 are the blanks between the sets.
#include "commands/FlagsMask.h"

namespace kestrel {
namespace {

constexpr int kMaskLength = 35;

bool IsGap(int p) { return p == 9 || p == 18 || p == 27; }

// One step forwards or backwards, over a gap, round the ends.
int Step(int p, int by) {
  do {
    p += by;
    if (p < 1) p = kMaskLength;
    if (p > kMaskLength) p = 1;
  } while (IsGap(p));
  return p;
}

// The first flag of the next set (from set D back to set A).
int NextSet(int p) { return p < 9 ? 10 : p < 18 ? 19 : p < 27 ? 28 : 1; }

}  // namespace

FlagSets MaskFlags(std::string_view mask) {
  FlagSets flags{};
  for (size_t set = 0; set < flags.size(); ++set)
    for (size_t bit = 0; bit < 8; ++bit) {
      const size_t at = set * 9 + bit;
      if (at < mask.size() && mask[at] == 'X') flags[set] |= static_cast<std::uint8_t>(1u << bit);
    }
  return flags;
}

std::optional<FlagSets> EditFlagsMask(Ui& ui, int col, int row, Attr attr, const FlagSets& flags) {
  TextScreen& screen = ui.screen;
  std::string mask = FlagsText(flags);
  screen.Write(col, row, mask, attr);
  int p = 1;
  for (;;) {
    screen.SetCursor(col - 1 + p, row);
    const Key key = ui.console.ReadKey();
    if (key == keys::Enter) return MaskFlags(mask);
    if (key == keys::Escape) return std::nullopt;
    auto put = [&](char c) {
      mask[static_cast<size_t>(p - 1)] = c;
      screen.Put(col - 1 + p, row, static_cast<std::uint8_t>(c), attr);
      p = Step(p, 1);
    };
    if (key.Is('X') || key.Is('x')) {
      put('X');
    } else if (key.Is('-')) {
      put('-');
    } else if (key == keys::Space) {
      const char now = mask[static_cast<size_t>(p - 1)];
      put(now == 'X' || now == 'x' ? '-' : 'X');
    } else if (key == keys::Tab) {
      p = NextSet(p);
    } else if (key == keys::Right) {
      p = Step(p, 1);
    } else if (key == keys::Left) {
      p = Step(p, -1);
    }
  }
}

}  // namespace kestrel
