// KeyDecoder: the key table (terminfo names and xterm sequences -> PC keys),
// its binding to a terminal, and the decoder of Escape, Alt, characters and
// mouse reports.
#include "screen/KeyDecoder.h"

#include <algorithm>
#include <array>

#include "screen/Cp437.h"

namespace kestrel {
namespace {

constexpr Key Scan(int code) { return Key::Extended(static_cast<std::uint8_t>(code)); }

// PC scan codes that have no constant in Key.h: the keys exist on the PC, so
// they arrive as themselves, and a screen that has no use for them ignores
// them as it would there.
constexpr Key kShiftTab = Scan(15);
constexpr Key kF11 = Scan(133), kF12 = Scan(134);
constexpr Key kCtrlIns = Scan(146), kCtrlDel = Scan(147);
constexpr Key ShiftF(int n) { return Scan(83 + n); }  // Shift-F1..F10: 84..93
constexpr Key CtrlF(int n) { return Scan(93 + n); }   // Ctrl-F1..F10: 94..103

constexpr std::nullopt_t kNoAlt = std::nullopt;

// The table. Shifted grey keys give the plain key's scan code, as on the PC,
// but for Shift-Up and Shift-Down, which the command list marks with: they
// get codes of their own (Key.h), read as Up and Down by every other screen.
// xterm numbers its function keys with modifiers: kf13-kf24 Shift-F1..F12,
// kf25-kf36 Ctrl-F1..F12, kf49-kf60 Alt-F1..F12; tmux and screen entries
// follow it. Shift-Fn and Ctrl-Fn stand in for Alt-Fn where Kestrel uses
// Alt-Fn (1..6, 10); the others keep their own PC codes.
constexpr std::array kRows = {
    // Cursor and editing keys. The sequence is the form sent outside keypad
    // transmit mode, or by terminals whose entry says otherwise.
    KeyRow{"kcuu1", "\x1b[A", keys::Up, keys::AltUp},
    KeyRow{"kcud1", "\x1b[B", keys::Down, keys::AltDown},
    KeyRow{"kcub1", "\x1b[D", keys::Left, keys::CtrlLeft},
    KeyRow{"kcuf1", "\x1b[C", keys::Right, keys::CtrlRight},
    KeyRow{"khome", "\x1b[H", keys::Home, kNoAlt},
    KeyRow{"kend", "\x1b[F", keys::End, kNoAlt},
    KeyRow{"", "\x1bOH", keys::Home, kNoAlt},
    KeyRow{"", "\x1bOF", keys::End, kNoAlt},
    KeyRow{"", "\x1b[1~", keys::Home, kNoAlt},
    KeyRow{"", "\x1b[4~", keys::End, kNoAlt},
    KeyRow{"", "\x1b[7~", keys::Home, kNoAlt},
    KeyRow{"", "\x1b[8~", keys::End, kNoAlt},
    KeyRow{"kpp", "\x1b[5~", keys::PgUp, keys::CtrlPgUp},
    KeyRow{"knp", "\x1b[6~", keys::PgDn, keys::CtrlPgDn},
    KeyRow{"kich1", "\x1b[2~", keys::Ins, kNoAlt},
    KeyRow{"kdch1", "\x1b[3~", keys::Del, kNoAlt},
    // The keypad with num lock off, and the editing keys of older keyboards.
    KeyRow{"ka1", "", keys::Home, kNoAlt},
    KeyRow{"ka3", "", keys::PgUp, kNoAlt},
    KeyRow{"kc1", "", keys::End, kNoAlt},
    KeyRow{"kc3", "", keys::PgDn, kNoAlt},
    KeyRow{"kbeg", "", keys::Home, kNoAlt},
    KeyRow{"kfnd", "", keys::Home, kNoAlt},
    KeyRow{"kslt", "", keys::End, kNoAlt},
    // Characters the terminal sends as keys.
    KeyRow{"kbs", "", keys::Backspace, keys::AltBackspace},
    KeyRow{"kent", "", keys::Enter, kNoAlt},
    KeyRow{"kcbt", "\x1b[Z", kShiftTab, kNoAlt},
    // Shift.
    KeyRow{"kri", "\x1b[1;2A", keys::ShiftUp, kNoAlt},
    KeyRow{"kUP", "", keys::ShiftUp, kNoAlt},
    KeyRow{"kind", "\x1b[1;2B", keys::ShiftDown, kNoAlt},
    KeyRow{"kDN", "", keys::ShiftDown, kNoAlt},
    KeyRow{"kLFT", "\x1b[1;2D", keys::Left, kNoAlt},
    KeyRow{"kRIT", "\x1b[1;2C", keys::Right, kNoAlt},
    KeyRow{"kHOM", "\x1b[1;2H", keys::Home, kNoAlt},
    KeyRow{"kEND", "\x1b[1;2F", keys::End, kNoAlt},
    KeyRow{"kPRV", "\x1b[5;2~", keys::PgUp, kNoAlt},
    KeyRow{"kNXT", "\x1b[6;2~", keys::PgDn, kNoAlt},
    KeyRow{"kIC", "\x1b[2;2~", keys::Ins, kNoAlt},
    KeyRow{"kDC", "\x1b[3;2~", keys::Del, kNoAlt},
    // Ctrl.
    KeyRow{"kLFT5", "\x1b[1;5D", keys::CtrlLeft, kNoAlt},
    KeyRow{"kRIT5", "\x1b[1;5C", keys::CtrlRight, kNoAlt},
    KeyRow{"kHOM5", "\x1b[1;5H", keys::CtrlHome, kNoAlt},
    KeyRow{"kEND5", "\x1b[1;5F", keys::CtrlEnd, kNoAlt},
    KeyRow{"kPRV5", "\x1b[5;5~", keys::CtrlPgUp, kNoAlt},
    KeyRow{"kNXT5", "\x1b[6;5~", keys::CtrlPgDn, kNoAlt},
    KeyRow{"kUP5", "\x1b[1;5A", keys::CtrlUp, kNoAlt},
    KeyRow{"kDN5", "\x1b[1;5B", keys::CtrlDown, kNoAlt},
    KeyRow{"kIC5", "\x1b[2;5~", kCtrlIns, kNoAlt},
    KeyRow{"kDC5", "\x1b[3;5~", kCtrlDel, kNoAlt},
    // Alt.
    KeyRow{"kUP3", "\x1b[1;3A", keys::AltUp, kNoAlt},
    KeyRow{"kDN3", "\x1b[1;3B", keys::AltDown, kNoAlt},
    // Alt: alternatives for the Ctrl keys desktops take for themselves.
    KeyRow{"kLFT3", "\x1b[1;3D", keys::CtrlLeft, kNoAlt},
    KeyRow{"kRIT3", "\x1b[1;3C", keys::CtrlRight, kNoAlt},
    KeyRow{"kPRV3", "\x1b[5;3~", keys::CtrlPgUp, kNoAlt},
    KeyRow{"kNXT3", "\x1b[6;3~", keys::CtrlPgDn, kNoAlt},
    // Function keys; Escape then Fn is Alt-Fn.
    KeyRow{"kf1", "\x1bOP", keys::F(1), keys::AltF(1)},
    KeyRow{"kf2", "\x1bOQ", keys::F(2), keys::AltF(2)},
    KeyRow{"kf3", "\x1bOR", keys::F(3), keys::AltF(3)},
    KeyRow{"kf4", "\x1bOS", keys::F(4), keys::AltF(4)},
    KeyRow{"", "\x1b[11~", keys::F(1), keys::AltF(1)},
    KeyRow{"", "\x1b[12~", keys::F(2), keys::AltF(2)},
    KeyRow{"", "\x1b[13~", keys::F(3), keys::AltF(3)},
    KeyRow{"", "\x1b[14~", keys::F(4), keys::AltF(4)},
    KeyRow{"kf5", "\x1b[15~", keys::F(5), keys::AltF(5)},
    KeyRow{"kf6", "\x1b[17~", keys::F(6), keys::AltF(6)},
    KeyRow{"kf7", "\x1b[18~", keys::F(7), keys::AltF(7)},
    KeyRow{"kf8", "\x1b[19~", keys::F(8), keys::AltF(8)},
    KeyRow{"kf9", "\x1b[20~", keys::F(9), keys::AltF(9)},
    KeyRow{"kf10", "\x1b[21~", keys::F(10), keys::AltF(10)},
    KeyRow{"kf11", "\x1b[23~", kF11, kNoAlt},
    KeyRow{"kf12", "\x1b[24~", kF12, kNoAlt},
    // Shift-F1..F10.
    KeyRow{"kf13", "\x1b[1;2P", keys::AltF(1), kNoAlt},
    KeyRow{"kf14", "\x1b[1;2Q", keys::AltF(2), kNoAlt},
    KeyRow{"kf15", "\x1b[1;2R", keys::AltF(3), kNoAlt},
    KeyRow{"kf16", "\x1b[1;2S", keys::AltF(4), kNoAlt},
    KeyRow{"kf17", "\x1b[15;2~", keys::AltF(5), kNoAlt},
    KeyRow{"kf18", "\x1b[17;2~", keys::AltF(6), kNoAlt},
    KeyRow{"kf19", "\x1b[18;2~", ShiftF(7), kNoAlt},
    KeyRow{"kf20", "\x1b[19;2~", ShiftF(8), kNoAlt},
    KeyRow{"kf21", "\x1b[20;2~", ShiftF(9), kNoAlt},
    KeyRow{"kf22", "\x1b[21;2~", keys::AltF(10), kNoAlt},
    // Ctrl-F1..F10.
    KeyRow{"kf25", "\x1b[1;5P", keys::AltF(1), kNoAlt},
    KeyRow{"kf26", "\x1b[1;5Q", keys::AltF(2), kNoAlt},
    KeyRow{"kf27", "\x1b[1;5R", keys::AltF(3), kNoAlt},
    KeyRow{"kf28", "\x1b[1;5S", keys::AltF(4), kNoAlt},
    KeyRow{"kf29", "\x1b[15;5~", keys::AltF(5), kNoAlt},
    KeyRow{"kf30", "\x1b[17;5~", keys::AltF(6), kNoAlt},
    KeyRow{"kf31", "\x1b[18;5~", CtrlF(7), kNoAlt},
    KeyRow{"kf32", "\x1b[19;5~", CtrlF(8), kNoAlt},
    KeyRow{"kf33", "\x1b[20;5~", CtrlF(9), kNoAlt},
    KeyRow{"kf34", "\x1b[21;5~", keys::AltF(10), kNoAlt},
    // Alt-F1..F10.
    KeyRow{"kf49", "\x1b[1;3P", keys::AltF(1), kNoAlt},
    KeyRow{"kf50", "\x1b[1;3Q", keys::AltF(2), kNoAlt},
    KeyRow{"kf51", "\x1b[1;3R", keys::AltF(3), kNoAlt},
    KeyRow{"kf52", "\x1b[1;3S", keys::AltF(4), kNoAlt},
    KeyRow{"kf53", "\x1b[15;3~", keys::AltF(5), kNoAlt},
    KeyRow{"kf54", "\x1b[17;3~", keys::AltF(6), kNoAlt},
    KeyRow{"kf55", "\x1b[18;3~", keys::AltF(7), kNoAlt},
    KeyRow{"kf56", "\x1b[19;3~", keys::AltF(8), kNoAlt},
    KeyRow{"kf57", "\x1b[20;3~", keys::AltF(9), kNoAlt},
    KeyRow{"kf58", "\x1b[21;3~", keys::AltF(10), kNoAlt},
};

bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The bytes of a control sequence (ECMA-48): parameters and intermediates,
// then one final byte.
bool IsSequenceMiddle(char32_t c) { return c >= 0x20 && c <= 0x3F; }
bool IsSequenceFinal(char32_t c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of "b;x;y", each of at most four digits.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view text) {
  std::array<int, 3> numbers{};
  size_t n = 0, digits = 0;
  for (char c : text) {
    if (c == ';' && digits > 0 && n < 2) {
      ++n;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 4) {
      numbers[n] = numbers[n] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (n != 2 || digits == 0) return std::nullopt;
  return numbers;
}

// The two low bits of a report's button byte.
constexpr std::array kButtons = {MouseButton::Left, MouseButton::Middle, MouseButton::Right, MouseButton::None};
constexpr std::array kWheels = {MouseAction::WheelUp, MouseAction::WheelDown, MouseAction::WheelLeft,
                                MouseAction::WheelRight};

}  // namespace

std::span<const KeyRow> KeyTable() { return kRows; }

KeyCodeMap BindKeyTable(TerminalKeySource& source) {
  KeyCodeMap map;
  auto bind = [&](const std::string& sequence, const KeyRow& row) {
    int code = source.CodeOf(sequence);
    if (code == 0) code = source.Define(sequence);
    if (code > 0) map.emplace(code, &row);
  };
  for (const KeyRow& row : kRows) {
    if (!row.capability.empty()) {
      if (auto sequence = source.Capability(row.capability); sequence && !sequence->empty())
        bind(*sequence, row);
    }
    if (!row.sequence.empty()) bind(std::string(row.sequence), row);
  }
  return map;
}

std::span<const KeyAlternative> KeyAlternatives() {
  static constexpr std::array kAlternatives = {
      KeyAlternative{"F1 .. F10", "Alt-1 .. Alt-9, Alt-0"},
      KeyAlternative{"Alt-F1 .. Alt-F6", "Ctrl-F1 .. Ctrl-F6, or Shift-F1 .. Shift-F6"},
      KeyAlternative{"Alt-F10", "Ctrl-F10 or Shift-F10"},
      KeyAlternative{"Ctrl-PgUp, Ctrl-PgDn", "Alt-PgUp, Alt-PgDn"},
      KeyAlternative{"Ctrl-Left, Ctrl-Right", "Alt-Left, Alt-Right"},
  };
  return kAlternatives;
}

std::vector<std::string> KeyAlternativesHelp() {
  constexpr size_t kKeysColumn = 23;
  std::vector<std::string> lines;
  for (const KeyAlternative& row : KeyAlternatives()) {
    std::string line(row.keys);
    line.resize(std::max(kKeysColumn, line.size() + 1), ' ');
    lines.push_back(line.append(row.also));
  }
  // The note, cut into lines at the last blank that fits.
  std::string_view note = kAltKeyNote;
  constexpr size_t kWidth = 72;
  while (note.size() > kWidth) {
    const size_t cut = note.rfind(' ', kWidth);
    lines.emplace_back(note.substr(0, cut));
    note.remove_prefix(cut + 1);
  }
  lines.emplace_back(note);
  return lines;
}

KeyDecoder DecoderForTerminal(const std::function<std::optional<std::string>(std::string_view)>& capability,
                              std::chrono::milliseconds window) {
  // Codes of our own for the sequences: the decoder matches them.
  class Source : public TerminalKeySource {
   public:
    explicit Source(const std::function<std::optional<std::string>(std::string_view)>& capability)
        : capability_(capability) {}
    std::optional<std::string> Capability(std::string_view name) override { return capability_(name); }
    int CodeOf(const std::string& sequence) override {
      auto it = sequences.find(sequence);
      return it == sequences.end() ? 0 : it->second;
    }
    int Define(const std::string& sequence) override {
      // Only what begins with Escape is matched; single characters (DEL for
      // Backspace) are the decoder's own.
      if (sequence.size() < 2 || sequence[0] != '\x1b') return 0;
      for (char c : sequence)
        if (static_cast<unsigned char>(c) >= 0x80) return 0;
      return sequences.emplace(sequence, static_cast<int>(sequences.size()) + 1).first->second;
    }
    KeySequenceMap sequences;

   private:
    const std::function<std::optional<std::string>(std::string_view)>& capability_;
  };
  Source source(capability);
  KeyCodeMap codes = BindKeyTable(source);
  return KeyDecoder(std::move(codes), std::move(source.sequences), window);
}

void KeyDecoder::FeedBytes(std::string_view bytes, InputClock::time_point at) {
  // Nothing came between the last bytes and these: what waited past its
  // window settles first, also when these bytes begin with a character cut
  // short (which reaches the matcher only once it is whole).
  Advance(at);
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (state_ == State::MouseBytes && match_.empty() && utf8Left_ == 0) {
      Feed(TerminalInput::Char(b), at);  // a byte of an X10 report, whatever it is
      continue;
    }
    if (utf8Left_ > 0) {
      if ((b & 0xC0) == 0x80) {
        utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
        if (--utf8Left_ == 0) {
          const bool sound = utf8Value_ >= utf8Min_ && utf8Value_ <= 0x10FFFF &&
                             !(utf8Value_ >= 0xD800 && utf8Value_ <= 0xDFFF);
          if (sound) {
            Match(utf8Value_, at);
          } else {
            ++refused_;
          }
        }
        continue;
      }
      utf8Left_ = 0;  // cut short: the character is lost, this byte starts anew
      ++refused_;
    }
    if (b < 0x80) {
      Match(b, at);
    } else if ((b & 0xE0) == 0xC0) {
      utf8Value_ = b & 0x1F, utf8Left_ = 1, utf8Min_ = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      utf8Value_ = b & 0x0F, utf8Left_ = 2, utf8Min_ = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      utf8Value_ = b & 0x07, utf8Left_ = 3, utf8Min_ = 0x10000;
    } else {
      ++refused_;  // not UTF-8
    }
  }
}

void KeyDecoder::Match(char32_t c, InputClock::time_point at) {
  if (!match_.empty() && WindowPassed(matchAt_[match_.size() - 1], at)) FlushMatch(true);
  if (match_.empty()) {
    if (c != 27 || sequences_.empty()) {
      Feed(TerminalInput::Char(c), at);
      return;
    }
    match_ = "\x1b";
    matchAt_[0] = at;
    return;
  }
  if (c >= 0x80 || match_.size() >= kMaxSequence) {
    FlushMatch(false);
    Match(c, at);
    return;
  }
  match_ += static_cast<char>(c);
  matchAt_[match_.size() - 1] = at;
  auto it = sequences_.lower_bound(match_);
  const bool full = it != sequences_.end() && it->first == match_;
  auto longer = full ? std::next(it) : it;
  if (longer != sequences_.end() && longer->first.starts_with(match_)) return;  // more may follow
  if (full) {
    match_.clear();
    Feed(TerminalInput::Code(it->second), at);
    return;
  }
  // A full sequence that waited for a longer one is the key, and this
  // character comes after it.
  match_.pop_back();
  if (auto shorter = sequences_.find(match_); shorter != sequences_.end()) {
    match_.clear();
    Feed(TerminalInput::Code(shorter->second), matchAt_[0]);
    Match(c, at);
    return;
  }
  match_ += static_cast<char>(c);
  FlushMatch(false);
}

void KeyDecoder::FlushMatch(bool timedOut) {
  if (match_.empty()) return;
  const std::string chars = std::move(match_);
  match_.clear();
  const auto times = matchAt_;
  if (timedOut) {
    if (auto it = sequences_.find(chars); it != sequences_.end()) {
      Feed(TerminalInput::Code(it->second), times[chars.size() - 1]);
      return;
    }
  }
  // The first character stands alone; the rest is matched anew (a second
  // Escape may begin a sequence of its own).
  Feed(TerminalInput::Char(static_cast<unsigned char>(chars[0])), times[0]);
  for (size_t i = 1; i < chars.size(); ++i) Match(static_cast<unsigned char>(chars[i]), times[i]);
}

void KeyDecoder::Feed(TerminalInput input, InputClock::time_point at) {
  if (state_ != State::Ground && WindowPassed(last_, at)) Settle();
  if (state_ == State::Ground) {
    Ground(input, at);
  } else {
    AfterEscape(input, at);
  }
}

void KeyDecoder::Advance(InputClock::time_point now) {
  // What the matcher let go may wait again (a second Escape), on its own time.
  while (!match_.empty() && WindowPassed(matchAt_[match_.size() - 1], now)) FlushMatch(true);
  if (state_ != State::Ground && WindowPassed(last_, now)) Settle();
}

std::optional<InputClock::time_point> KeyDecoder::Deadline() const {
  if (!match_.empty()) return matchAt_[match_.size() - 1] + window_;
  if (state_ == State::Ground) return std::nullopt;
  return last_ + window_;
}

InputEvent KeyDecoder::PopEvent() {
  const InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

bool KeyDecoder::HasKey() const {
  return std::any_of(events_.begin(), events_.end(), [](const InputEvent& e) { return !e.mouse; });
}

Key KeyDecoder::PopKey() {
  while (events_.front().mouse) events_.pop_front();
  return PopEvent().key;
}

int KeyDecoder::TakeRefused() {
  const int n = refused_;
  refused_ = 0;
  return n;
}

void KeyDecoder::Clear() {
  events_.clear();
  state_ = State::Ground;
  match_.clear();
  utf8Left_ = 0;
  parameters_.clear();
  lastPress_.reset();
}

void KeyDecoder::Ground(TerminalInput input, InputClock::time_point at) {
  if (input.kind == TerminalInput::Kind::KeyCode) {
    if (auto it = codes_.find(static_cast<int>(input.value)); it != codes_.end())
      events_.push_back(it->second->key);
    return;
  }
  const char32_t c = input.value;
  switch (c) {
    case 27:
      state_ = State::Escape;
      last_ = at;
      return;
    case 8:
    case 127:
      events_.push_back(keys::Backspace);
      return;
    case 10:
    case 13:
      events_.push_back(keys::Enter);
      return;
    case 0:  // Ctrl-Space: the PC has no character for it
      return;
    default:
      break;
  }
  if (auto byte = UnicodeToCp437(c)) {
    events_.push_back(Key::Char(*byte));
  } else {
    ++refused_;
  }
}

void KeyDecoder::AfterEscape(TerminalInput input, InputClock::time_point at) {
  const bool isChar = input.kind == TerminalInput::Kind::Character;
  const char32_t c = input.value;
  switch (state_) {
    case State::Escape:
      state_ = State::Ground;
      if (!isChar) {
        auto it = codes_.find(static_cast<int>(input.value));
        if (it != codes_.end() && it->second->alt) events_.push_back(*it->second->alt);
        return;
      }
      if (c == 27) {  // the first Escape stands alone; the second may begin an Alt key
        events_.push_back(keys::Escape);
        state_ = State::Escape;
        last_ = at;
      } else if (c == '[') {
        state_ = State::Csi;
        parameters_.clear();
        last_ = at;
      } else if (c == 'O') {
        state_ = State::EscapeO;
        last_ = at;
      } else if (IsLetter(c)) {
        events_.push_back(keys::Alt(static_cast<char>(c)));
      } else if (c >= '1' && c <= '9') {
        events_.push_back(keys::F(static_cast<int>(c - '0')));
      } else if (c == '0') {
        events_.push_back(keys::F(10));
      } else if (c == 8 || c == 127) {
        events_.push_back(keys::AltBackspace);
      }
      // Anything else after Escape has no PC meaning and is dropped.
      return;
    case State::Csi:
      if (isChar && IsSequenceMiddle(c)) {
        // A run too long for any report is marked so ('?' first), and kept
        // to its end.
        if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(c);
        if (parameters_.size() == kMaxParameters) parameters_[0] = '?';
        last_ = at;
        return;
      }
      state_ = State::Ground;
      if (isChar && IsSequenceFinal(c)) {
        EndCsi(c, at);
        return;
      }
      Ground(input, at);
      return;
    case State::MouseBytes:
      state_ = State::Ground;
      if (!isChar || c > 0xFF) {  // a key where the report's bytes belong: the report is lost
        Ground(input, at);
        return;
      }
      parameters_ += static_cast<char>(c);
      if (parameters_.size() < 3) {
        state_ = State::MouseBytes;
        last_ = at;
        return;
      }
      // Each byte 32 above its value: the button byte, the column, the row.
      Mouse(static_cast<unsigned char>(parameters_[0]) - 32u, static_cast<unsigned char>(parameters_[1]) - 32,
            static_cast<unsigned char>(parameters_[2]) - 32, false, at);
      return;
    case State::EscapeO:
      if (isChar && IsSequenceFinal(c)) {
        state_ = State::Ground;
        return;
      }
      if (isChar && IsSequenceMiddle(c)) {  // "ESC O 2 P": an older form with parameters
        state_ = State::Csi;
        parameters_ = std::string(1, static_cast<char>(c));
        last_ = at;
        return;
      }
      events_.push_back(keys::Alt('O'));
      state_ = State::Ground;
      Ground(input, at);
      return;
    case State::Ground:
      Ground(input, at);
      return;
  }
}

void KeyDecoder::Settle() {
  if (state_ == State::Escape) events_.push_back(keys::Escape);
  if (state_ == State::EscapeO) events_.push_back(keys::Alt('O'));
  state_ = State::Ground;  // a sequence or a mouse report cut short is dropped
}

void KeyDecoder::EndCsi(char32_t final, InputClock::time_point at) {
  if (parameters_.empty() && final == 'M') {  // X10: three bytes follow
    state_ = State::MouseBytes;
    last_ = at;
    return;
  }
  if (parameters_.starts_with('<') && (final == 'M' || final == 'm')) {
    if (auto numbers = ThreeNumbers(std::string_view(parameters_).substr(1)))
      Mouse(static_cast<unsigned>((*numbers)[0]), (*numbers)[1], (*numbers)[2], final == 'm', at);
  }
  // Any other sequence nobody knows ends here.
}

void KeyDecoder::Mouse(unsigned button, int column, int row, bool released, InputClock::time_point at) {
  // Bits: 0..1 the button (3: none, or a release in X10), 2 Shift, 3 Alt,
  // 4 Ctrl, 5 a move with the button held, 6 the wheel, 7 the buttons past
  // the wheel's, which nothing here knows.
  if (column < 1 || row < 1 || button > 127) return;
  MouseEvent event;
  event.column = column;
  event.row = row;
  event.modifiers = static_cast<std::uint8_t>(((button & 4) ? kMouseShift : 0) | ((button & 8) ? kMouseAlt : 0) |
                                              ((button & 16) ? kMouseCtrl : 0));
  const MouseButton pressed = kButtons[button & 3];
  if (button & 64) {
    if (released) return;  // the wheel has no release to speak of
    event.action = kWheels[button & 3];
    event.button = MouseButton::None;
  } else if (button & 32) {
    event.action = MouseAction::Drag;
    event.button = pressed;
  } else if (released || pressed == MouseButton::None) {
    event.action = MouseAction::Release;
    event.button = pressed;
  } else {
    // Two presses of one button on one cell within the time make a double
    // click; a third starts again.
    const bool second = lastPress_ && !lastPress_->second && lastPress_->button == pressed &&
                        lastPress_->column == column && lastPress_->row == row &&
                        at - lastPress_->at <= std::chrono::milliseconds(kDoubleClickMilliseconds);
    event.action = MouseAction::Press;
    event.button = pressed;
    event.clicks = second ? 2 : 1;
    lastPress_ = Press{pressed, column, row, at, second};
  }
  events_.push_back(event);
}

}  // namespace kestrel
