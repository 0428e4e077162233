// ScreenFixture: a text screen, a scripted console and a window stack, with
// the small readers that scenario tests use to look at the screen.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "screen/Cp437.h"
#include "screen/ScriptedConsole.h"
#include "screen/Ui.h"

namespace kestrel::test {

// The characters of `count` cells from (col, row) of a screen, as UTF-8.
inline std::string TextOf(const TextScreen& screen, int col, int row, int count) {
  return Cp437ToUtf8(screen.Text(row, col, count));
}

// Whether `text` (UTF-8) stands anywhere on one row of a screen.
inline bool Shows(const TextScreen& screen, const std::string& text) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    if (TextOf(screen, 1, row, TextScreen::kColumns).find(text) != std::string::npos) return true;
  return false;
}

// Whether a screen shows an entry box of field width `width` from (col, row):
// its double frame's corners, and `title` in its top line.
inline ::testing::AssertionResult EntryBoxAt(const TextScreen& screen, int col, int row, int width,
                                             const std::string& title) {
  const int right = col + width + 3;
  const std::string top = TextOf(screen, col, row, width + 4);
  if (TextOf(screen, col, row, 1) != "╔" || TextOf(screen, right, row + 2, 1) != "╝")
    return ::testing::AssertionFailure() << "no box from " << col << "," << row << " to " << right << ","
                                         << row + 2 << ": its top line is " << top;
  if (top.find(" " + title + " ") == std::string::npos)
    return ::testing::AssertionFailure() << "the box's top line is " << top;
  return ::testing::AssertionSuccess();
}

class ScreenFixture : public ::testing::Test {
 protected:
  TextScreen screen;
  ScriptedConsole console;
  WindowStack windows{screen};
  Ui ui{screen, console, windows};
  // The screen each time the program waited for a key with none waiting
  // (at every <Pause> of the script and when it ran out).
  std::vector<TextScreen> waits;

  ScreenFixture() {
    console.OnWait([this] { waits.push_back(screen); });
  }

  void Type(std::string_view script) { console.Type(script); }
  // The screen at the last wait.
  const TextScreen& AtWait() const {
    if (waits.empty()) throw std::logic_error("the program never waited for a key");
    return waits.back();
  }

  // Whether `text` stands somewhere on the screen at the last wait.
  bool ShownAtWait(const std::string& text) const {
    for (int row = 1; row <= TextScreen::kRows; ++row)
      if (TextOf(AtWait(), 1, row, TextScreen::kColumns).find(text) != std::string::npos) return true;
    return false;
  }

  // The words inside the double frame of the message box at the last wait,
  // one space between them: a long message as one line, wherever it wrapped.
  std::string MessageAtWait() const {
    const std::string frame = "║";
    std::string words;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      const std::string text = TextOf(AtWait(), 1, row, TextScreen::kColumns);
      const size_t left = text.find(frame), right = text.rfind(frame);
      if (left == std::string::npos || right == left) continue;
      std::istringstream inside(text.substr(left + frame.size(), right - left - frame.size()));
      for (std::string word; inside >> word;) words += (words.empty() ? "" : " ") + word;
    }
    return words;
  }

  std::string TextAt(int col, int row, int count) const { return TextOf(screen, col, row, count); }
  std::string Row(int row) const { return TextAt(1, row, TextScreen::kColumns); }
  Attr AttrAt(int col, int row) const { return screen.At(col, row).attr; }
  std::uint8_t CharAt(int col, int row) const { return screen.At(col, row).ch; }

  // Every cell of the screen, to compare a screen before and after.
  std::vector<Cell> Snapshot() const { return screen.Save(TextScreen::kWhole); }

  // Fills the screen with a pattern that no window draws by itself.
  void FillPattern() {
    for (int row = 1; row <= TextScreen::kRows; ++row)
      for (int col = 1; col <= TextScreen::kColumns; ++col)
        screen.Put(col, row, static_cast<std::uint8_t>('a' + (col + row) % 26),
                   static_cast<Attr>((col * 7 + row) & 0x7F));
  }
};

}  // namespace kestrel::test
