#include "cli/CallerScreen.h"

#include "session/Session.h"
#include "text/Rendering.h"

namespace kestrel {
namespace {

// A caller who is shown the menu and types nothing: no key is ever waiting,
// and the prompt's key is Escape (which is not echoed).
class SilentCaller : public Console {
 public:
  Key ReadKey() override { return keys::Escape; }
  bool KeyWaiting() override { return false; }
  void FlushKeys() override {}
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}
  void PrintLine(std::string_view) override {}
};

}  // namespace

CallerScreen DrawForCaller(Installation& installation, const MenuDocument& menu, int level,
                           std::string_view extension) {
  TextScreen screen;
  SilentCaller caller;
  WindowStack windows(screen);
  Ui ui{screen, caller, windows};
  Session session(ui, installation.dos);
  session.bbs = installation.bbs;
  screen.SetTextAttr(kBlankCell.attr);
  screen.ClearWindow();
  // What scrolls off the top is what a caller saw first: kept, then the
  // screen at the prompt after it.
  CellRows scrolledOff;
  screen.OnRowScrolledOff([&scrolledOff](const std::vector<Cell>& row) { scrolledOff.push_back(row); });
  RenderMenuText(session, menu, level, extension);
  CallerScreen drawn;
  drawn.rows = WithScreenRows(std::move(scrolledOff), screen);
  drawn.autoJumpCommand = session.autoJumpCommand;
  drawn.unshownFiles = session.unshownFiles;
  return drawn;
}

}  // namespace kestrel
