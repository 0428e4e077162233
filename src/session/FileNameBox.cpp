#include "session/FileNameBox.h"

#include "dos/HostNames.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {
constexpr Rect kBox{21, 9, 59, 15};
constexpr int kValueColumn = 45;                          // after the labels
constexpr int kValueWidth = kBox.right - kValueColumn;    // up to the frame

// A value in its room up to the frame; a longer one is cut, with "»" where
// it goes on, as the file picker's cells mark theirs.
std::string Fitted(const std::string& value) {
  constexpr size_t kRoom = kValueWidth;
  return value.size() > kRoom ? value.substr(0, kRoom - 1) + "\xAF" : value;
}
}  // namespace

void ShowFileNameBox(Session& session) {
  const std::string& fileName = session.doc.fileName;
  const size_t cut = fileName.find_last_of(":\\/");
  const std::string name = ShownName(cut == std::string::npos ? fileName : fileName.substr(cut + 1));
  if (name.empty() || UpperCase(name) == "NONAME.MNU") return;
  if (session.fileNameBox) return;

  WindowSpec box;
  box.rect = kBox;
  box.insideAttr = box.frameAttr = box.titleAttr = 0x0F;
  box.frame = FrameStyle::Double;
  session.fileNameBox = session.ui.windows.Open(box);
  TextScreen& s = session.ui.screen;
  // Long host names are cut at the frame rather than drawn over it.
  s.Write(24, 11, "Menu File Name     : " + Fitted(name), 0x0F);
  s.Write(24, 13, "Related Text File  : " + Fitted(UpperCase(RelatedTextFile(session.doc))), 0x0F);
}

void HideFileNameBox(Session& session) {
  if (!session.fileNameBox) return;
  session.ui.windows.Close(*session.fileNameBox);
  session.fileNameBox.reset();
}

}  // namespace kestrel
