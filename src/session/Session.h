// Session: the state of one run, in one place, passed by reference to every
// feature: the document, the settings, the command list's state, the menus
// built at start-up and the inputs remembered for the run. It holds data
// only; the operations live with the features that own them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "session/ListState.h"
#include "session/ReplaceState.h"
#include "config/BbsConfig.h"
#include "dos/Dos.h"
#include "dos/EditLock.h"
#include "dos/Printer.h"
#include "dos/Shell.h"
#include "menu/MenuDocument.h"
#include "menu/MenuHistory.h"
#include "screen/PullDownMenu.h"
#include "screen/Ui.h"

namespace kestrel {

inline constexpr int kMenuStackSize = 50;

struct Session {
  Session(Ui& ui, Dos& dos) : ui(ui), dos(dos) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Ui& ui;
  Dos& dos;

  MenuDocument doc;
  // The states the document went through since it was read or made, for
  // undo and redo (see session/DocumentHistory.h), and the name of the
  // change being made, for the step it becomes.
  MenuHistory history;
  std::string changeName;
  // The commands last copied or cut in the command list, for the run: a
  // paste puts them into whatever menu is open then.
  std::vector<MenuCommand> clipboard;
  // Held on the document's menu file while it is open, so that another run
  // that opens it is told (see HoldMenuLock).
  EditLock menuLock;
  std::string startDirectory;  // current when the program started
  SetupConfig setup;
  BbsConfig bbs;
  ListState list;
  ReplaceState replace;  // the values of the last Data, Flags and Security replace

  // The gosub stack of menu navigation: the menus left on the way down,
  // entry i (1..menuStackDepth) in menuStack[i - 1], each name whole.
  std::array<std::string, kMenuStackSize> menuStack;
  int menuStackDepth = 0;

  // Where work goes outside the program: the command interpreter of the Os
  // shell and the editors (the program sets $COMSPEC, $SHELL or /bin/sh),
  // and where listings are printed (--printer, $KESTREL_PRINTER or "|lp";
  // empty: no printer, which a listing says).
  Shell shell{std::string("/bin/sh")};
  std::string printerDestination;
  // The operator's editor on this host ($VISUAL, else $EDITOR; empty when
  // neither is set): the first run's setup offers it for both editors.
  std::string hostEditor;
  // The printing commands still running after their print (see Dumps.h).
  PrintJobs printJobs;

  PullDownMenu mainMenu;
  PullDownMenu typePicker;
  std::optional<WindowStack::Id> fileNameBox;  // the window, while it is shown

  // The text file and the colour file last imported or exported, as
  // picked or typed; the export boxes offer them. New and Clear text empty
  // them.
  std::string textFileName;
  std::string colorFileName;

  // The security level last entered for a simulation (0..32000), shown by
  // every " Sec. Level " box of the run.
  int simulationLevel = 0;
  // The command that ended the last rendering of a menu by itself (an
  // automatic Goto, Gosub, Return or Clear Gosub and Goto), 1..50; 0 when
  // the rendering went on to the prompt.
  int autoJumpCommand = 0;
  // Why the display files of the last rendering that are there could not
  // be shown (a FIFO, a device), in the reader's words; a file that is not
  // there shows nothing, as on the BBS, and is not named.
  std::vector<std::string> unshownFiles;

  bool endRequested = false;  // see RequestEnd
};

// Asks the main loop to end the program after the current pass, without the
// save question (the command list's Alt-X has written the menu, Alt-Q drops
// the changes on purpose). Once set it stays set.
inline void RequestEnd(Session& session) { session.endRequested = true; }

}  // namespace kestrel
