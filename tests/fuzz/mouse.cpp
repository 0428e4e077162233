// Fuzz target: the key decoder's mouse reports among the terminal's other
// bytes. The input is a run of steps, each a control byte and what it needs:
//   bits 0..1  0: an SGR report, 1: an X10 report; each of the next bytes:
//                the button (a row of kReports), the column, the row (1..),
//                and where the report is cut between two reads (0: not)
//              2: the next n bytes as they come (n: bits 2..4, + 1)
//              3: nothing arrives for a while (Advance), or Clear (bit 2)
//   bits 5..7  for reports: the cut's second half comes 0..35 ms later
//              (x 5: either side of the wait)
// A report in one read, or cut and finished within the wait, is exactly its
// mouse event, whatever came before it; every event that comes out is a
// sound key or mouse event (KeyChecks); a deadline is never in the past.
#include <array>
#include <string>

#include "FuzzSupport.h"
#include "KeyChecks.h"
#include "screen/KeyDecoder.h"

namespace {

using namespace kestrel;

// A report's button code, and what it stands for.
struct Report {
  unsigned code;
  bool released;  // SGR's final "m"
  MouseAction action;
  MouseButton button;
  std::uint8_t modifiers;
};
constexpr std::array kReports = {
    Report{0, false, MouseAction::Press, MouseButton::Left, 0},
    Report{1, false, MouseAction::Press, MouseButton::Middle, 0},
    Report{2, false, MouseAction::Press, MouseButton::Right, 0},
    Report{0, true, MouseAction::Release, MouseButton::Left, 0},
    Report{2, true, MouseAction::Release, MouseButton::Right, 0},
    Report{3, false, MouseAction::Release, MouseButton::None, 0},  // X10's release
    Report{32, false, MouseAction::Drag, MouseButton::Left, 0},
    Report{33, false, MouseAction::Drag, MouseButton::Middle, 0},
    Report{64, false, MouseAction::WheelUp, MouseButton::None, 0},
    Report{65, false, MouseAction::WheelDown, MouseButton::None, 0},
    Report{4, false, MouseAction::Press, MouseButton::Left, kMouseShift},
    Report{8, false, MouseAction::Press, MouseButton::Left, kMouseAlt},
    Report{16, false, MouseAction::Press, MouseButton::Left, kMouseCtrl},
    Report{81, false, MouseAction::WheelDown, MouseButton::None, kMouseCtrl},
    Report{52, false, MouseAction::Drag, MouseButton::Left, kMouseShift | kMouseCtrl},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyDecoder fresh = DecoderForTerminal(fuzz::XtermCapability, KeyDecoder::kAltWindow);
  KeyDecoder decoder = fresh;
  fuzz::FuzzInput input(data, size);
  InputClock::time_point now{};
  while (!input.Empty()) {
    const std::uint8_t control = input.Byte();
    const int kind = control & 3;
    if (kind < 2) {
      const Report& report = kReports[input.Byte() % kReports.size()];
      const bool sgr = kind == 0;
      // X10 carries a value in a byte 32 above it; SGR in digits.
      const int limit = sgr ? 9999 : 223;
      const int column = 1 + input.Byte() % limit, row = 1 + input.Byte() % limit;
      if (!sgr && report.released) continue;  // X10 has no such release
      std::string bytes;
      if (sgr) {
        bytes = "\x1b[<" + std::to_string(report.code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
                (report.released ? "m" : "M");
      } else {
        bytes = std::string("\x1b[M") + static_cast<char>(32 + report.code) + static_cast<char>(32 + column) +
                static_cast<char>(32 + row);
      }
      // What came before settles; the report then starts afresh.
      now += std::chrono::seconds(1);
      decoder.Advance(now);
      fuzz::TakeKeys(decoder);
      const size_t cut = input.Byte() % bytes.size();
      const auto gap = std::chrono::milliseconds(5 * (control >> 5));
      decoder.FeedBytes(std::string_view(bytes).substr(0, cut), now);
      decoder.FeedBytes(std::string_view(bytes).substr(cut), now + gap);
      now += gap;
      if (cut == 0 || gap < KeyDecoder::kAltWindow) {
        FUZZ_CHECK(decoder.HasEvent());
        const InputEvent event = decoder.PopEvent();
        FUZZ_CHECK(event.mouse);
        const MouseEvent& m = *event.mouse;
        FUZZ_CHECK(m.action == report.action && m.button == report.button && m.modifiers == report.modifiers);
        FUZZ_CHECK(m.column == column && m.row == row);
        FUZZ_CHECK(!decoder.HasEvent() && !decoder.Deadline());
      }
    } else if (kind == 2) {
      std::string bytes;
      for (int n = ((control >> 2) & 7) + 1; n > 0 && !input.Empty(); --n) bytes += static_cast<char>(input.Byte());
      now += std::chrono::milliseconds(5 * (control >> 5));
      decoder.FeedBytes(bytes, now);
    } else if (control & 4) {
      decoder.Clear();
      FUZZ_CHECK(!decoder.HasEvent() && !decoder.Deadline());
    } else {
      now += std::chrono::milliseconds(5 * (control >> 5));
      decoder.Advance(now);
    }
    fuzz::AfterStep(decoder, now);
  }
  fuzz::AtEnd(decoder, now);
  return 0;
}
