#include "app/ExternalEditors.h"

#include "session/CommandBox.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// The editors work in the text directory.
bool EnterTextDirectory(Session& session) {
  if (auto entered = session.dos.SetCurrentDirectory(session.bbs.textDirectory); !entered) {
    ErrorBox(session.ui, "The text directory cannot be entered: " + entered.error());
    return false;
  }
  return true;
}

}  // namespace

void EditRelatedText(Session& session, bool ansi) {
  if (!EnterTextDirectory(session)) return;
  const std::string name = RelatedTextFile(session.doc) + (ansi ? ".ANS" : ".ASC");
  RunEditor(session, ansi ? Editor::Ansi : Editor::Ascii, name);
}

void RunAsciiEditor(Session& session) {
  if (!EnterTextDirectory(session)) return;
  RunEditor(session, Editor::Ascii, std::nullopt);
}

}  // namespace kestrel
