// InputEvent: the names of mouse events, and the key-script notation with
// the mouse. One set of words serves both directions: a mouse event's name
// is the modifier keys, the button's word, what it did and the cell.
#include "screen/InputEvent.h"

#include <array>
#include <cctype>
#include <ostream>
#include <stdexcept>

namespace kestrel {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char of 0x80 or above can be.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A modifier's prefix in the notation and its bit in MouseEvent::modifiers; parsing and naming
// both go through this pair.
struct Modifier {
  std::string_view prefix;
  std::uint8_t bit;
};
// The order here is the order in which Name writes the prefixes, so Ctrl and Shift together always
// print as "Shift-Ctrl-". Parsing accepts them in any order.
constexpr std::array kModifiers = {Modifier{"Shift-", kMouseShift}, Modifier{"Alt-", kMouseAlt},
                                   Modifier{"Ctrl-", kMouseCtrl}};

// The button's word before what it did: none for the left button.
struct ButtonWord {
  std::string_view word;
  MouseButton button;
};
// The empty word must stay last. Every string starts with it, so placed earlier it would claim
// "rightclick" for the left button, and the rest would then match no action.
constexpr std::array kButtonWords = {ButtonWord{"Middle", MouseButton::Middle},
                                     ButtonWord{"Right", MouseButton::Right},
                                     ButtonWord{"Any", MouseButton::None}, ButtonWord{"", MouseButton::Left}};

// Wheel words stand alone, with no button word before them and no action after them.
struct WheelWord {
  std::string_view word;
  MouseAction action;
};
constexpr std::array kWheelWords = {
    WheelWord{"WheelUp", MouseAction::WheelUp}, WheelWord{"WheelDown", MouseAction::WheelDown},
    WheelWord{"WheelLeft", MouseAction::WheelLeft}, WheelWord{"WheelRight", MouseAction::WheelRight}};

// "12,5": a cell of the notation.
std::optional<std::pair<int, int>> CellOf(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view digits) -> std::optional<int> {
    // Four digits at most keep the value at 9999 or below, so the sum cannot overflow however long
    // the input is.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    // Cells count from 1, so a zero in either place refuses the whole cell.
    return value >= 1 ? std::optional<int>(value) : std::nullopt;
  };
  // Only the first comma splits the text; a second one lands in the row's digits and is refused
  // there.
  const auto column = number(text.substr(0, comma)), row = number(text.substr(comma + 1));
  if (!column || !row) return std::nullopt;
  return std::pair{*column, *row};
}

// The events a mouse name of the notation types ("Click 12,5": the press
// and the release); nothing when it names no mouse event.
std::optional<std::vector<InputEvent>> MouseEventsNamed(std::string_view name) {
  // The first space ends the name and everything after it must be a cell, so a second space fails
  // the digit check.
  const size_t space = name.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const auto cell = CellOf(name.substr(space + 1));
  if (!cell) return std::nullopt;
  std::string word = Lowered(name.substr(0, space));
  MouseEvent event;
  event.column = cell->first;
  event.row = cell->second;
  // Passes repeat until one strips nothing, which makes the order of prefixes free. For
  // "ctrl-shift-click" the first pass takes only "ctrl-", since "shift-" was tested before it, and
  // the second pass takes "shift-". A repeated prefix just sets its bit again.
  for (bool again = true; again;) {
    again = false;
    for (const Modifier& m : kModifiers) {
      if (word.starts_with(Lowered(m.prefix))) {
        event.modifiers |= m.bit;
        word.erase(0, m.prefix.size());
        again = true;
      }
    }
  }
  // Wheel words are tried before the buttons, because the empty word of the left button would
  // match them too and end the search with nothing. The event keeps clicks at 0.
  for (const WheelWord& w : kWheelWords) {
    if (word == Lowered(w.word)) {
      event.action = w.action;
      event.button = MouseButton::None;
      return std::vector<InputEvent>{event};
    }
  }
  for (const ButtonWord& b : kButtonWords) {
    if (!word.starts_with(Lowered(b.word))) continue;
    const std::string what = word.substr(b.word.size());
    event.button = b.button;
    // Copied before clicks is set below, so a release carries 0 clicks but the same cell, button
    // and modifiers as its press.
    MouseEvent release = event;
    release.action = MouseAction::Release;
    if (what == "click" || what == "doubleclick") {
      event.clicks = 1;
      // The vector holds copies, so raising clicks to 2 afterwards leaves the first press at 1. A
      // double click becomes four events: press (1), release, press (2), release.
      std::vector<InputEvent> events{event, release};
      if (what == "doubleclick") {
        event.clicks = 2;
        events.insert(events.end(), {event, release});
      }
      return events;
    }
    if (what == "press") {
      event.clicks = 1;
      return std::vector<InputEvent>{event};
    }
    if (what == "release") return std::vector<InputEvent>{release};
    if (what == "drag") {
      event.action = MouseAction::Drag;
      return std::vector<InputEvent>{event};
    }
    // The first button word that matches decides; an unknown action after it refuses the name
    // instead of trying the next word.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// A press is named "Click" or "DoubleClick", so the name does not read back as the single event:
// ParseInputScript turns "<Click 12,5>" into a press and a release.
std::string MouseEvent::Name() const {
  std::string name;
  for (const Modifier& m : kModifiers)
    if (modifiers & m.bit) name += m.prefix;
  bool wheel = false;
  for (const WheelWord& w : kWheelWords) {
    if (w.action == action) {
      name += w.word;
      wheel = true;
    }
  }
  // The wheel's word already says what happened, so the button and the action are added only for
  // other events.
  if (!wheel) {
    for (const ButtonWord& b : kButtonWords)
      if (b.button == button) name += b.word;
    name += action == MouseAction::Press     ? (clicks >= 2 ? "DoubleClick" : "Click")
            : action == MouseAction::Release ? "Release"
                                             : "Drag";
  }
  return name + " " + std::to_string(column) + "," + std::to_string(row);
}

void PrintTo(const MouseEvent& event, std::ostream* os) { *os << event.Name(); }
void PrintTo(const InputEvent& event, std::ostream* os) { *os << event.Name(); }
std::ostream& operator<<(std::ostream& os, const InputEvent& event) { return os << event.Name(); }

// Starts with one batch, so an empty script returns a single empty batch and back() is valid from
// the first character on.
std::vector<std::vector<InputEvent>> ParseInputScript(std::string_view script) {
  std::vector<std::vector<InputEvent>> batches(1);
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // Only '<' is special. A '>' outside a name is an ordinary key, and '<' itself is typed as
    // "<lt>".
    if (c != '<') {
      batches.back().emplace_back(Key::Char(static_cast<std::uint8_t>(c)));
      continue;
    }
    const size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos)
      throw std::invalid_argument("key script: unclosed '<' in \"" + std::string(script) + "\"");
    const std::string_view name = script.substr(i + 1, close - i - 1);
    // A pause opens a new batch even when nothing follows, so two pauses in a row leave an empty
    // batch between them.
    if (Lowered(name) == "pause") {
      batches.emplace_back();
    } else if (auto key = KeyNamed(name)) {
      batches.back().emplace_back(*key);
    } else if (auto events = MouseEventsNamed(name)) {
      batches.back().insert(batches.back().end(), events->begin(), events->end());
    } else {
      throw std::invalid_argument("key script: unknown key <" + std::string(name) + ">");
    }
    // Moves to the '>', and the loop's own step then passes it.
    i = close;
  }
  return batches;
}

// Batches correspond one to one with those of ParseInputScript, empty ones included.
std::vector<std::vector<Key>> ParseKeyScript(std::string_view script) {
  std::vector<std::vector<Key>> batches;
  for (const auto& events : ParseInputScript(script)) {
    auto& keys = batches.emplace_back();
    for (const InputEvent& event : events) {
      // A mouse event is refused with an exception, not dropped, so a script cannot silently lose
      // part of its input.
      if (event.mouse)
        throw std::invalid_argument("key script: <" + event.mouse->Name() + "> is a mouse event, where keys are wanted");
      keys.push_back(event.key);
    }
  }
  return batches;
}

// Joins the batches in order, so pauses leave no trace: "A<Pause>B" gives two keys.
std::vector<Key> ParseKeys(std::string_view script) {
  std::vector<Key> all;
  for (auto& batch : ParseKeyScript(script)) all.insert(all.end(), batch.begin(), batch.end());
  return all;
}

}  // namespace kestrel
