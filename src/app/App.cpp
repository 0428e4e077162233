/*
 * Runs the interactive editor from the title picture to its exit status. Run calls StartUp, then
 * MainLoop, which takes one command code per pass and looks up its handler in DispatchTable; the
 * handlers share one Session holding screen, document, list and print jobs. A normal end clears
 * the screen, while a ConsoleEnded or another exception leaves through a path that first tries to
 * keep unsaved changes. What there is to say at the end gathers in farewell_, which
 * KeepUnsavedChanges overwrites and TellPrintsAtEnd extends, so that order matters.
 */
#include "app/App.h"

#include <csignal>
#include <cstring>
#include <string>

#include "app/ExternalEditors.h"
#include "app/MainMenu.h"
#include "dos/HostNames.h"
#include "commands/BulkReplace.h"
#include "commands/CommandList.h"
#include "commands/MenuLoading.h"
#include "config/Configuration.h"
#include "dumps/Dumps.h"
#include "files/FileOperations.h"
#include "menu/CommandTypes.h"
#include "session/DocumentFiles.h"
#include "session/DocumentHistory.h"
#include "session/FileNameBox.h"
#include "text/Simulation.h"
#include "text/PromptLine.h"
#include "text/TextEditor.h"
#include "text/TextFileCommands.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/Pictures.h"

namespace kestrel {
namespace {

// The file-name box is taken down while the command list has the screen, and put back when the
// list returns.
void EditHandler(Session& session) {
  HideFileNameBox(session);
  EditCommandList(session);
  ShowFileNameBox(session);
}

// The setup dialog, then the command list in the layout it leads to.
void SetupHandler(Session& session) {
  RunSetupDialog(session, SetupOpened::FromMenu);
  session.mainMenu.Erase(session.ui);
  HideFileNameBox(session);
  DrawListFrame(session);
  // The layout may differ after the dialog, so every row is marked for redrawing before the redraw
  // is asked for.
  session.list.redrawAll = true;
  RedrawListRows(session);
  ShowFileNameBox(session);
}

// "SIGTERM", "SIGRTMIN+3", or "signal N" for one without a name.
std::string SignalName(int signal) {
  // Real-time signals are told by their distance from SIGRTMIN, which is a run-time value in
  // glibc; they have no abbreviation for sigabbrev_np to return. For others it gives the name
  // without its prefix, "TERM" for SIGTERM, or null.
  if (signal >= SIGRTMIN && signal <= SIGRTMAX)
    return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  if (const char* name = sigabbrev_np(signal)) return std::string("SIG") + name;
  return "signal " + std::to_string(signal);
}

// The title picture, until the key that starts the work.
void ShowTitle(Session& session) {
  session.ui.screen.SetWindow(TextScreen::kWhole);
  ShowPicture(session.ui, Picture::Title);
  session.ui.screen.SetCursorShape(CursorShape::Hidden);
  // The key only ends the wait; its value is dropped and does not reach the main menu.
  session.ui.console.ReadKey();
}

}  // namespace

// Maps a menu code to the function that carries it out. The map is built on the first call and
// shared afterwards. The small lambdas fix the ANSI or ASCII choice, so that two codes can share
// one function.
const std::map<int, Handler>& DispatchTable() {
  static const std::map<int, Handler> table = {
      {code::kLoad, FileLoad},
      {code::kViewText, FileViewText},
      {code::kNew, FileNew},
      {code::kSave, FileSave},
      {code::kWriteTo, FileWriteTo},
      {code::kDirectory, FileDirectory},
      {code::kCopyMenuFile, FileCopyMenu},
      {code::kCopyTextFile, FileCopyText},
      {code::kRenameMenuFile, FileRenameMenu},
      {code::kRenameTextFile, FileRenameText},
      {code::kOsShell, FileOsShell},
      {code::kEdit, EditHandler},
      {code::kDataReplace, ReplaceData},
      {code::kFlagsReplace, ReplaceFlags},
      {code::kSecurityReplace, ReplaceSecurity},
      {code::kEditAnsiFile, [](Session& s) { EditRelatedText(s, true); }},
      {code::kEditAsciiFile, [](Session& s) { EditRelatedText(s, false); }},
      {code::kNoTextName, RunAsciiEditor},
      {code::kMenuDump, PrintMenuDump},
      {code::kInnerTextDump, PrintInnerTextDump},
      {code::kRelatedTextDump, PrintRelatedTextDump},
      {code::kSetup, SetupHandler},
      {code::kTextEdit, EditText},
      {code::kSimulateTextAnsi, [](Session& s) { SimulateText(s, true); }},
      {code::kSimulateTextAscii, [](Session& s) { SimulateText(s, false); }},
      {code::kSimulateMenusAnsi, [](Session& s) { WalkMenus(s, true); }},
      {code::kSimulateMenusAscii, [](Session& s) { WalkMenus(s, false); }},
      {code::kImportText, ImportTextFile},
      {code::kImportColor, ImportColorFile},
      {code::kExportText, ExportTextFile},
      {code::kExportColor, ExportColorFile},
      {code::kClearText, ClearText},
      {code::kPromptLine, EditPromptLine},
      {code::kPromptColors, EditPromptColors},
      {code::kQuit, [](Session&) {}},  // the loop ends on it
  };
  return table;
}

// Returns false only when the configuration step asks for an end; Run then returns 1.
bool App::StartUp(const std::optional<std::string>& menu) {
  Session& s = session_;
  s.startDirectory = s.dos.CurrentDirectory();
  ShowTitle(s);

  s.mainMenu = BuildMainMenu();
  s.typePicker = BuildTypePicker();
  StartupDocument(s.doc);
  StartHistory(s);
  SetColours(s.ui.screen, 15, 0);
  s.ui.screen.SetCursorShape(CursorShape::Hidden);
  s.ui.screen.SetWindow(TextScreen::kWhole);
  s.ui.screen.ClearWindow();

  s.list.flagsMode = true;
  if (auto end = InitialiseConfiguration(s, setupFirst_)) {
    SetColours(s.ui.screen, 15, 0);
    s.ui.screen.ClearWindow();
    // The screen gets just the first line of the message, farewell_ all of it. Without a newline
    // find gives npos, and substr then takes the whole text.
    s.ui.screen.Write(1, 1, end->message.substr(0, end->message.find('\n')), 0x0F);
    farewell_ = end->message;
    return false;
  }

  DrawListFrame(s);
  RedrawListRows(s);
  ShowFileNameBox(s);

  // Failing to enter the menu directory is no reason to stop: the editor opens on the startup
  // document, with no menu loaded and no look for an emergency copy.
  if (!EnterMenuDirectory(s)) return true;
  // The name's extension becomes MNU there (MenuFileName).
  if (LoadMenu(s, menu ? *menu : "top.mnu")) ShowFileNameBox(s);
  if (auto copy = NewerEmergencyCopy(s)) AddListNotice(s.list, *copy);
  return true;
}

void App::MainLoop() {
  Session& s = session_;
  int command = code::kNone;
  for (;;) {
    TellEndedPrints(s);
    // kNone stands only before the first pass, or after a chooser that returned it, and leads
    // straight to the command list. After any other code the user is asked.
    command = command == code::kNone ? code::kEdit : ChooseCommand(s);
    // Taken before the handler can change the name; QuitSequence shows this one in its question.
    s.doc.previousFileName = s.doc.fileName;
    const auto& table = DispatchTable();
    // A command's change of the document (a replace walk, an import) is one
    // step, from where the list stood before it.
    const EditPlace before = ListPlace(s);
    if (auto handler = table.find(command); handler != table.end()) handler->second(s);
    // Recorded before either return below, so the last command's change enters the history too.
    RecordChanges(s, before, ListPlace(s));
    if (s.endRequested) return;
    // A cancelled quit returns false and the loop goes on to ChooseCommand, as the code is then
    // kQuit and not kNone.
    if (command == code::kQuit && QuitSequence()) return;
  }
}

// Returns true when the program may end: nothing unsaved, an end already requested, the answer N,
// or a successful write. Escape returns false; any other answer means save.
bool App::QuitSequence() {
  Session& s = session_;
  MenuDocument& doc = s.doc;
  if (doc.saved || s.endRequested) return true;
  HideFileNameBox(s);
  // Back to the main menu, with the file-name box under it again.
  auto cancelled = [&s] {
    ShowFileNameBox(s);
    return false;
  };
  const char answer = AskSaveMenu(s.ui, 7, 15, doc.previousFileName);
  if (answer == kEscapeChar) return cancelled();
  if (answer == 'N' || answer == 'n') return true;
  std::string target = doc.fileName;
  // A document still called NONAME needs a real name before it is written. Leaving that question
  // cancels the quit, not just the save.
  if (target.find("NONAME") != std::string::npos) {
    doc.fileName = "NONAME.MNU";
    auto entered = AskSaveName(s, 7, 15);
    if (!entered) return cancelled();
    target = *entered;
  }
  // A failed write keeps the program running with the document unsaved.
  return WriteMenu(s, target, true) || cancelled();
}

// Sets farewell_ to the reason and, for an unsaved document, adds where the emergency copy went or
// why writing it failed.
void App::KeepUnsavedChanges(const std::string& why) {
  farewell_ = "kestrel: " + why;
  if (session_.doc.saved) return;
  const std::string& name = session_.doc.fileName;
  if (auto written = WriteEmergencyCopy(session_)) {
    farewell_ += "; the unsaved changes to " + name + " were written to " + *written + ".";
  } else {
    farewell_ += "; the unsaved changes to " + name + " could not be kept: " + written.error();
  }
}

int App::EndedBy(int signal) {
  endSignal_ = signal;
  if (!session_.doc.saved)
    KeepUnsavedChanges(signal == SIGHUP   ? std::string("the terminal went away")
                       : signal == SIGINT ? std::string("kestrel was interrupted (SIGINT)")
                                          : "kestrel was told to end (" + SignalName(signal) + ")");
  TellPrintsAtEnd(std::chrono::milliseconds::zero());  // no waiting on the way out
  // The shell's convention for a death by signal: SIGINT, 2, gives 130.
  return 128 + signal;
}

// Waits for print jobs up to the bound and puts each message on its own line of farewell_; the
// newline goes in only between texts, so an empty farewell gets no blank first line.
void App::TellPrintsAtEnd(std::chrono::milliseconds bound) {
  for (const std::string& said : session_.printJobs.Finish(bound)) {
    if (!farewell_.empty()) farewell_ += "\n";
    farewell_ += "kestrel: " + said;
  }
}

int App::Run(const std::optional<std::string>& menu) {
  try {
    if (!StartUp(menu)) return 1;
    MainLoop();
  } catch (const ConsoleEnded& ended) {
    // The signal decides the exit status here, where other exceptions give 1.
    return EndedBy(ended.signal);
  } catch (const std::exception& e) {
    // Nothing should come here; if something does (memory running out, say),
    // the changes are kept before the program ends.
    KeepUnsavedChanges(std::string("an unexpected failure ended the program (") + e.what() + ")");
    return 1;
  }
  TextScreen& screen = session_.ui.screen;
  session_.mainMenu.Erase(session_.ui);
  screen.SetWindow(TextScreen::kWhole);
  SetColours(screen, 15, 0);
  screen.ClearWindow();
  screen.SetCursor(1, 21);
  screen.SetCursorShape(CursorShape::Normal);
  (void)session_.dos.SetCurrentDirectory(session_.startDirectory);
  // A printing command gets a moment to finish; what it says is told after
  // the screen.
  TellPrintsAtEnd(std::chrono::seconds(2));
  return 0;
}

}  // namespace kestrel
