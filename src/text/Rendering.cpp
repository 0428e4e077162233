// Rendering: line by line, each in its own colours, "^" switching to the
// highlight colours and back, a ";" at the end joining the next line on.
#include "text/Rendering.h"

#include <algorithm>
#include <string>

#include "dos/DosPath.h"
#include "files/TypeFile.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

constexpr char kHighlightMark = '^', kJoinMark = ';';
constexpr std::uint8_t kEscape = 27;

// "A^B^;" writes A in the line's colours and B in the highlight colours, then stays on the row for
// the next line. Only a ";" in last place joins; one further left is written like other
// characters.
void WriteLine(TextScreen& screen, const std::string& text, Attr lineAttr, Attr highlightAttr) {
  const bool joined = !text.empty() && text.back() == kJoinMark;
  const std::string_view shown = std::string_view(text).substr(0, text.size() - (joined ? 1 : 0));
  // Highlighting starts switched off on each line, so a "^" left open does not carry over, even
  // into a joined line.
  bool highlighted = false;
  screen.SetTextAttr(lineAttr);
  for (const char c : shown) {
    if (c == kHighlightMark) {
      highlighted = !highlighted;
      screen.SetTextAttr(highlighted ? highlightAttr : lineAttr);
    } else {
      screen.PutChar(static_cast<std::uint8_t>(c));
    }
  }
  if (!joined) screen.NewLine();
}

// The range test relies on the four link types having consecutive numbers.
bool IsLink(CommandType type) { return type >= kGotoMenuType && type <= kClearGosubGotoType; }

}  // namespace

Key RenderMenuText(Session& session, const MenuDocument& menu, int level, std::string_view extension) {
  TextScreen& screen = session.ui.screen;
  Console& console = session.ui.console;
  const MenuHeader& header = menu.header;
  const int lastText = LastTextLine(menu.text);
  // Commands may go on after the last line of text, and an automatic one there must still be
  // reached.
  const int last = std::max(lastText, menu.commandCount);
  const Attr highlightAttr = TextAttribute(header.highlightForeground, header.highlightBackground & 0xFF);
  // Both results belong to one rendering. Callers read them after the return, so what an earlier
  // rendering left must go first.
  session.autoJumpCommand = 0;
  session.unshownFiles.clear();

  for (int i = 1; i <= last; ++i) {
    const TextLine& line = menu.text.Line(i);
    const Attr lineAttr = TextAttribute(line.color.foreground, line.color.background);
    screen.SetTextAttr(lineAttr);
    // Slots after the last command are no commands: their lines always show.
    const MenuCommand* command = i <= menu.commandCount ? &menu.Command(i) : nullptr;
    const int security = command != nullptr ? command->security : 0;  // signed 16 bits
    // An automatic command above the caller's level fails here and fails the same security test in
    // the branch below, so its line stays hidden too. One of a type that is neither display nor
    // link enters this branch and does nothing.
    if (command != nullptr && command->hotKey == kAutomaticHotKey && security <= level) {
      if (command->type == kDisplayFileType || command->type == kHotKeysDisplayType) {
        // A file that is not there shows nothing, as on the BBS.
        if (auto typed = TypeMenuFile(session, command->data + std::string(extension)); !typed)
          session.unshownFiles.push_back(typed.error());
      } else if (IsLink(command->type)) {
        // Commands count from 1, which leaves 0 free to mean that no link was met.
        session.autoJumpCommand = i;
        break;
      }
    } else if (i <= lastText && security <= level) {
      WriteLine(screen, line.text, lineAttr, highlightAttr);
    }
    // The key is only noticed here, not taken: ReadKey at the prompt gets it, so typing ahead
    // skips the remaining lines and answers the prompt at once.
    if (console.KeyWaiting()) break;
  }

  screen.NewLine();
  // The empty key answers nothing, so a caller has to look at autoJumpCommand before it uses the
  // result.
  if (session.autoJumpCommand != 0) return Key();
  screen.SetTextAttr(TextAttribute(header.promptForeground, header.promptBackground));
  screen.Print(header.promptText);
  const Key key = console.ReadKey();
  if (key.IsChar() && !key.Is(kEscape))
    screen.PutChar(static_cast<std::uint8_t>(AsciiUpper(static_cast<char>(key.Character()))));
  return key;
}

Key RenderMenuText(Session& session, int level, std::string_view extension) {
  return RenderMenuText(session, session.doc, level, extension);
}

void ShowMenuText(Session& session, std::string_view extension) { ShowMenuText(session, session.doc, extension); }

void ShowMenuText(Session& session, const MenuDocument& menu, std::string_view extension) {
  Ui& ui = session.ui;
  {
    // The inner block closes this window before the error box opens, so the box stands over the
    // restored screen and not over the menu's text.
    ScopedWindow window(ui.windows, FullScreenSave(true));
    ui.screen.SetCursorShape(CursorShape::Normal);
    RenderMenuText(session, menu, session.simulationLevel, extension);
    // A link ends the rendering without reading a key, and without this wait the window would
    // close at once.
    if (session.autoJumpCommand != 0) ui.console.ReadKey();
    ui.screen.SetCursorShape(CursorShape::Hidden);
  }
  const std::vector<std::string>& unshown = session.unshownFiles;
  if (unshown.empty()) return;
  // The list is not empty here, so the subtraction cannot wrap. With three names the box shows the
  // first and speaks of 2 more.
  const std::size_t more = unshown.size() - 1;
  ErrorBox(ui, unshown.front() + (more == 0   ? ""
                                  : more == 1 ? "; 1 more display file could not be shown"
                                              : "; " + std::to_string(more) + " more display files could not be shown"));
}

}  // namespace kestrel
