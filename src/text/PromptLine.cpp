#include "text/PromptLine.h"

#include "session/DocumentHistory.h"
#include "text/ColorChooser.h"
#include "ui/Dialogs.h"

namespace kestrel {

void EditPromptLine(Session& session) {
  MenuHeader& header = session.doc.header;
  EntryBoxOptions box;
  box.col = 39;
  box.row = 7;
  box.width = 35;
  box.title = "Prompt";
  box.initial = header.promptText;
  box.trim = false;  // "Command : " ends in the blank before the caller's key
  const std::string typed = EntryBox(session.ui, box);
  MarkChanged(session, "prompt line");  // also when it is left with Escape
  if (!IsEscape(typed)) header.promptText = typed.substr(0, kDisplayTextMax);
}

void EditPromptColors(Session& session) {
  MenuHeader& header = session.doc.header;
  ColorWork work;
  work.workingColor = ColorPair{header.promptForeground, header.promptBackground};
  const ColorPair before = work.workingColor;
  ChooseColor(session.ui, ColorMode::Prompt, work);
  header.promptForeground = work.workingColor.foreground;
  header.promptBackground = work.workingColor.background;
  if (work.workingColor != before) MarkChanged(session, "prompt colours");  // Escape, or Enter on the same pair, changes nothing
}

}  // namespace kestrel
