// Simulation: the level boxes of the four commands, and the walk as a loop
// of renderings, each answered by the key the caller pressed.
#include "text/Simulation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/MenuNavigation.h"
#include "dos/DosPath.h"
#include "menu/CommandTypes.h"
#include "session/DocumentFiles.h"
#include "session/FileNameBox.h"
#include "text/Rendering.h"
#include "text/SecurityLevelBox.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr const char* kTopMenu = "TOP.MNU";
// Types above this one do nothing at all on the BBS.
constexpr CommandType kLastType = 50;

// Automatic links followed one after another without a key read: more, and
// the menus lead round in a circle (see Walk::Run).
constexpr int kAutomaticJumpsInARow = 50;
constexpr std::string_view kGoingRound = "the automatic links go round: a key goes on, Escape ends";

// The level boxes, yellow on blue with the number in white; the ASCII
// variant (k = 1) one row lower.
LevelBoxLayout TextLevelBox(int k) { return {Rect{39, 9 + k, 54, 11 + k}, 0x1E, 41, 10 + k, 0x1F}; }
LevelBoxLayout WalkLevelBox(int k) { return {Rect{27, 12 + k, 42, 14 + k}, 0x1E, 29, 13 + k, 0x1F}; }

std::string_view Extension(bool ansi) { return ansi ? ".ANS" : ".ASC"; }

// The walk's own state: the menu on the screen and the way back.
struct Walk {
  Session& session;
  int level;
  std::string_view extension;
  MenuDocument menu;
  std::vector<std::string> stack;  // entry 1 first; at most kMenuStackSize

  // The menu `name` of the menu directory, or nothing when it is not there
  // (which is no news) or cannot be read (which the error box tells).
  std::optional<MenuDocument> Read(const std::string& name) {
    std::optional<OpenedFile> opened = OpenMenuFile(session, name, false);
    if (!opened) return std::nullopt;
    MenuDocument read;
    read.fileName = name;
    if (!ReadOpenedMenu(session, *opened, read)) return std::nullopt;
    return read;
  }

  // Goes where a link command leads; false when it leads nowhere: a Gosub
  // with the stack full, a Return with the stack empty, a menu that is not
  // there.
  bool Follow(const MenuCommand& command) {
    if (command.type == kGosubMenuType && static_cast<int>(stack.size()) >= kMenuStackSize) return false;
    if (command.type == kReturnFromGosubType && stack.empty()) return false;
    std::string target;
    if (command.type == kReturnFromGosubType) {
      target = stack.back();
    } else if (auto linked = LinkedMenu(session, command.data)) {
      target = MenuFileName(*linked);
    } else {
      return false;
    }
    std::optional<MenuDocument> next = Read(target);
    if (!next) return false;
    if (command.type == kGosubMenuType) stack.push_back(menu.fileName);
    if (command.type == kClearGosubGotoType) stack.clear();
    if (command.type == kReturnFromGosubType) stack.pop_back();
    menu = std::move(*next);
    session.ui.screen.NewLine();
    session.ui.screen.NewLine();
    return true;
  }

  // The command a key selects: the first whose hot key it is (either case)
  // and whose security the caller has.
  const MenuCommand* Selected(const Key& key) const {
    if (!key.IsChar()) return nullptr;
    const char wanted = AsciiUpper(static_cast<char>(key.Character()));
    for (int j = 1; j <= menu.commandCount; ++j) {
      const MenuCommand& command = menu.Command(j);
      if (AsciiUpper(static_cast<char>(command.hotKey)) == wanted && command.security <= level) return &command;
    }
    return nullptr;
  }

  // What a command that is no link would do on the BBS, told in three lines;
  // returns the key that answers "[Press any key] :".
  Key Describe(const MenuCommand& command) {
    TextScreen& screen = session.ui.screen;
    screen.NewLine();
    screen.Print("Type : " + TypeName(command.type));
    screen.NewLine();
    screen.Print("Data : " + command.data);
    screen.NewLine();
    screen.Print("Security : " + std::to_string(command.security));
    screen.NewLine();
    screen.Print("[Press any key] :");
    const Key key = session.ui.console.ReadKey();
    screen.NewLine();
    screen.NewLine();
    return key;
  }

  // The key that answers a circle of automatic links, asked for on the
  // screen's last row in the walk screen's colours; the row and the cursor
  // come back after it, so that the walk goes on where it was.
  Key AskAtCircle() {
    Ui& ui = session.ui;
    WindowSpec lastRow = FullScreenSave(true);
    lastRow.rect = Rect{1, TextScreen::kRows, TextScreen::kColumns, TextScreen::kRows};
    ScopedWindow window(ui.windows, lastRow);
    ui.screen.Write(1, TextScreen::kRows, kGoingRound, lastRow.insideAttr);
    ui.screen.SetCursor(static_cast<int>(kGoingRound.size()) + 1, TextScreen::kRows);
    return ui.console.ReadKey();
  }

  void Run() {
    int jumpsInARow = 0;
    for (;;) {
      const Key key = RenderMenuText(session, menu, level, extension);
      session.ui.screen.NewLine();
      if (session.autoJumpCommand != 0) {
        // A menu that goes on by itself reads no key. Where it leads nowhere,
        // or round in a circle, the BBS would go on without end: the walk
        // waits for a key instead, and Escape ends it. A circle is told: more
        // jumps in a row than menus can sensibly chain, or a Gosub with the
        // stack full (which would show this menu again and again).
        const MenuCommand command = menu.Command(session.autoJumpCommand);
        const bool stackFull = command.type == kGosubMenuType && static_cast<int>(stack.size()) >= kMenuStackSize;
        if (Follow(command) && ++jumpsInARow <= kAutomaticJumpsInARow) continue;
        const bool round = stackFull || jumpsInARow > kAutomaticJumpsInARow;
        jumpsInARow = 0;
        if ((round ? AskAtCircle() : session.ui.console.ReadKey()).Is(kEscape)) return;
        continue;
      }
      jumpsInARow = 0;
      if (key.Is(kEscape)) return;
      const MenuCommand* selected = Selected(key);
      if (selected == nullptr) continue;
      const MenuCommand command = *selected;  // Follow replaces the menu
      if (IsMenuLink(command.type) || command.type == kReturnFromGosubType) {
        Follow(command);
      } else if (command.type <= kLastType) {
        if (Describe(command).Is(kEscape) || command.type == kLogoffType) return;
      }
    }
  }
};

}  // namespace

void SimulateText(Session& session, bool ansi) {
  if (AskSimulationLevel(session, TextLevelBox(ansi ? 0 : 1))) ShowMenuText(session, Extension(ansi));
}

void WalkMenus(Session& session, bool ansi) {
  const int k = ansi ? 0 : 1;
  if (!AskSimulationLevel(session, WalkLevelBox(k))) return;
  MenuDocument& doc = session.doc;
  std::string savedAs = doc.fileName;
  if (SaveIfModified(session, doc.fileName, 29, 12 + k, &savedAs) == SaveOutcome::Saved && savedAs != doc.fileName) {
    // A new menu written under the name asked for goes on under that name,
    // as after File, Save.
    HideFileNameBox(session);
    doc.fileName = doc.previousFileName = savedAs;
    ShowFileNameBox(session);
  }
  // Whatever the answer, the walk goes on: the document stays as it is.
  SimulateMenus(session, session.simulationLevel, Extension(ansi));
}

void SimulateMenus(Session& session, int level, std::string_view extension) {
  Ui& ui = session.ui;
  if (!EnterMenuDirectory(session)) return;
  if (!session.dos.Exists(kTopMenu)) {
    ErrorBox(ui, "The walk begins at TOP.MNU, and the menu directory has none.");
    return;
  }
  ScopedWindow window(ui.windows, FullScreenSave(true));
  ui.screen.SetCursorShape(CursorShape::Normal);
  Walk walk{session, level, extension, {}, {}};
  if (std::optional<MenuDocument> top = walk.Read(kTopMenu)) {
    walk.menu = std::move(*top);
    walk.Run();
  }
  ui.screen.SetCursorShape(CursorShape::Hidden);
}

}  // namespace kestrel
