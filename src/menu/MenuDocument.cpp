/*
 * Builds blank menus and moves display text between the commands, where a menu file stores it, and
 * the text buffer, which holds it while a menu is open. Splitting fills the buffer and shortens
 * the command list; joining writes the buffer back and may lengthen the list, so it has to come
 * before the commands are encoded. Both depend on line i belonging to command i. The accessors
 * turn numbers counted from 1 into array positions and throw std::out_of_range for a number
 * outside their range.
 */
#include "menu/MenuDocument.h"

#include <stdexcept>

namespace kestrel {
namespace {

void CheckIndex(int i, int last, const char* what) {
  if (i < 1 || i > last)
    throw std::out_of_range(std::string(what) + " " + std::to_string(i) + " is outside 1.." +
                            std::to_string(last));
}

}  // namespace

TextLine& TextBuffer::Line(int i) {
  CheckIndex(i, kLines, "text line");
  return lines_[static_cast<size_t>(i - 1)];
}

const TextLine& TextBuffer::Line(int i) const {
  CheckIndex(i, kLines, "text line");
  return lines_[static_cast<size_t>(i - 1)];
}

MenuCommand& MenuDocument::Command(int j) {
  CheckIndex(j, kMaxCommands, "command");
  return commands_[static_cast<size_t>(j - 1)];
}

const MenuCommand& MenuDocument::Command(int j) const {
  CheckIndex(j, kMaxCommands, "command");
  return commands_[static_cast<size_t>(j - 1)];
}

void EmptySlot(MenuCommand& c) {
  c.type = kEmptySlotType;
  c.security = 0;
  c.flagsA = c.flagsB = c.flagsC = c.flagsD = 0;
  c.displayText.clear();
  c.hotKey = ' ';
  c.data.clear();
}

namespace {

void ClearWith(MenuDocument& doc, ColorPair slots, ColorPair prompt) {
  doc.fileName = "NONAME.MNU";
  doc.previousFileName.clear();
  doc.onDisk.reset();
  doc.commandCount = 0;
  for (int j = 1; j <= kMaxCommands; ++j) {
    // EmptySlot leaves the colours and raw bytes alone, so starting from a new command is what
    // keeps the previous menu's bytes out of the slot.
    MenuCommand fresh;
    EmptySlot(fresh);
    fresh.foreground = slots.foreground;
    fresh.background = slots.background;
    doc.Command(j) = fresh;
  }
  // The header starts as an empty slot too, then gets its own values.
  MenuHeader header;
  header.highlightForeground = 0;
  header.highlightBackground = 7;
  header.flagBytes = {0, 0, 0, 0};
  header.promptText = "Command : ";
  header.keyByte = ' ';
  header.dataString.clear();
  header.promptForeground = prompt.foreground;
  header.promptBackground = prompt.background;
  doc.header = header;
  for (int i = 1; i <= 50; ++i) doc.text.Line(i) = TextLine{"", ColorPair{7, 0}};
  doc.saved = true;
}

}  // namespace

void ClearDocument(MenuDocument& doc) { ClearWith(doc, ColorPair{7, 0}, ColorPair{7, 0}); }

void StartupDocument(MenuDocument& doc) { ClearWith(doc, ColorPair{15, 0}, ColorPair{0, 7}); }

void SplitDisplayText(MenuDocument& doc) {
  for (int i = 1; i <= TextBuffer::kLines; ++i) doc.text.Line(i).text.clear();
  // Trailing ";" texts are only filler, so their lines stay empty; a ";" with other text after it
  // is copied like any line.
  int a = doc.commandCount;
  while (a >= 1 && doc.Command(a).displayText == ";") --a;
  for (int i = 1; i <= a; ++i) {
    const MenuCommand& c = doc.Command(i);
    doc.text.Line(i) = TextLine{c.displayText, ColorPair{c.foreground, c.background}};
  }
  // Runs after the copy, because the count decides how many texts are copied: a text-only record
  // gives up its line before it leaves the list.
  while (doc.commandCount > 0 && (doc.Command(doc.commandCount).type == kTextLineType ||
                                  doc.Command(doc.commandCount).type == kEmptySlotType))
    --doc.commandCount;
}

int LastTextLine(const TextBuffer& text) {
  int last = kMaxCommands;
  while (last > 1 && text.Line(last).text.empty()) --last;
  return last;
}

void JoinDisplayText(MenuDocument& doc) {
  const int b = LastTextLine(doc.text);
  for (int i = 1; i <= b; ++i) {
    MenuCommand& c = doc.Command(i);
    const TextLine& line = doc.text.Line(i);
    c.displayText = line.text;
    c.foreground = line.color.foreground;
    c.background = line.color.background;
  }
  for (int i = b + 1; i <= doc.commandCount; ++i) {
    MenuCommand& c = doc.Command(i);
    c.displayText = ";";
    c.foreground = 7;
    c.background = 0;
  }
  if (doc.commandCount < b) doc.commandCount = b;
}

std::string RelatedTextFile(const MenuDocument& doc) {
  for (int j = 1; j <= doc.commandCount; ++j)
    if (doc.Command(j).type == kHotKeysDisplayType) return doc.Command(j).data;
  return "";
}

std::string FlagsText(const std::array<std::uint8_t, 4>& flags) {
  std::string text;
  for (size_t set = 0; set < 4; ++set) {
    if (set > 0) text += ' ';
    for (int bit = 0; bit < 8; ++bit) text += (flags[set] >> bit) & 1 ? 'X' : '-';
  }
  return text;
}

}  // namespace kestrel
