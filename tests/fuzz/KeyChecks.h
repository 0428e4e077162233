// KeyChecks: what every key that a decoder gives out must be, for the key
// decoder's fuzz targets: a character other than NUL, or a PC key that a row
// of the key table, an Alt letter or an Alt digit stands for.
#pragma once

#include <array>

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

inline void TakeKeys(KeyDecoder& decoder) {
  while (decoder.HasKey()) {
    const Key key = decoder.PopKey();
    if (key.IsExtended()) {
      FUZZ_CHECK(KnownScanCodes()[key.ScanCode()]);
    } else {
      FUZZ_CHECK(key.Character() != 0);
    }
  }
  decoder.TakeRefused();
}

}  // namespace kestrel::fuzz
