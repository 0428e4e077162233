// TerminalWriter: the presenter's arithmetic. It keeps the last frame it
// sent and turns the next one into the fewest bytes it can find for the
// terminal at hand: for each run of changed cells the cheaper of a cursor
// jump (absolute or relative, whichever is shorter) and rewriting the
// unchanged cells between; only the colour parts that change, in one SGR
// sequence where the terminal speaks ECMA-48; no reset at the end of a
// frame. Rows that moved up or down together within a band of rows are
// moved by the terminal's own scrolling (its scrolling region, then the
// scroll strings) where that takes fewer bytes than writing them again. A
// repaint clears the screen in its commonest blank where the terminal
// clears in the colour in force. A pure function of the terminal's strings
// and the frames, so tests hold it to exact bytes; the terminal backend
// takes the strings from terminfo and writes what comes out with one write
// per frame.
#pragma once

#include <array>
#include <cstdint>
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
  // cup for (row, column), 0-based; none: the terminal cannot address the
  // cursor. The writer keeps what it made for the screen's cells.
  std::function<std::string(int row, int column)> cupAt;
  // cuf, cub for 1..80 and cud, cuu for 1..25, at [n]; [0] unused.
  std::vector<std::string> cuf, cub, cud, cuu;
  std::string cuf1, cub1, cud1, cuu1, cr, home;
  // setaf and setab for curses colours 0..15 (0..7 on 8-colour terminals).
  std::vector<std::string> setaf, setab;
  std::string sgr0, bold, blink, reverse;
  std::string clear, civis, cnorm, cvvis, bel;
  std::string smcup, rmcup, smkx, rmkx;
  // csr for terminal rows top..bottom (0-based); none: the terminal has no
  // scrolling region. The cursor is anywhere after it.
  std::function<std::string(int top, int bottom)> csr;
  // ind and ri scroll the region up and down by a row, the cursor on its
  // bottom and top row; indn and rin by 1..25 rows at [n], [0] unused.
  std::string ind, ri;
  std::vector<std::string> indn, rin;
  std::string mouseOn, mouseOff;  // mouse reporting; empty: the mouse is the terminal's
  bool autoMargins = true;  // am: writing the last column moves on
  bool eatNewline = true;   // xenl: ... only at the next character (pending wrap)
  bool backColorErase = false;  // bce: cleared and scrolled-in cells take the background in force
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
  // How many frames the terminal's scrolling has moved.
  long ScrollsSent() const { return scrollsSent_; }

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
  const std::string& Cup(int row, int column) const;
  void PutCell(int row, int column, const Cell& cell, std::string& out);
  void WriteRow(int row, const Cell* now, Cell* was, bool all, std::string& out);
  void SetVisibility(int visibility, std::string& out);

  // Rows of the terminal that move together: rows top..bottom scrolled by
  // `by` rows (up when positive).
  struct Scroll {
    int top = 0, bottom = 0, by = 0;
  };
  using RowFlags = std::array<bool, TextScreen::kRows>;
  bool FindScroll(const TextScreen& screen, int shownRows, const RowFlags& changed, Scroll& scroll) const;
  void ScrollBytes(const Scroll& scroll, const TextScreen& screen, std::string& out);
  // The terminal clears or scrolls in blanks that are known: those of `attr`.
  bool BlanksKnown(Attr attr) const;
  // The rows that differ from the frame sent; `changed` (by terminal row)
  // says which, where it is known.
  void DrawRows(const TextScreen& screen, int shownRows, bool all, std::string& out, const RowFlags* changed = nullptr);
  void PlaceCursor(const TextScreen& screen, int visibility, std::string& out);
  // What a trial of two ways to send a frame keeps and puts back.
  struct State;
  void SaveState(State& state) const;
  void RestoreState(const State& state);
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

  mutable std::vector<std::string> cups_;  // cup of each cell of the screen, made when first used
  std::array<Cell, TextScreen::kColumns * TextScreen::kRows> shown_{};  // the last frame sent
  std::array<bool, TextScreen::kRows> rowUnknown_{};  // by screen row: scrolled in as the terminal likes
  std::array<std::uint64_t, TextScreen::kRows> shownHash_{};  // by screen row: the fingerprint of shown_'s row
  bool valid_ = false;  // shown_ is what the terminal holds
  int shownShift_ = 0;
  std::vector<std::string> message_;  // shown instead of the screen, if any
  int messageTop_ = 0;
  Sgr sgr_;
  int cursorRow_ = kUnknown, cursorColumn_ = kUnknown;
  int visibility_ = -1;
  long scrollsSent_ = 0;
};

}  // namespace kestrel
