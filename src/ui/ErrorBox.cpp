/*
 * Shows a wrapped message in a centred window and waits for the key that closes it. The three
 * public functions differ only in the title, beep, bottom line and accepted keys they pass to
 * MessageBox.
 */
#include "ui/ErrorBox.h"

#include <algorithm>

#include "dos/HostNames.h"
#include "ui/TextWrap.h"

namespace kestrel {
namespace {
constexpr size_t kMaxLineWidth = 64;
constexpr std::string_view kPressAnyKey = "Press any key";
constexpr Attr kInside = 0x4F;  // white on red
constexpr Attr kFrame = 0x4E;   // yellow on red

// The box with `message`, `bottom` on its last line; returns the key (one of
// `accepted`, any key when that is empty) that closed it.
char MessageBox(Ui& ui, const std::string& message, const char* title, bool beep,
                std::string_view bottom = kPressAnyKey, std::string_view accepted = {}) {
  // Messages name host files, whose UTF-8 names show in PC characters.
  const auto lines = WrapText(ShownName(message), kMaxLineWidth);
  // Starting from the bottom line's length keeps the box wide enough for it when the message is
  // shorter.
  size_t inner = bottom.size();
  for (const auto& l : lines) inner = std::max(inner, l.size());
  const int width = static_cast<int>(inner) + 4;
  // Two frame rows, a blank row and the key row come on top of the message lines.
  const int height = static_cast<int>(lines.size()) + 4;
  const int left = (TextScreen::kColumns - width) / 2 + 1;
  // A box taller than the screen would get a top below 1, so it is held at the first row.
  const int top = std::max(1, (TextScreen::kRows - height) / 2 + 1);

  WindowSpec box;
  box.rect = Rect{left, top, left + width - 1, top + height - 1};
  box.insideAttr = kInside;
  box.frameAttr = box.titleAttr = kFrame;
  box.title = title;
  box.frame = FrameStyle::Double;
  // Read before the box hides the cursor, and put back once the inner block has ended the window.
  const CursorShape shape = ui.screen.GetCursorShape();
  char answer = 0;
  {
    ScopedWindow window(ui.windows, box);
    for (size_t i = 0; i < lines.size(); ++i)
      ui.screen.Write(left + 2, top + 1 + static_cast<int>(i), lines[i], kInside);
    const int keyRow = top + height - 2;
    ui.screen.Write(left + (width - static_cast<int>(bottom.size())) / 2, keyRow, bottom, kFrame);
    ui.screen.SetCursorShape(CursorShape::Hidden);
    // Flushed after the box is drawn and before the first read, so that a key typed ahead does not
    // answer a message not yet seen.
    ui.console.FlushKeys();
    if (beep) ui.console.Beep();
    for (;;) {
      const Key key = ui.console.ReadKey();
      answer = static_cast<char>(key.Character());
      // A key whose character is 0 closes an any-key box but never answers a question.
      if (accepted.empty() || (answer != 0 && accepted.find(answer) != std::string_view::npos)) break;
    }
  }
  ui.screen.SetCursorShape(shape);
  return answer;
}

}  // namespace

void ErrorBox(Ui& ui, const std::string& message) { MessageBox(ui, message, " Error ", true); }
void NoticeBox(Ui& ui, const std::string& message) { MessageBox(ui, message, " Notice ", false); }

char WarningQuestion(Ui& ui, const std::string& message, std::string_view question, std::string_view accepted) {
  return MessageBox(ui, message, " Warning ", true, question, accepted);
}

}  // namespace kestrel
