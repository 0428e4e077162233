/*
 * Both functions enter the text directory first and start no editor when that fails; only the
 * related text gets a file name, its extension chosen by `ansi`.
 */
#include "app/ExternalEditors.h"

#include "session/CommandBox.h"
#include "session/DocumentFiles.h"

namespace kestrel {

// The editors work in the text directory.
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
