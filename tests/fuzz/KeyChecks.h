// KeyChecks: what every key that a decoder gives out must be, for the key
// decoder's fuzz targets: a character other than NUL, or a PC key that a row
// of the key table, an Alt letter or an Alt digit stands for; and every
// mouse event a sound one.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "screen/KeyDecoder.h"

namespace kestrel::fuzz {

// The scan codes a decoded extended key may carry.
inline const std::array<bool, 256>& KnownScanCodes() {
  static const std::array<bool, 256> known = [] {
    std::array<bool, 256> scan{};
    auto add = [&scan](Key key) {
      if (key.IsExtended()) scan[key.ScanCode()] = true;
    };
    for (const KeyRow& row : KeyTable()) {
      add(row.key);
      if (row.alt) add(*row.alt);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) add(keys::Alt(letter));
    for (int n = 1; n <= 10; ++n) add(keys::F(n));  // Alt-1 .. Alt-0
    return scan;
  }();
  return known;
}

// What every mouse event must be: on a cell, a press counting one or two
// clicks and nothing else counting any, the wheel with no button.
inline void CheckMouse(const MouseEvent& mouse) {
  FUZZ_CHECK(mouse.column >= 1 && mouse.row >= 1);
  FUZZ_CHECK(mouse.action == MouseAction::Press ? mouse.clicks == 1 || mouse.clicks == 2 : mouse.clicks == 0);
  FUZZ_CHECK(mouse.action == MouseAction::Press ? mouse.button != MouseButton::None : true);
  FUZZ_CHECK(mouse.WheelStep() != 0 ? mouse.button == MouseButton::None : true);
  FUZZ_CHECK(mouse.modifiers <= (kMouseShift | kMouseAlt | kMouseCtrl));
}

// Takes every key and mouse event out, each checked.
inline void TakeKeys(KeyDecoder& decoder) {
  while (decoder.HasEvent()) {
    const InputEvent event = decoder.PopEvent();
    const Key& key = event.key;
    if (event.mouse) {
      CheckMouse(*event.mouse);
    } else if (key.IsExtended()) {
      FUZZ_CHECK(KnownScanCodes()[key.ScanCode()]);
    } else {
      FUZZ_CHECK(key.Character() != 0);
    }
  }
  decoder.TakeRefused();
}

// After a step: a deadline is never in the past, and what came out is sound.
inline void AfterStep(KeyDecoder& decoder, InputClock::time_point now) {
  if (auto deadline = decoder.Deadline()) FUZZ_CHECK(*deadline > now);
  TakeKeys(decoder);
}

// At the end: once the wait is over, nothing waits any more.
inline void AtEnd(KeyDecoder& decoder, InputClock::time_point now) {
  decoder.Advance(now + KeyDecoder::kAltWindow);
  FUZZ_CHECK(!decoder.Deadline());
  TakeKeys(decoder);
}

// A few of xterm's key strings; the other capabilities are missing, as on
// a terminal whose entry lacks them.
inline std::optional<std::string> XtermCapability(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> strings = {
      {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"},   {"kcuf1", "\x1bOC"},   {"kcub1", "\x1bOD"},
      {"khome", "\x1bOH"},  {"kend", "\x1bOF"},    {"kpp", "\x1b[5~"},    {"knp", "\x1b[6~"},
      {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"},  {"kf1", "\x1bOP"},     {"kf2", "\x1bOQ"},
      {"kf5", "\x1b[15~"},  {"kf10", "\x1b[21~"},  {"kLFT5", "\x1b[1;5D"}, {"kRIT5", "\x1b[1;5C"},
  };
  auto it = strings.find(name);
  if (it == strings.end()) return std::nullopt;
  return it->second;
}

}  // namespace kestrel::fuzz
