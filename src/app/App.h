// App: start-up, the main loop with its dispatch of command codes, and the
// quit sequence.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "session/Session.h"

namespace kestrel {

using Handler = std::function<void(Session&)>;

// The handler of every command code that has one.
const std::map<int, Handler>& DispatchTable();

class App {
 public:
  App(Ui& ui, Dos& dos) : session_(ui, dos) {}

  // The whole run: start-up with the given start-up menu, the main loop,
  // the quit sequence. Returns the exit status; after a failed start
  // Farewell() says why, for the terminal once full-screen mode has ended.
  int Run(const std::optional<std::string>& menu);
  const std::string& Farewell() const { return farewell_; }
  // The signal that ended the run (a hang-up, SIGTERM, any other signal
  // that ends without a core dump), 0 for a normal end. Unsaved changes
  // were written to an emergency copy first; the program should end by that
  // signal once the terminal is given back.
  int EndSignal() const { return endSignal_; }

  // The SET UP dialog opens at the start, before the QuickBBS files are
  // read (--setup).
  void OpenSetupFirst() { setupFirst_ = true; }

  // Returns false when the program cannot go on (Farewell() says why).
  bool StartUp(const std::optional<std::string>& menu);
  void MainLoop();  // until Quit (answered) or an end request

  Session& State() { return session_; }

 private:
  // The save question of Quit; false when the operator cancelled the quit.
  bool QuitSequence();
  // The run was cut short by `signal`: keeps the unsaved changes.
  int EndedBy(int signal);
  // Adds to the farewell what became of the printing commands still running
  // (waited for up to `bound`).
  void TellPrintsAtEnd(std::chrono::milliseconds bound);
  // The farewell saying `why`, after the unsaved changes were written to an
  // emergency copy (when there are any).
  void KeepUnsavedChanges(const std::string& why);

  Session session_;
  std::string farewell_;
  int endSignal_ = 0;
  bool setupFirst_ = false;
};

}  // namespace kestrel
