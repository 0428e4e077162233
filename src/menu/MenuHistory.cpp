#include "menu/MenuHistory.h"

#include <algorithm>

namespace kestrel {
namespace {

// The heap a string holds beyond itself: none for a short one, kept inside.
std::size_t HeapBytes(const std::string& s) {
  const auto* inside = reinterpret_cast<const char*>(&s);
  const bool local = s.data() >= inside && s.data() < inside + sizeof s;
  return local ? 0 : s.capacity() + 1;
}

// A shared part: the object, its strings, and the count beside it.
constexpr std::size_t kSharedCount = 2 * sizeof(long);
std::size_t PartBytes(const MenuCommand& c) {
  return sizeof c + HeapBytes(c.displayText) + HeapBytes(c.data) + kSharedCount;
}
std::size_t PartBytes(const TextLine& line) { return sizeof line + HeapBytes(line.text) + kSharedCount; }

// Part k of a state: the one of `like` when it is the same there, at k or
// at a place beside it (Ins and Del, Alt-I and Alt-D, and the moves shift
// commands and lines by one); else a copy of its own.
template <class Part, std::size_t N>
std::shared_ptr<const Part> Shared(const Part& part, const std::array<std::shared_ptr<const Part>, N>* like,
                                   std::size_t k) {
  if (like != nullptr) {
    for (std::size_t at : {k, k - 1, k + 1})
      if (at < N && *(*like)[at] == part) return (*like)[at];
  }
  return std::make_shared<const Part>(part);
}

// Whether `part` is one of `parts`.
template <class Part, std::size_t N>
bool Among(const std::shared_ptr<const Part>& part, const std::array<std::shared_ptr<const Part>, N>& parts) {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

}  // namespace

MenuHistory::State MenuHistory::Capture(const MenuDocument& doc, const State* like) {
  State state;
  state.header = doc.header;
  state.commandCount = doc.commandCount;
  for (int j = 1; j <= kMaxCommands; ++j)
    state.commands[static_cast<std::size_t>(j - 1)] =
        Shared(doc.Command(j), like != nullptr ? &like->commands : nullptr, static_cast<std::size_t>(j - 1));
  for (int i = 1; i <= TextBuffer::kLines; ++i)
    state.lines[static_cast<std::size_t>(i - 1)] =
        Shared(doc.text.Line(i), like != nullptr ? &like->lines : nullptr, static_cast<std::size_t>(i - 1));
  return state;
}

bool MenuHistory::Same(const State& state, const MenuDocument& doc) {
  if (!(state.header == doc.header) || state.commandCount != doc.commandCount) return false;
  for (int j = 1; j <= kMaxCommands; ++j)
    if (!(*state.commands[static_cast<std::size_t>(j - 1)] == doc.Command(j))) return false;
  for (int i = 1; i <= TextBuffer::kLines; ++i)
    if (!(*state.lines[static_cast<std::size_t>(i - 1)] == doc.text.Line(i))) return false;
  return true;
}

void MenuHistory::Restore(const State& state, MenuDocument& doc) {
  doc.header = state.header;
  doc.commandCount = state.commandCount;
  for (int j = 1; j <= kMaxCommands; ++j) doc.Command(j) = *state.commands[static_cast<std::size_t>(j - 1)];
  for (int i = 1; i <= TextBuffer::kLines; ++i) doc.text.Line(i) = *state.lines[static_cast<std::size_t>(i - 1)];
}

void MenuHistory::Recount(std::size_t i) {
  State& state = states_[i];
  const State* before = i > 0 ? &states_[i - 1] : nullptr;
  std::size_t own = sizeof(State);
  // A part shared twice within a state (two equal commands) counts twice:
  // the count errs on the high side, never below what is held.
  for (const auto& part : state.commands)
    if (before == nullptr || !Among(part, before->commands)) own += PartBytes(*part);
  for (const auto& part : state.lines)
    if (before == nullptr || !Among(part, before->lines)) own += PartBytes(*part);
  bytes_ = bytes_ - state.own + own;
  state.own = own;
}

void MenuHistory::Start(const MenuDocument& doc) {
  states_.clear();
  steps_.clear();
  bytes_ = 0;
  states_.push_back(Capture(doc, nullptr));
  Recount(0);
  position_ = 0;
  saved_ = 0;
}

bool MenuHistory::Differs(const MenuDocument& doc) const {
  return !Same(states_[static_cast<std::size_t>(position_)], doc);
}

void MenuHistory::Record(const MenuDocument& doc, std::string what, const EditPlace& before,
                         const EditPlace& after, bool extend) {
  if (!Started()) {
    Start(doc);
    return;
  }
  const auto p = static_cast<std::size_t>(position_);
  if (extend && position_ > 0 && RedoSteps() == 0 && saved_ != position_ && steps_.back().what == what) {
    if (Same(states_[p - 1], doc)) {
      DropNewest();
      --position_;
      return;
    }
    bytes_ -= states_[p].own;
    states_[p] = Capture(doc, &states_[p - 1]);
    Recount(p);
    steps_.back().after = after;
    return;
  }
  while (RedoSteps() > 0) DropNewest();
  states_.push_back(Capture(doc, &states_[p]));
  steps_.push_back(Step{std::move(what), before, after});
  ++position_;
  Recount(p + 1);
  while (UndoSteps() > 1 && (UndoSteps() > kMaxSteps || bytes_ > kMaxBytes)) DropOldest();
}

void MenuHistory::Refresh(const MenuDocument& doc) {
  const auto p = static_cast<std::size_t>(position_);
  // Parts the document kept keep their places in the states around.
  const State old = states_[p];
  states_[p] = Capture(doc, &old);
  states_[p].own = old.own;
  Recount(p);
  if (p + 1 < states_.size()) Recount(p + 1);
}

std::optional<MenuHistory::Step> MenuHistory::Undo(MenuDocument& doc) {
  if (position_ == 0) return std::nullopt;
  --position_;
  Restore(states_[static_cast<std::size_t>(position_)], doc);
  return steps_[static_cast<std::size_t>(position_)];
}

std::optional<MenuHistory::Step> MenuHistory::Redo(MenuDocument& doc) {
  if (RedoSteps() == 0) return std::nullopt;
  ++position_;
  Restore(states_[static_cast<std::size_t>(position_)], doc);
  return steps_[static_cast<std::size_t>(position_ - 1)];
}

void MenuHistory::DropOldest() {
  bytes_ -= states_.front().own;
  states_.pop_front();
  steps_.pop_front();
  --position_;
  saved_ = saved_ > 0 ? saved_ - 1 : -1;
  // What the new oldest state shared with the one dropped is its own now.
  Recount(0);
}

void MenuHistory::DropNewest() {
  bytes_ -= states_.back().own;
  states_.pop_back();
  steps_.pop_back();
  if (saved_ >= static_cast<int>(states_.size())) saved_ = -1;
}

}  // namespace kestrel
