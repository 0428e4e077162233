// AnsiConsole: the PC console device with an ANSI driver loaded, writing
// into a TextScreen. Display files (.ANS, .ASC) are shown through it a byte
// at a time, so that output can stop between any two characters.
//
// Coordinates: it works in the screen's output window, at the screen's own
// cursor (the one cursor both share, as on the PC: writing starts where the
// cursor is and leaves it where the file ended). Sequence rows and columns
// count from 1 at the window's top left; in the full-screen window in which
// files are shown that is the whole 80x25 screen.
//
// What a byte does:
//   CR  column 1            LF  one row down, same column, scroll at the bottom
//   BS  one column left (stays at column 1, erases nothing)
//   BEL the beep handed in (nothing without one)
//   TAB blanks up to the next column 1 + 8n, like any written character
//   SUB (Ctrl-Z) ends the file: every later byte is ignored
//   ESC starts a sequence (below)
//   any other byte: its PC glyph (0x00 a blank, 0x01-0x1F and 0x7F their
//   glyphs) in the console's colour; after the last column the cursor goes
//   to column 1 of the next row at once, scrolling at the bottom (writing
//   the bottom right cell scrolls, as the PC did). Rows scrolled in and
//   erased cells take the console's colour.
//
// Sequences: ESC '[', then parameter and intermediate bytes 0x20-0x3F, then
// one final byte 0x40-0x7E, which ends it. Any other byte inside (a control
// character, DEL, 0x80-0xFF) breaks the sequence: it is dropped and that
// byte then counts on its own (a CR still returns, an ESC starts a new
// sequence). ESC followed by anything but '[' drops the ESC alone. A
// sequence is carried out only when its parameters are digits and ';'
// (at most 16 numbers, each capped at 9999) and it is at most 64 bytes long;
// any other sequence, known or not, is consumed to its final byte and
// ignored, so none of its bytes is ever shown. Carried out:
//   ESC[r;cH, ESC[r;cf  to row r, column c (missing or 0 counts as 1),
//                       clamped to the window
//   ESC[nA B C D        n (default 1) up, down, right, left, stopping at
//                       the window's edges (no wrap, no scroll)
//   ESC[s, ESC[u        save the cursor, go back to it (a file that never
//                       saved goes to the top left)
//   ESC[2J              clear the window in the console's colour, cursor home
//   ESC[K, ESC[0K       erase from the cursor to the row's end, cursor stays
//   ESC[...m            each number in turn: 0 back to 7 on 0, plain;
//                       1 bold (the bright foreground); 5 blink (bit 7);
//                       7 reverse; 30-37 foreground, 40-47 background in
//                       ANSI order (black, red, green, yellow, blue,
//                       magenta, cyan, white); other numbers are skipped.
//                       ESC[m is ESC[0m.
// Reverse video is a switch, not a swap done once: while it is on, the
// shown foreground is the background colour and the shown background the
// foreground colour; bold and blink keep their bits (so ESC[1;7m on the
// default shows 0x78, dark grey on light grey). Colours set while reverse is
// on still set their own side.
//
// Colour: each console starts at 7 on 0, plain, whatever a file shown before
// left behind; its colour is its own and never touches the screen's text
// attribute, so the program's own writing after a file keeps its colours.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/TextScreen.h"

namespace kestrel {

class Console;

class AnsiConsole {
 public:
  static constexpr int kMaxParameters = 16;
  static constexpr int kMaxParameter = 9999;
  static constexpr int kMaxSequenceLength = 64;  // ESC to the final byte, both counted

  explicit AnsiConsole(TextScreen& screen, std::function<void()> beep = {});

  // Takes the next byte of a file. Returns false once the file has ended
  // (this byte or an earlier one was a Ctrl-Z).
  bool Put(std::uint8_t byte);
  bool Ended() const { return state_ == State::Ended; }

  // The attribute in which the next character is written.
  Attr Attribute() const;

 private:
  enum class State { Text, Escape, Sequence, Ended };

  void Text(std::uint8_t byte);
  void Sequence(std::uint8_t byte);
  void Carry(std::uint8_t final);
  void Select();  // the parameters of an 'm'
  void StartSequence();

  // The cursor in window coordinates (1-based), and moves of it.
  int X() const;
  int Y() const;
  void MoveTo(int x, int y);
  void Glyph(std::uint8_t ch);
  void LineFeed();
  int Parameter(int i, int fallback) const;

  TextScreen& screen_;
  std::function<void()> beep_;
  State state_ = State::Text;

  int foreground_ = 7, background_ = 0;  // PC colour numbers 0..7
  bool bold_ = false, blink_ = false, reverse_ = false;
  int savedX_ = 1, savedY_ = 1;

  std::array<int, kMaxParameters> parameters_{};
  int parameterCount_ = 0;  // numbers seen so far: the last one is still open
  int length_ = 0;          // bytes of the sequence so far
  bool carried_ = true;     // false: the sequence is consumed but not carried out
};

// How a file's output ended.
enum class TypeEnd { Whole, KeyWaiting };

// Shows the bytes of a display file through a fresh AnsiConsole at the
// screen's cursor, up to their end, a Ctrl-Z, or a key waiting on `console`
// (tested before every byte; the key is left unread). A SAUCE record at the
// end (with its comment block) is never shown, even when the Ctrl-Z before
// it is missing. BEL beeps through `console`.
TypeEnd TypeBytes(TextScreen& screen, Console& console, std::string_view bytes);

// The bytes of a file without a SAUCE record (and its comments) at its end.
std::string_view WithoutSauce(std::string_view bytes);

}  // namespace kestrel
