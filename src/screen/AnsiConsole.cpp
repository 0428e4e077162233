// AnsiConsole: a small state machine over the bytes of a file. Text bytes
// are written at the screen's cursor; a sequence's numbers are collected as
// they come and carried out at its final byte.
#include "screen/AnsiConsole.h"

#include <algorithm>

#include "screen/Console.h"

namespace kestrel {

namespace {

constexpr std::uint8_t kBell = 0x07, kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A;
constexpr std::uint8_t kReturn = 0x0D, kEndOfFile = 0x1A, kEscape = 0x1B;

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to the PC's (black, blue, green, cyan, red, magenta, brown, grey).
constexpr std::array<int, 8> kPcColour{0, 4, 2, 6, 1, 5, 3, 7};

// '@' to '~' ends a sequence, and space to '?' may stand inside one. A byte in neither range, such
// as a control byte or one from 0x7F up, breaks the sequence.
constexpr bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool IsInside(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

AnsiConsole::AnsiConsole(TextScreen& screen, std::function<void()> beep)
    : screen_(screen), beep_(std::move(beep)) {}

// Reverse is applied here and the stored colours are never swapped, so selecting it twice changes
// nothing and later colours go to the right place. Bold stays with the foreground: colour 4 on 0,
// bold and reversed, gives 0x48.
Attr AnsiConsole::Attribute() const {
  const int shownForeground = reverse_ ? background_ : foreground_;
  const int shownBackground = reverse_ ? foreground_ : background_;
  return static_cast<Attr>((blink_ ? 0x80 : 0) | (shownBackground << 4) | (bold_ ? 0x08 : 0) | shownForeground);
}

// Returns false once the end-of-file byte has been met; bytes given after that are ignored.
bool AnsiConsole::Put(std::uint8_t byte) {
  switch (state_) {
    case State::Ended:
      break;
    case State::Text:
      Text(byte);
      break;
    case State::Escape:
      if (byte == '[') {
        StartSequence();
      } else {
        state_ = State::Text;  // a lone ESC is dropped; the byte counts on its own
        Text(byte);
      }
      break;
    case State::Sequence:
      Sequence(byte);
      break;
  }
  return !Ended();
}

void AnsiConsole::Text(std::uint8_t byte) {
  switch (byte) {
    case kReturn:
      MoveTo(1, Y());
      break;
    case kLineFeed:
      LineFeed();
      break;
    case kBackspace:
      MoveTo(X() - 1, Y());
      break;
    case kBell:
      if (beep_) beep_();
      break;
    case kTab:
      // Writes at least one blank, then goes on to column 9, 17 and so on: from column 3 it writes
      // 6. Wrapping at the right edge leads to column 1, which ends the loop too.
      do Glyph(' ');
      while ((X() - 1) % 8 != 0);
      break;
    case kEndOfFile:
      state_ = State::Ended;
      break;
    case kEscape:
      state_ = State::Escape;
      break;
    default:
      Glyph(byte);
  }
}

void AnsiConsole::StartSequence() {
  state_ = State::Sequence;
  parameters_.fill(0);
  // One parameter of 0 exists from the start, so a sequence without numbers reads the same as one
  // with a single 0.
  parameterCount_ = 1;
  // Counts the ESC and the '[' already taken.
  length_ = 2;
  carried_ = true;
}

void AnsiConsole::Sequence(std::uint8_t byte) {
  if (!IsInside(byte) && !IsFinal(byte)) {
    state_ = State::Text;  // broken: dropped, and the byte counts on its own
    Text(byte);
    return;
  }
  // A sequence that is too long or not understood is still consumed up to its final byte; it is
  // only not carried out. Leaving early would print its remainder as text.
  if (++length_ > kMaxSequenceLength) carried_ = false;
  if (byte >= '0' && byte <= '9') {
    int& p = parameters_[parameterCount_ - 1];
    // Limiting the value at each digit keeps a long run of digits from growing it without bound.
    p = std::min(p * 10 + (byte - '0'), kMaxParameter);
  } else if (byte == ';') {
    // The count stops at the maximum, so the index used for the next digit stays inside the array.
    if (parameterCount_ < kMaxParameters) {
      ++parameterCount_;
    } else {
      carried_ = false;
    }
  } else if (IsInside(byte)) {
    carried_ = false;  // a private marker or an intermediate byte: not ours
  } else {
    state_ = State::Text;
    if (carried_) Carry(byte);
  }
}

// A missing number and a 0 both give the fallback: in ESC[;5H the row is 1 and the column 5.
int AnsiConsole::Parameter(int i, int fallback) const {
  const int p = i <= parameterCount_ ? parameters_[i - 1] : 0;
  return p == 0 ? fallback : p;
}

void AnsiConsole::Carry(std::uint8_t final) {
  const bool justZero = parameterCount_ == 1 && parameters_[0] == 0;
  const int n = Parameter(1, 1);
  switch (final) {
    case 'H':
    case 'f':
      // The sequence names the row first and MoveTo takes the column first: ESC[5;10H goes to
      // column 10, row 5.
      MoveTo(Parameter(2, 1), Parameter(1, 1));
      break;
    case 'A':
      MoveTo(X(), Y() - n);
      break;
    case 'B':
      MoveTo(X(), Y() + n);
      break;
    case 'C':
      MoveTo(X() + n, Y());
      break;
    case 'D':
      MoveTo(X() - n, Y());
      break;
    case 's':
      savedX_ = X();
      savedY_ = Y();
      break;
    case 'u':
      MoveTo(savedX_, savedY_);
      break;
    case 'J':
      // Only the form with the single number 2 clears. The blanks take the current attribute, so
      // the window gets the background selected at that moment.
      if (parameterCount_ == 1 && parameters_[0] == 2) {
        screen_.Fill(screen_.Window(), Cell{' ', Attribute()});
        MoveTo(1, 1);
      }
      break;
    case 'K':
      if (justZero) {
        const Rect& w = screen_.Window();
        const int row = w.top + Y() - 1;
        // Blanks from the cursor to the window's right edge on its own row; the cursor does not
        // move.
        screen_.Fill(Rect{w.left + X() - 1, row, w.right, row}, Cell{' ', Attribute()});
      }
      break;
    case 'm':
      Select();
      break;
    default:
      break;  // a sequence this driver does not know
  }
}

// Applies the numbers from left to right, so a 0 undoes only what stands before it: 0;1;31 resets,
// sets bold and picks red, giving attribute 0x0C. Unknown numbers are skipped, and ESC[m resets
// because its one parameter is 0.
void AnsiConsole::Select() {
  for (int i = 0; i < parameterCount_; ++i) {
    const int p = parameters_[i];
    if (p == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p >= 30 && p <= 37) {
      foreground_ = kPcColour[p - 30];
    } else if (p >= 40 && p <= 47) {
      background_ = kPcColour[p - 40];
    }
  }
}

// The column counts from 1 at the window's left edge. A cursor outside the window reads as column
// 1, and Y does the same for the row.
int AnsiConsole::X() const {
  const Rect& w = screen_.Window();
  return w.Contains(screen_.CursorColumn(), screen_.CursorRow()) ? screen_.CursorColumn() - w.left + 1 : 1;
}

int AnsiConsole::Y() const {
  const Rect& w = screen_.Window();
  return w.Contains(screen_.CursorColumn(), screen_.CursorRow()) ? screen_.CursorRow() - w.top + 1 : 1;
}

// Clamping makes every movement stop at the window's edge: a backspace in column 1 stays there.
void AnsiConsole::MoveTo(int x, int y) {
  const Rect& w = screen_.Window();
  screen_.SetCursor(w.left + std::clamp(x, 1, w.Width()) - 1, w.top + std::clamp(y, 1, w.Height()) - 1);
}

void AnsiConsole::Glyph(std::uint8_t ch) {
  const Rect& w = screen_.Window();
  const int x = X(), y = Y();
  screen_.Put(w.left + x - 1, w.top + y - 1, ch, Attribute());
  if (x < w.Width()) {
    MoveTo(x + 1, y);
  } else {
    // Back to column 1 first, because LineFeed keeps the column. The wrap happens as soon as the
    // last column is written, not when the next character comes.
    MoveTo(1, y);
    LineFeed();
  }
}

void AnsiConsole::LineFeed() {
  const Rect& w = screen_.Window();
  const int x = X(), y = Y();
  if (y < w.Height()) {
    MoveTo(x, y + 1);
  } else {
    // On the bottom row the window's content moves instead of the cursor, and the new row takes
    // the current attribute.
    screen_.Scroll(w, 1, Cell{' ', Attribute()});
    MoveTo(x, y);
  }
}

// Cuts the 128-byte SAUCE record off the end, together with the comment block before it, so
// neither is shown as text. Two comment lines make a block of 5 + 2 * 64 = 133 bytes, and 261
// bytes go in all.
std::string_view WithoutSauce(std::string_view bytes) {
  constexpr size_t kRecord = 128, kCommentsAt = 104, kCommentLine = 64;
  if (bytes.size() < kRecord) return bytes;
  size_t end = bytes.size() - kRecord;
  const std::string_view record = bytes.substr(end);
  if (!record.starts_with("SAUCE")) return bytes;
  const size_t lines = static_cast<std::uint8_t>(record[kCommentsAt]);
  const size_t block = 5 + kCommentLine * lines;
  // The size test comes before the subtraction, which would wrap below zero in a short file.
  // Without the COMNT mark only the record itself is cut.
  if (lines > 0 && end >= block && bytes.substr(end - block).starts_with("COMNT")) end -= block;
  return bytes.substr(0, end);
}

// Looks for a key before each byte, so a long file can be broken off midway. Stopping at the
// end-of-file byte still counts as Whole. The console object is local, so colours and half-read
// sequences do not carry over to the next call.
TypeEnd TypeBytes(TextScreen& screen, Console& console, std::string_view bytes) {
  AnsiConsole ansi(screen, [&console] { console.Beep(); });
  for (unsigned char byte : WithoutSauce(bytes)) {
    if (console.KeyWaiting()) return TypeEnd::KeyWaiting;
    if (!ansi.Put(byte)) break;
  }
  return TypeEnd::Whole;
}

}  // namespace kestrel
