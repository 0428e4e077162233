/*
 * Feeds scripted input to the program from a queue of batches, where the front batch holds what is
 * waiting now and nextInBatch_ marks how far it has been read. Only NextEvent steps on to a later
 * batch; KeyWaiting and FlushKeys stay within the front one.
 */
#include "screen/ScriptedConsole.h"

namespace kestrel {

void ScriptedConsole::Type(std::string_view script) {
  auto parsed = ParseInputScript(script);
  for (size_t i = 0; i < parsed.size(); ++i) {
    // The new script's first batch joins the last one queued, so its events can be waiting at
    // once, even if that batch was already read to its end.
    if (i == 0 && !batches_.empty()) {
      batches_.back().insert(batches_.back().end(), parsed[0].begin(), parsed[0].end());
    } else {
      batches_.push_back(std::move(parsed[i]));
    }
  }
}

bool ScriptedConsole::Waiting() const { return !batches_.empty() && nextInBatch_ < batches_.front().size(); }

bool ScriptedConsole::KeyWaiting() {
  if (onKeyWaiting_) onKeyWaiting_();
  if (!Waiting()) return false;
  const std::vector<InputEvent>& now = batches_.front();
  for (size_t i = nextInBatch_; i < now.size(); ++i)
    if (!now[i].mouse) return true;
  return false;
}

InputEvent ScriptedConsole::NextEvent() {
  // A blocking read lets the typist go on past a <Pause>.
  if (!Waiting() && onWait_) onWait_();
  // A loop, because batches may be empty, including ones just added by the hook.
  while (!batches_.empty() && nextInBatch_ >= batches_.front().size()) {
    batches_.pop_front();
    nextInBatch_ = 0;
  }
  if (batches_.empty() && endSignal_ != 0) throw ConsoleEnded{endSignal_};
  if (batches_.empty())
    throw KeyScriptExhausted{"the program waited for a key after the key script had run out (" +
                             std::to_string(keysRead_) + " keys read)"};
  ++keysRead_;
  return batches_.front()[nextInBatch_++];
}

void ScriptedConsole::FlushKeys() {
  // Later batches survive, as keys not typed yet.
  if (!batches_.empty()) nextInBatch_ = batches_.front().size();
}

size_t ScriptedConsole::KeysLeft() const {
  size_t n = 0;
  for (size_t i = 0; i < batches_.size(); ++i) n += batches_[i].size() - (i == 0 ? nextInBatch_ : 0);
  return n;
}

}  // namespace kestrel
