// FileEditors: which editor works on which file where, by the data prompt
// of the command's type, as a table.
#include "commands/FileEditors.h"

#include "commands/CommandList.h"
#include "config/Configuration.h"
#include "menu/CommandTypes.h"
#include "session/CommandBox.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

enum class Where { FileArea, TextDirectory, QuickBbsDirectory };

struct FileEditor {
  bool ansi;             // F6, the ANSI editor; else F5, the ASCII editor
  int prompt;            // the data prompt of the command's type
  Where where;
  const char* extension; // forced onto the data; none: the area's FILES.BBS
};

constexpr FileEditor kFileEditors[] = {
    {false, kFilePathPrompt, Where::FileArea, nullptr},
    {false, kDisplayFilePrompt, Where::TextDirectory, "ASC"},
    {false, kQuestionnairePrompt, Where::QuickBbsDirectory, "Q-A"},
    {true, kDisplayFilePrompt, Where::TextDirectory, "ANS"},
};

bool Enter(Session& session, const std::string& directory, const std::string& what) {
  if (auto entered = session.dos.SetCurrentDirectory(directory); !entered) {
    ErrorBox(session.ui, "The " + what + " cannot be entered: " + entered.error());
    return false;
  }
  return true;
}

// The file area's directory, `data` taken from the QuickBBS directory and
// made (level by level, as F4 does) when it is not there.
bool EnterFileArea(Session& session, const std::string& data) {
  Dos& dos = session.dos;
  if (!Enter(session, QuickBbsDirectory(session), "QuickBBS directory")) return false;
  auto confined = dos.Confine(data);
  if (!confined) {
    ErrorBox(session.ui, confined.error());
    return false;
  }
  std::string area = *confined;
  if (!area.empty() && (area.back() == '\\' || area.back() == '/')) area.pop_back();
  if (dos.SetCurrentDirectory(area)) return true;
  if (auto made = CreateDirectoryLevels(dos, data); !made) {
    ErrorBox(session.ui, made.error());
    return false;
  }
  return Enter(session, area, "file area's directory");
}

}  // namespace

void EditCommandFile(Session& session, bool ansi) {
  const MenuDocument& doc = session.doc;
  if (session.list.listCursor > doc.commandCount) return;
  const MenuCommand& command = doc.Command(session.list.listCursor);
  const int prompt = TypePromptIndex(command.type);
  for (const FileEditor& editor : kFileEditors) {
    if (editor.ansi != ansi || editor.prompt != prompt) continue;
    const bool entered = editor.where == Where::FileArea ? EnterFileArea(session, command.data)
                         : editor.where == Where::TextDirectory
                             ? Enter(session, session.bbs.textDirectory, "text directory")
                             : Enter(session, QuickBbsDirectory(session), "QuickBBS directory");
    if (!entered) return;
    const std::string file = editor.extension ? ForceExtension(command.data, editor.extension) : "FILES.BBS";
    RunEditor(session, ansi ? Editor::Ansi : Editor::Ascii, file);
    return;
  }
}

}  // namespace kestrel
