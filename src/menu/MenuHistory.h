// MenuHistory: the states a document went through, for undo and redo.
// Each state holds what editing changes: the header, the command count,
// commands 1..50 and lines 1..51. A command or line that a step left alone
// is shared with the state before it, so that a step keeps only what it
// changed. The file name and the file on disk are no part of a state: undo
// and redo never change which file the document is held to.
//
// States are numbered from the oldest kept (0); step i leads from state
// i - 1 to state i. The document stands at one state (the position); undo
// goes one state back, redo one forward, and a new step forgets the states
// after the position.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "menu/MenuDocument.h"

namespace kestrel {

// Where the text editor stood: its cursor line and column, top line and
// lines in use. Line 0: not in the text editor.
struct TextPlace {
  int line = 0;
  int column = 1;
  int top = 1;
  int usedLines = 1;
  bool operator==(const TextPlace&) const = default;
};

// Where the operator stood when a change began or ended: the command
// list's cursor and top row, and the text editor's place when it was there.
struct EditPlace {
  int listCursor = 1;
  int listTop = 1;
  TextPlace text;
  bool operator==(const EditPlace&) const = default;
};

class MenuHistory {
 public:
  // The bounds: the oldest steps are forgotten beyond 1,000 steps, or when
  // the states keep more than 8 MB (Bytes); the newest step always stays.
  static constexpr int kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  struct Step {
    std::string what;  // "erase command 4"
    EditPlace before;  // where the change began (undo goes back there)
    EditPlace after;   // and where it ended (redo goes there)
  };

  // The history starts anew on `doc` as it stands, which is its one state
  // and the state last read or written.
  void Start(const MenuDocument& doc);
  bool Started() const { return !states_.empty(); }

  // Whether `doc` differs from the state it stands at.
  bool Differs(const MenuDocument& doc) const;
  // `doc` as it stands becomes a step after the current state. With
  // `extend` the newest step takes it instead, when it is the same change
  // (named `what` too), the current one and not the state last saved: a
  // run of typing on one line is one step. A step that comes back so to the
  // state it began from is forgotten.
  void Record(const MenuDocument& doc, std::string what, const EditPlace& before, const EditPlace& after,
              bool extend = false);
  // The current state becomes `doc` as it stands, with no step of its own:
  // for changes the menu file does not see (the display lines joined into
  // the commands by a write).
  void Refresh(const MenuDocument& doc);

  // The current state is the one last written.
  void MarkSaved() { saved_ = position_; }
  // Whether the document stands at the state last read or written.
  bool AtSaved() const { return Started() && saved_ == position_; }

  // Puts `doc` back to the state before the current one (its header,
  // commands and lines; nothing else of it) and returns the step undone;
  // nothing when there is none.
  std::optional<Step> Undo(MenuDocument& doc);
  // Puts `doc` forward to the state after the current one and returns the
  // step redone; nothing when there is none.
  std::optional<Step> Redo(MenuDocument& doc);

  int UndoSteps() const { return position_; }
  int RedoSteps() const { return static_cast<int>(states_.size()) - 1 - position_; }
  // What the kept states hold in memory, their shared parts counted once.
  std::size_t Bytes() const { return bytes_; }

 private:
  struct State {
    MenuHeader header;
    int commandCount = 0;
    std::array<std::shared_ptr<const MenuCommand>, kMaxCommands> commands;
    std::array<std::shared_ptr<const TextLine>, TextBuffer::kLines> lines;
    std::size_t own = 0;  // the bytes of this state not shared with the one before
  };

  // `doc` as a state; its parts equal to those of `like` are shared with it.
  static State Capture(const MenuDocument& doc, const State* like);
  static bool Same(const State& state, const MenuDocument& doc);
  static void Restore(const State& state, MenuDocument& doc);
  // State i's `own` counted again (after the state before it changed).
  void Recount(std::size_t i);
  void DropOldest();
  void DropNewest();

  std::deque<State> states_;
  std::deque<Step> steps_;  // steps_[i] leads from states_[i] to states_[i + 1]
  int position_ = 0;
  int saved_ = -1;  // the state last read or written; -1 when it is no longer kept
  std::size_t bytes_ = 0;
};

}  // namespace kestrel
