// Console: the keyboard, the speaker and the terminal itself, as the program
// sees them. The terminal backend implements it on a real terminal; tests use
// ScriptedConsole. Reading a key is the moment the screen reaches the user:
// a real console presents the TextScreen before it blocks.
#pragma once

#include <string_view>

#include "screen/InputEvent.h"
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

  // Waits for the next key; mouse events that come before it are passed
  // over, so that a screen that knows nothing of the mouse never sees a
  // click. Both may throw ConsoleEnded. Shift-Up and Shift-Down come as Up
  // and Down, as on the PC (see AsRead).
  virtual Key ReadKey() {
    for (;;) {
      const InputEvent event = NextEvent();
      if (!event.mouse) return AsRead(event.key);
    }
  }
  // The same for a screen that tells Shift-Up and Shift-Down apart (the
  // command list marks with them).
  Key ReadShiftedArrows() {
    const ShiftedArrowsApart apart(*this);
    return ReadKey();
  }
  // The next key or mouse event, for a screen that takes the mouse (with
  // Shift-Up and Shift-Down told apart when `arrowsApart`).
  InputEvent ReadEvent(bool arrowsApart = false) {
    const ShiftedArrowsApart apart(*this, arrowsApart);
    InputEvent event = NextEvent();
    if (!event.mouse) event.key = AsRead(event.key);
    return event;
  }
  // Whether a key is waiting to be read (never blocks); mouse events do not
  // count.
  virtual bool KeyWaiting() = 0;
  // Throws away every key and mouse event that is waiting.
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
  // The next key or mouse event as it came, keys as they are (Shift-Up
  // itself). A console with a mouse gives this; one without may give
  // ReadKey alone instead.
  virtual InputEvent NextEvent() { return ReadKey(); }
  // A key as ReadKey gives it: shifted arrows as the plain ones, unless
  // ReadShiftedArrows asked for them.
  Key AsRead(Key key) const { return shiftedArrows_ ? key : keys::Unshifted(key); }

 private:
  // Shift-Up and Shift-Down told apart for one read.
  struct ShiftedArrowsApart {
    explicit ShiftedArrowsApart(Console& console, bool apart = true) : on(console.shiftedArrows_) { on = apart; }
    ~ShiftedArrowsApart() { on = false; }
    bool& on;
  };
  bool shiftedArrows_ = false;
};

}  // namespace kestrel
