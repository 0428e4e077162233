// InputEvent: what a screen that takes the mouse reads: a key, or a mouse
// event (a button pressed, let go or dragged, the wheel turned) on a cell of
// the screen. The PC program had no mouse; screens that know nothing of it
// read keys alone (Console::ReadKey passes mouse events over), so a click
// is never taken for a key. Every event prints its name ("Click 12,5",
// "WheelDown 30,8"), and the key-script notation types them in tests.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Key.h"

namespace kestrel {

enum class MouseButton : std::uint8_t { Left, Middle, Right, None };
enum class MouseAction : std::uint8_t { Press, Release, Drag, WheelUp, WheelDown, WheelLeft, WheelRight };

// The keys held with the mouse, as bits.
inline constexpr std::uint8_t kMouseShift = 1, kMouseAlt = 2, kMouseCtrl = 4;

struct MouseEvent {
  MouseAction action = MouseAction::Press;
  // The button pressed, let go or dragged with; None for the wheel, and for
  // a release of the terminals that do not say which button it was.
  MouseButton button = MouseButton::Left;
  int column = 1, row = 1;     // the cell, 1-based on the 80x25 screen (beyond it on a larger terminal)
  std::uint8_t modifiers = 0;  // kMouseShift | kMouseAlt | kMouseCtrl
  // A press: 2 for the second of two presses of one button on one cell
  // within kDoubleClickTime, else 1; 0 for everything else.
  std::uint8_t clicks = 0;

  constexpr bool operator==(const MouseEvent&) const = default;

  // The left button pressed (with any keys held): what every screen acts on.
  constexpr bool IsClick() const { return action == MouseAction::Press && button == MouseButton::Left; }
  constexpr bool IsDoubleClick() const { return IsClick() && clicks >= 2; }
  // The wheel turned towards the user (+1: the page goes on down) or away
  // (-1); 0 for anything else.
  constexpr int WheelStep() const {
    return action == MouseAction::WheelDown ? 1 : action == MouseAction::WheelUp ? -1 : 0;
  }

  // "Click 12,5", "DoubleClick 12,5", "RightClick 1,1", "Release 3,4",
  // "Drag 3,5", "WheelDown 30,8", "Ctrl-Click 2,2".
  std::string Name() const;
};

// How soon a second press must follow the first to make a double click.
inline constexpr int kDoubleClickMilliseconds = 500;

struct InputEvent {
  Key key;                          // when it is no mouse event
  std::optional<MouseEvent> mouse;  // the mouse event, if it is one

  InputEvent() = default;
  InputEvent(Key k) : key(k) {}                // NOLINT: a key is an event
  InputEvent(MouseEvent m) : mouse(m) {}       // NOLINT: so is a mouse event
  bool IsMouse() const { return mouse.has_value(); }
  bool operator==(const InputEvent&) const = default;
  std::string Name() const { return mouse ? mouse->Name() : key.Name(); }
};

void PrintTo(const MouseEvent& event, std::ostream* os);
void PrintTo(const InputEvent& event, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const InputEvent& event);

// The key-script notation with the mouse: besides the keys (see
// ParseKeyScript), "<Click 12,5>" is the left button pressed and let go on
// column 12, row 5, as a terminal sends it; "<DoubleClick 12,5>" two such
// clicks in quick succession (the second press counts 2);
// "<RightClick 12,5>" and "<MiddleClick 12,5>" the other buttons;
// "<Press 12,5>", "<Release 12,5>" and "<Drag 12,5>" one event of the left
// button; "<WheelUp 12,5>" and "<WheelDown 12,5>" one turn of the wheel.
// "Shift-", "Alt-" and "Ctrl-" before the name hold those keys. Returns the
// batches between <Pause> marks; throws std::invalid_argument for a name
// it does not know.
std::vector<std::vector<InputEvent>> ParseInputScript(std::string_view script);

}  // namespace kestrel
