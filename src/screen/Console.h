// Console: the keyboard, the speaker and the terminal itself, as the program
// sees them. The terminal backend implements it on a real terminal; tests use
// ScriptedConsole. Reading a key is the moment the screen reaches the user:
// a real console presents the TextScreen before it blocks.
#pragma once

#include <string_view>

#include "screen/Key.h"

namespace kestrel {

// Thrown by a console's ReadKey and KeyWaiting when the program has to end:
// an ending signal arrived (SIGTERM, SIGHUP, SIGINT, and every other signal
// that ends a program by default without a core dump), or the terminal went
// away (input at its end or failing), which counts as SIGHUP. The program
// keeps what must be kept, lets the console go (which gives the terminal
// back) and then ends by that signal. Not a std::exception: nothing that
// handles ordinary failures may swallow it.
struct ConsoleEnded {
  int signal = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  // Waits for the next key. Both may throw ConsoleEnded. Shift-Up and
  // Shift-Down come as Up and Down, as on the PC (see AsRead).
  virtual Key ReadKey() = 0;
  // The same for a screen that tells Shift-Up and Shift-Down apart (the
  // command list marks with them).
  Key ReadShiftedArrows() {
    shiftedArrows_ = true;
    struct Back {
      bool& on;
      ~Back() { on = false; }
    } back{shiftedArrows_};
    return ReadKey();
  }
  // Whether a key is waiting to be read (never blocks).
  virtual bool KeyWaiting() = 0;
  // Throws away every key that is waiting.
  virtual void FlushKeys() = 0;
  // The speaker beep.
  virtual void Beep() = 0;

  // Hands the terminal to another program (a shell, an editor) and takes it
  // back; after Resume the next present shows the screen again whole.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // While the terminal is handed over: one line of PC text written on it,
  // for the other program's screen to start with (the PC program wrote it
  // on the screen they shared).
  virtual void PrintLine(std::string_view text) = 0;

  // For a wait outside the console (a printer that takes its time): a
  // descriptor that turns readable when a signal arrives (-1: none), and the
  // ending signal that has arrived (0: none), which also takes what the
  // descriptor said. The waiter stops and the program ends by that signal
  // (throwing ConsoleEnded) as at a key.
  virtual int SignalFd() const { return -1; }
  virtual int EndingSignal() { return 0; }

 protected:
  // A key as ReadKey gives it: shifted arrows as the plain ones, unless
  // ReadShiftedArrows asked for them.
  Key AsRead(Key key) const { return shiftedArrows_ ? key : keys::Unshifted(key); }

 private:
  bool shiftedArrows_ = false;
};

}  // namespace kestrel
