// TerminalWriter: the presenter's arithmetic. It keeps the last frame it
// sent and turns the next one into the fewest bytes it can find for the
// terminal at hand: for each run of changed cells the cheaper of a cursor
// jump (absolute or relative, whichever is shorter) and rewriting the
// unchanged cells between; only the colour parts that change, in one SGR
// sequence where the terminal speaks ECMA-48; no reset at the end of a
// frame. A pure function of the terminal's strings and the frames, so tests
// hold it to exact bytes; the terminal backend takes the strings from
// terminfo and writes what comes out with one write per frame.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/TerminalColors.h"
#include "screen/TextScreen.h"

namespace kestrel {

// What the writer drives a terminal with, each parameterised string already
// expanded for the values the screen needs. An empty string: the terminal
// has no such capability.
struct TerminalStrings {
  // cup for terminal rows 0..24 and columns 0..79: [row * 80 + column].
  std::vector<std::string> cup;
  // cup anywhere else (the too-small message on a tall terminal).
  std::function<std::string(int row, int column)> cupAt;
  // cuf, cub for 1..80 and cud, cuu for 1..25, at [n]; [0] unused.
  std::vector<std::string> cuf, cub, cud, cuu;
  std::string cuf1, cub1, cud1, cuu1, cr, home;
  // setaf and setab for curses colours 0..15 (0..7 on 8-colour terminals).
  std::vector<std::string> setaf, setab;
  std::string sgr0, bold, blink, reverse;
  std::string clear, civis, cnorm, cvvis, bel;
  std::string smcup, rmcup, smkx, rmkx;
  std::string mouseOn, mouseOff;  // mouse reporting; empty: the mouse is the terminal's
  bool autoMargins = true;  // am: writing the last column moves on
  bool eatNewline = true;   // xenl: ... only at the next character (pending wrap)
};

// The strings of an ECMA-48 (ANSI, xterm-like) terminal, made without
// terminfo: for tests, and as the model of what most terminals send.
TerminalStrings AnsiTerminalStrings();

class TerminalWriter {
 public:
  TerminalWriter(TerminalStrings strings, ColorDepth depth, int rows, int columns);

  // The terminal's size; a change makes the next frame a repaint.
  void Resize(int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // The terminal's picture (or its modes) can no longer be trusted: the next
  // frame clears the terminal and sends every cell.
  void Invalidate();

  // Appends to `out` what brings the terminal from the last frame to
  // `screen`, screen row r shown on terminal row r - 1 - shift; the cursor
  // is put where the screen has it and shown as its shape says.
  void Frame(const TextScreen& screen, int shift, std::string& out);

  // Appends the lines, centred, on a cleared terminal in the PC's light
  // grey on black, the cursor hidden; the next frame is a repaint.
  void Message(const std::vector<std::string>& lines, std::string& out);

  // What leaves full-screen mode: mouse reporting off, the colours reset,
  // the cursor shown, the keypad in its normal mode, the normal screen.
  std::string LeaveSequence() const;
  // What enters it: the alternate screen, keypad transmit mode, mouse
  // reporting.
  std::string EnterSequence() const;
  const TerminalStrings& Strings() const { return strings_; }
  ColorDepth Depth() const { return depth_; }

  // What the terminal shows, as the writer last drew it (0-based terminal
  // coordinates; blank outside what was drawn).
  struct Shown {
    char32_t glyph = U' ';
    CellLook look;
  };
  Shown ShownAt(int row, int column) const;
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  // As last sent: 0 hidden, 1 normal, 2 block; -1 not yet.
  int CursorVisibility() const { return visibility_; }

 private:
  // A look as the terminal holds it; -1: not known (after a clear, at start).
  struct Sgr {
    signed char fg = -1, bg = -1, bold = -1, blink = -1, reverse = -1;
    bool operator==(const Sgr&) const = default;
  };
  static constexpr int kUnknown = -1;
  static constexpr int kPendingWrap = -2;  // column after writing the last one

  Sgr SgrOf(Attr attr) const { return looks_[attr]; }
  void AppendSgr(const Sgr& to, std::string& out);
  size_t SgrCost(const Sgr& from, const Sgr& to) const;
  template <typename Sink>
  void EmitSgr(const Sgr& from, const Sgr& to, Sink& sink) const;
  void SgrBytes(const Sgr& from, const Sgr& to, std::string& out) const;
  void Jump(int row, int column, std::string& out);
  size_t JumpCost(int row, int column) const;
  void JumpBytes(int row, int column, std::string* out, size_t* cost) const;
  void PutCell(int row, int column, const Cell& cell, std::string& out);
  void WriteRow(int row, const Cell* now, Cell* was, bool all, std::string& out);
  void SetVisibility(int visibility, std::string& out);

  TerminalStrings strings_;
  ColorDepth depth_;
  int rows_, columns_;
  bool ecma_ = false;  // every SGR string is "ESC [ params m": parts can be joined
  // The parameters of the ECMA forms.
  std::vector<std::string> fgParams_, bgParams_;
  std::string boldParam_, blinkParam_, reverseParam_;
  std::array<Sgr, 256> looks_{};
  std::array<std::array<char, 4>, 256> glyphs_{};
  std::array<unsigned char, 256> glyphLengths_{};

  std::array<Cell, TextScreen::kColumns * TextScreen::kRows> shown_{};  // the last frame sent
  bool valid_ = false;  // shown_ is what the terminal holds
  int shownShift_ = 0;
  std::vector<std::string> message_;  // shown instead of the screen, if any
  int messageTop_ = 0;
  Sgr sgr_;
  int cursorRow_ = kUnknown, cursorColumn_ = kUnknown;
  int visibility_ = -1;
};

}  // namespace kestrel
