/*
 * Asks the operator for one key or one line of text in a framed window, and shapes the names and
 * strings that go with it. QuestionBox loops over console events and passes clicks to
 * ShownAnswerAt; EntryBox hands the editing to EditField and folds a cancellation into the
 * returned string. MenuFileName builds on WithMenuExtension, which falls back on ForceExtension.
 */
#include "ui/Dialogs.h"

#include <algorithm>

#include "dos/DosPath.h"
#include "screen/FieldEntry.h"

namespace kestrel {

char QuestionBox(Ui& ui, int col, int row, std::string_view prompt, std::string_view accepted,
                 FrameStyle frame) {
  WindowSpec box;
  box.rect = Rect{col, row, col + static_cast<int>(prompt.size()) + 3, row + 2};
  box.insideAttr = box.frameAttr = box.titleAttr = 0x1E;
  box.frame = frame;
  ScopedWindow window(ui.windows, box);
  ui.screen.Write(col + 1, row + 1, " " + std::string(prompt) + " ", 0x1E);
  for (;;) {
    const InputEvent event = ui.console.ReadEvent();
    if (event.mouse) {
      if (!event.mouse->IsClick() || event.mouse->row != row + 1) continue;
      // The frame takes col and a blank col + 1, so the prompt starts at col + 2. In
      // ConfirmOverwrite's prompt the Y has index 24, so a click on column col + 26 answers Y.
      if (auto answer = ShownAnswerAt(prompt, accepted, event.mouse->column - (col + 2))) return *answer;
      continue;
    }
    const Key key = event.key;
    if (key.IsExtended()) continue;
    const char c = static_cast<char>(key.Character());
    if (accepted.find(c) != std::string_view::npos) return c;
  }
}

std::optional<char> ShownAnswerAt(std::string_view prompt, std::string_view accepted, int at) {
  const size_t open = prompt.rfind('('), close = prompt.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  // Negative places, from a click left of the prompt, are turned away here too, before the cast to
  // size_t.
  if (at <= static_cast<int>(open) || at >= static_cast<int>(close)) return std::nullopt;
  const char c = prompt[static_cast<size_t>(at)];
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (!letter || accepted.find(c) == std::string_view::npos) return std::nullopt;
  return c;
}

std::string EntryBox(Ui& ui, const EntryBoxOptions& o) {
  WindowSpec box;
  box.rect = Rect{o.col, o.row, o.col + o.width + 3, o.row + 2};
  box.insideAttr = box.frameAttr = box.titleAttr = 0x1E;
  box.title = " " + o.title + " ";
  box.frame = FrameStyle::Double;
  // Not a ScopedWindow, since with o.close false the box must outlive this call.
  const WindowStack::Id window = ui.windows.Open(box);

  FieldOptions field;
  field.col = o.col + 2;
  field.row = o.row + 1;
  field.maxLength = o.maxLength;
  field.width = o.width;
  field.promptAttr = field.fieldAttr = field.doneAttr = 0x1F;
  field.upperCase = o.upperCase;
  field.cursorAtEnd = false;
  field.firstKeyReplaces = true;
  field.trim = o.trim;
  const FieldResult result = EditField(ui, field, o.initial);
  if (o.close) ui.windows.Close(window);
  return result.escaped ? std::string(1, kEscapeChar) : result.text;
}

bool ConfirmOverwrite(Ui& ui, int col, int row) {
  const char answer = QuestionBox(ui, col, row, "File Exist.Overwrite ? (Y/N)", "YyNn\x1B");
  return answer == 'Y' || answer == 'y';
}

std::string WithMenuExtension(const std::string& name) {
  // The length is tested first because size() - 4 would wrap round for a shorter name. V1.2.MNU
  // stays whole, where ForceExtension would make it V1.MNU.
  const bool hasIt = name.size() >= 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".MNU");
  return hasIt ? name : ForceExtension(name, "MNU");
}

std::string MenuFileName(const std::string& name) { return AsciiUpper(WithMenuExtension(name)); }

std::string UpperCase(std::string_view text) {
  std::string out(text.substr(0, 255));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

int FindSubstring(std::string_view pattern, std::string_view text, bool caseSensitive) {
  std::string p(pattern.substr(0, 80)), t(text.substr(0, 80));
  if (!caseSensitive) {
    p = UpperCase(p);
    t = UpperCase(t);
  }
  const size_t at = t.find(p);
  // MNU in TOP.MNU is at index 4 and gives 5, which leaves 0 free for absent.
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string ForceExtension(std::string_view name, std::string_view extension) {
  // The file name part is the tail of name, so the difference in length is where it starts: 8 - 4
  // = 4 in A.B\MAIN, which keeps the search off the full stop at 1.
  const size_t componentStart = name.size() - FileNamePart(name).size();
  const size_t dot = name.find('.', componentStart);
  // Without a full stop dot is npos, and substr takes the whole name.
  std::string out(name.substr(0, dot));
  out += '.';
  out += extension;
  return out;
}

// The result points into the caller's characters and must not outlive them.
std::string_view FileNamePart(std::string_view path) {
  const size_t lastSeparator = path.find_last_of("\\/:");
  return lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
}

void SetColours(TextScreen& screen, int foreground, int background) {
  screen.SetTextAttr(TextAttribute(foreground, background));
}

void SetCursorShape(TextScreen& screen, int flags, int firstLine, int lastLine) {
  if (flags & 32) {
    screen.SetCursorShape(CursorShape::Hidden);
  } else if (firstLine >= 6 && lastLine <= 7) {
    screen.SetCursorShape(CursorShape::Underline);
  } else if (firstLine <= 1) {
    screen.SetCursorShape(CursorShape::Block);
  } else {
    screen.SetCursorShape(CursorShape::Normal);
  }
}

}  // namespace kestrel
