// Fuzz target: the key decoder fed the terminal's bytes as they come. The
// input is a run of steps, each a control byte and what it needs:
//   bits 0..1  0: the next n bytes arrive in one read (n: bits 2..4, + 1)
//              1: nothing arrives (Advance)
//              2: Advance to the deadline, if one is set
//              3: Clear
//   bits 5..7  for steps 0 and 1, milliseconds since the step before, x 5
//              (0..35: either side of the Escape window)
// The terminal's key strings are xterm's, so real sequences, cut between
// reads or not, are matched. Every key that comes out is one the key table
// or an Alt letter or digit stands for; a deadline is never in the past;
// advancing to it settles what waits; Clear leaves nothing behind.
#include <string>

#include "FuzzSupport.h"
#include "KeyChecks.h"
#include "screen/KeyDecoder.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyDecoder fresh = DecoderForTerminal(fuzz::XtermCapability, KeyDecoder::kAltWindow);
  KeyDecoder decoder = fresh;
  fuzz::FuzzInput input(data, size);
  InputClock::time_point now{};
  while (!input.Empty()) {
    const std::uint8_t control = input.Byte();
    if ((control & 3) < 2) now += std::chrono::milliseconds(5 * (control >> 5));
    switch (control & 3) {
      case 0: {
        std::string bytes;
        for (int n = ((control >> 2) & 7) + 1; n > 0 && !input.Empty(); --n) bytes += static_cast<char>(input.Byte());
        decoder.FeedBytes(bytes, now);
        break;
      }
      case 1:
        decoder.Advance(now);
        break;
      case 2:
        if (auto deadline = decoder.Deadline()) {
          now = *deadline;
          decoder.Advance(now);
          FUZZ_CHECK(!decoder.Deadline());
        }
        break;
      case 3:
        decoder.Clear();
        FUZZ_CHECK(!decoder.HasEvent() && !decoder.Deadline());
        break;
    }
    fuzz::AfterStep(decoder, now);
  }
  fuzz::AtEnd(decoder, now);
  return 0;
}
