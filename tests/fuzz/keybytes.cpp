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
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "KeyChecks.h"
#include "screen/KeyDecoder.h"

namespace {

using namespace kestrel;

// A few of xterm's key strings; the other capabilities are missing, as on
// a terminal whose entry lacks them.
std::optional<std::string> XtermCapability(std::string_view name) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyDecoder fresh = DecoderForTerminal(XtermCapability, KeyDecoder::kAltWindow);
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
        FUZZ_CHECK(!decoder.HasKey() && !decoder.Deadline());
        break;
    }
    if (auto deadline = decoder.Deadline()) FUZZ_CHECK(*deadline > now);
    fuzz::TakeKeys(decoder);
  }
  decoder.Advance(now + KeyDecoder::kAltWindow);
  FUZZ_CHECK(!decoder.Deadline());
  fuzz::TakeKeys(decoder);
  return 0;
}
