// KeyDecoder: terminal input to PC keys and mouse events. The terminal
// backend hands over the bytes it read, with the time they came; the decoder
// matches the key sequences itself (each bound to a key code through one
// table of rows that says which PC key each terminal key is), decodes UTF-8
// typed characters, tells Escape from Alt, and reads the mouse reports of
// xterm's mouse modes (SGR "ESC [ < b ; x ; y M" and "m", and the older
// "ESC [ M" with three bytes), with the same one wait for a report cut
// short as for a key. Key codes and characters can also be fed as events.
// Decoding is a function of the input and its times alone (a double click
// too), so it is tested without waiting. Nothing in this module talks to
// the terminal.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screen/InputEvent.h"
#include "screen/Key.h"

namespace kestrel {

// One row of the key table: a key as the terminal knows it and the PC key it
// stands for.
struct KeyRow {
  // The terminfo capability that holds the key's sequence ("kcuu1", "kRIT5",
  // "kf25"); empty for a row that only teaches a sequence.
  std::string_view capability;
  // The sequence xterm-like terminals send for the key, taught to the terminal
  // library when the terminal's entry lacks it; empty for none.
  std::string_view sequence;
  Key key;                  // the PC key
  std::optional<Key> alt;   // the PC key for Escape (Alt) followed by this key
};

// Every terminal key Kestrel knows, in one table.
std::span<const KeyRow> KeyTable();

// What is known about a terminal's keys: its capabilities, and the codes its
// sequences are bound to. DecoderForTerminal answers from terminfo with
// codes of its own; tests answer from a made-up terminal.
class TerminalKeySource {
 public:
  virtual ~TerminalKeySource() = default;
  // The string of a terminfo capability, if the terminal's entry has one.
  virtual std::optional<std::string> Capability(std::string_view name) = 0;
  // The key code the library returns for a sequence: above 0 the code, 0 when
  // the sequence is unknown, below 0 when it clashes with another one.
  virtual int CodeOf(const std::string& sequence) = 0;
  // Teaches the library a sequence; returns the new key code, or 0 on failure.
  virtual int Define(const std::string& sequence) = 0;
};

// Terminal key code -> the row of the key table it stands for.
using KeyCodeMap = std::unordered_map<int, const KeyRow*>;
// Key sequence (Escape and what follows) -> its key code, for the decoder
// to match in the bytes itself.
using KeySequenceMap = std::map<std::string, int, std::less<>>;

// Binds the key table to a terminal: each row's capability and sequence are
// looked up, and sequences the library does not know are taught to it. The
// first row to claim a code keeps it.
KeyCodeMap BindKeyTable(TerminalKeySource& source);

// Keys that desktop terminals commonly keep for themselves, and what else
// gives them: one row per group, named as the help and the manual page show
// them. Ranges run "A1 .. A6" and alternatives of their own are joined by
// "or"; the table above and the decoder's Escape+digit are what make them
// work.
struct KeyAlternative {
  std::string_view keys;  // "Alt-F1 .. Alt-F6"
  std::string_view also;  // "Ctrl-F1 .. Ctrl-F6, or Shift-F1 .. Shift-F6"
};
std::span<const KeyAlternative> KeyAlternatives();

// How Alt keys reach Kestrel, one sentence for the help and the manual page.
inline constexpr std::string_view kAltKeyNote =
    "An Alt key is Escape followed at once by the key, as terminals send it "
    "(in xterm, set metaSendsEscape); Escape pressed alone acts after a moment "
    "(25 ms, or ESCDELAY).";

// The alternatives as lines of help text (no heading, no indentation, at
// most 76 columns each): "Ctrl-PgUp, Ctrl-PgDn   Alt-PgUp, Alt-PgDn", then
// the note on Alt keys.
std::vector<std::string> KeyAlternativesHelp();

// One event read from the terminal: the code a key sequence is bound to, or
// a typed character.
struct TerminalInput {
  enum class Kind : std::uint8_t { KeyCode, Character };
  Kind kind = Kind::Character;
  std::uint32_t value = 0;

  static constexpr TerminalInput Code(int code) {
    return {Kind::KeyCode, static_cast<std::uint32_t>(code)};
  }
  static constexpr TerminalInput Char(char32_t c) { return {Kind::Character, c}; }
};

using InputClock = std::chrono::steady_clock;

class KeyDecoder {
 public:
  // How soon after Escape a key must follow to count as one Alt key
  // (terminals send Alt+key as Escape and the key together), and how long
  // the rest of a key sequence may take: one wait for both, unless the
  // backend gives another (ESCDELAY).
  static constexpr std::chrono::milliseconds kAltWindow{25};

  explicit KeyDecoder(KeyCodeMap codes = {}, KeySequenceMap sequences = {},
                      std::chrono::milliseconds window = kAltWindow)
      : codes_(std::move(codes)), sequences_(std::move(sequences)), window_(window) {}

  // An event read from the terminal at time `at`; times never go backwards.
  void Feed(TerminalInput input, InputClock::time_point at);
  // Bytes read from the terminal at time `at`: key sequences matched against
  // the decoder's sequences, everything else UTF-8 characters. A sequence
  // or character cut between reads goes on with the next bytes.
  void FeedBytes(std::string_view bytes, InputClock::time_point at);
  // Nothing more arrived up to `now`: an Escape (or the start of a sequence)
  // left waiting past its window is settled.
  void Advance(InputClock::time_point now);
  // The time by which Advance must be called to settle a waiting Escape;
  // nothing when nothing waits (the backend may block for good).
  std::optional<InputClock::time_point> Deadline() const;

  bool HasEvent() const { return !events_.empty(); }
  // The oldest decoded key or mouse event (at the terminal's cell, 1-based);
  // only when HasEvent().
  InputEvent PopEvent();
  // For a reader of keys alone: whether a key waits (mouse events aside),
  // and the oldest one, the mouse events before it thrown away.
  bool HasKey() const;
  Key PopKey();
  // Typed characters refused since the last call (no code page 437 form);
  // the backend beeps for them.
  int TakeRefused();
  // Throws away decoded keys and events and anything half decoded.
  void Clear();

 private:
  // After Escape: waiting for what follows, inside a CSI sequence the key
  // sequences do not hold ("ESC [ ...": the SGR mouse report, or one
  // nobody knows), after "ESC O" (Alt-O, or an unknown SS3 sequence), or
  // taking the three bytes of an X10 mouse report ("ESC [ M").
  enum class State : std::uint8_t { Ground, Escape, Csi, EscapeO, MouseBytes };

  void Ground(TerminalInput input, InputClock::time_point at);
  void AfterEscape(TerminalInput input, InputClock::time_point at);
  void Settle();  // the pending state's window has passed
  // The end of a CSI sequence: a mouse report, or nothing.
  void EndCsi(char32_t final, InputClock::time_point at);
  // A mouse report's button byte (less its offset in X10) and cell.
  void Mouse(unsigned button, int column, int row, bool released, InputClock::time_point at);
  // Whether the window after `since` is over at `now`. Bytes read together
  // (the same time) never are, even when the window is 0 (ESCDELAY=0): they
  // always make one sequence, the window only says how long to wait for more.
  bool WindowPassed(InputClock::time_point since, InputClock::time_point now) const {
    return now > since && now - since >= window_;
  }
  // A character of the bytes, through the sequence matcher.
  void Match(char32_t c, InputClock::time_point at);
  // The matched characters that make no sequence go on as characters, each
  // at the time it came; a full sequence that was waiting for a longer one
  // goes on as its code.
  void FlushMatch(bool timedOut);

  KeyCodeMap codes_;
  KeySequenceMap sequences_;
  std::chrono::milliseconds window_;
  std::deque<InputEvent> events_;
  State state_ = State::Ground;
  // The parameters of the CSI sequence under way (a bounded run), or the
  // bytes of an X10 report.
  static constexpr size_t kMaxParameters = 24;
  std::string parameters_;
  // The last press, for a double click: its button, cell, time, and
  // whether it was the second of one already.
  struct Press {
    MouseButton button = MouseButton::None;
    int column = 0, row = 0;
    InputClock::time_point at{};
    bool second = false;
  };
  std::optional<Press> lastPress_;
  InputClock::time_point last_{};  // time of the event that put us in state_
  int refused_ = 0;
  // The start of a key sequence, while more may follow, and when each
  // character of it came.
  static constexpr size_t kMaxSequence = 16;
  std::string match_;
  std::array<InputClock::time_point, kMaxSequence> matchAt_{};
  // A UTF-8 character cut between reads.
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  char32_t utf8Min_ = 0;
};

// The decoder of a terminal whose bytes are read as they come: the key table
// bound to the terminal's key capabilities (`capability` answers from
// terminfo), every sequence matched by the decoder, `window` the one wait
// after Escape.
KeyDecoder DecoderForTerminal(const std::function<std::optional<std::string>(std::string_view)>& capability,
                              std::chrono::milliseconds window);

}  // namespace kestrel
