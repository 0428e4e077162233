// Fuzz target: the key decoder. The input is a run of steps, each a control
// byte and what it needs:
//   bits 0..2  0, 1: a typed character, the next byte (Latin-1)
//              2: a typed character, the next two bytes
//              3: a typed character, the next four bytes (any value at all)
//              4: a key code, the next byte
//              5: a key code, the next four bytes
//              6: nothing arrives (Advance)
//              7: bit 3 clear: Advance to the deadline, if one is set;
//                 bit 3 set: Clear
//   bits 3..7  for steps 0..6, milliseconds since the step before (0..31:
//              either side of the Alt window)
// The terminal knows every row of the key table. Every key that comes out is
// a character other than NUL or a PC key that some row, an Alt letter or
// Alt-digit stands for; a deadline is never in the past; advancing to it
// settles what waits; Clear leaves nothing behind.
#include <array>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "KeyChecks.h"
#include "screen/KeyDecoder.h"

namespace {

using namespace kestrel;

// A terminal whose entry has every capability of the key table, each with a
// sequence of its own; sequences get codes 1, 2, ... as they are taught.
class EveryKeyTerminal : public TerminalKeySource {
 public:
  std::optional<std::string> Capability(std::string_view name) override {
    return "\x1b#" + std::string(name);
  }
  int CodeOf(const std::string& sequence) override {
    auto it = codes_.find(sequence);
    return it == codes_.end() ? 0 : it->second;
  }
  int Define(const std::string& sequence) override {
    return codes_.emplace(sequence, static_cast<int>(codes_.size()) + 1).first->second;
  }

 private:
  std::map<std::string, int> codes_;
};

const KeyCodeMap& Codes() {
  static const KeyCodeMap codes = [] {
    EveryKeyTerminal terminal;
    return BindKeyTable(terminal);
  }();
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  KeyDecoder decoder(Codes());
  InputClock::time_point now{};
  while (!input.Empty()) {
    const std::uint8_t control = input.Byte();
    if ((control & 7) != 7) now += std::chrono::milliseconds(control >> 3);
    switch (control & 7) {
      case 0:
      case 1:
        decoder.Feed(TerminalInput::Char(input.Byte()), now);
        break;
      case 2:
        decoder.Feed(TerminalInput::Char(input.Number(2)), now);
        break;
      case 3:
        decoder.Feed(TerminalInput::Char(input.Number(4)), now);
        break;
      case 4:
        decoder.Feed(TerminalInput::Code(input.Byte()), now);
        break;
      case 5:
        decoder.Feed(TerminalInput::Code(static_cast<int>(input.Number(4))), now);
        break;
      case 6:
        decoder.Advance(now);
        break;
      case 7:
        if ((control & 8) != 0) {
          decoder.Clear();
          FUZZ_CHECK(!decoder.HasEvent() && !decoder.Deadline());
        } else if (auto deadline = decoder.Deadline()) {
          now = *deadline;
          decoder.Advance(now);
          FUZZ_CHECK(!decoder.Deadline());
        }
        break;
    }
    fuzz::AfterStep(decoder, now);
  }
  fuzz::AtEnd(decoder, now);
  return 0;
}
