// ScriptedConsole: a Console that types a key script (see ParseInputScript:
// keys, and mouse events such as "<Click 12,5>"). When the program asks for
// a key after the script has run out, it throws KeyScriptExhausted: a test
// that would hang fails loudly instead.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Console.h"

namespace kestrel {

// Not a std::exception, like ConsoleEnded: the program's own safety net for
// unexpected failures (which writes an emergency copy) must not take a test
// script that ran out for one.
struct KeyScriptExhausted {
  std::string message;
  const char* what() const noexcept { return message.c_str(); }
};

class ScriptedConsole : public Console {
 public:
  ScriptedConsole() = default;
  explicit ScriptedConsole(std::string_view script) { Type(script); }

  // Appends a script, as if it had been written after the earlier ones.
  void Type(std::string_view script);
  // Called whenever the program waits for a key with none waiting: at each
  // <Pause> and when the script has run out (before the throw), so that a
  // test can look at the screen the operator would be looking at.
  void OnWait(std::function<void()> hook) { onWait_ = std::move(hook); }
  // When the script has run out, the terminal goes away (or the signal
  // arrives) instead: ReadKey throws ConsoleEnded with `signal`.
  void EndAtScriptEnd(int signal) { endSignal_ = signal; }

  bool KeyWaiting() override;
  void FlushKeys() override;
  void Beep() override { ++beeps_; }
  void Suspend() override { ++suspensions_; }
  void Resume() override {}
  void PrintLine(std::string_view text) override { printed_.emplace_back(text); }
  // Called at every KeyWaiting before it answers, so that a test can let a
  // key arrive while the program is busy (with Type).
  void OnKeyWaiting(std::function<void()> hook) { onKeyWaiting_ = std::move(hook); }

  int Beeps() const { return beeps_; }
  int Suspensions() const { return suspensions_; }
  // The lines written on the terminal while it was handed over.
  const std::vector<std::string>& Printed() const { return printed_; }
  // Keys and mouse events not yet read, <Pause> batches included.
  size_t KeysLeft() const;

 protected:
  InputEvent NextEvent() override;

 private:
  bool Waiting() const;

  std::function<void()> onWait_, onKeyWaiting_;
  std::vector<std::string> printed_;
  int suspensions_ = 0;
  std::deque<std::vector<InputEvent>> batches_;  // front: the events waiting now
  size_t nextInBatch_ = 0;
  int beeps_ = 0, keysRead_ = 0;
  int endSignal_ = 0;
};

}  // namespace kestrel
