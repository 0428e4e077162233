/*
 * Turns menu commands, display lines and related text into vectors of lines and leaves the
 * printing to the caller. The two text listings share one frame: a title, a separator, the body, a
 * separator and the form feed. The command table is built row by row from fixed-width fields, so
 * its column widths have to agree with the heading and the closing border.
 */
#include "dumps/DumpListings.h"

#include <algorithm>

namespace kestrel {
namespace {

const std::string kSeparator(75, '*');

std::string RightAligned(const std::string& text, std::size_t width) {
  // The min keeps the unsigned subtraction from wrapping; text wider than the field comes back
  // whole and widens the row.
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

// All three forms are nine characters long, bars included, which keeps the columns after the key
// in line.
std::string KeyField(std::uint8_t key) {
  if (key == 1) return " |Auto | ";
  if (key < 32 || key > 126) return " | " + RightAligned(std::to_string(key), 3) + " | ";
  return std::string(" |  ") + static_cast<char>(key) + "  | ";
}

}  // namespace

std::string MenuDumpLine(const MenuCommand& c) {
  std::string data = c.data.substr(0, 16);
  data.resize(16, ' ');
  return "|  " + RightAligned(std::to_string(c.type), 2) + "  | " + data + KeyField(c.hotKey) +
         RightAligned(std::to_string(c.security), 5) + " | " + FlagsText(c.Flags()) + " |";
}

std::vector<std::string> MenuDumpLines(const MenuDocument& doc, const std::string& shownName) {
  if (doc.commandCount == 0) return {};
  std::vector<std::string> lines = {
      "", "", "Menu File Name : " + shownName, "",
      "+ Type +------ Data ------+ Key +-- Sec +--- A ------ B ------ C ------ D ----+"};
  for (int j = 1; j <= doc.commandCount; ++j) lines.push_back(MenuDumpLine(doc.Command(j)));
  lines.push_back("+" + std::string(77, '-') + "+");
  lines.push_back(kFormFeed);
  return lines;
}

std::vector<std::string> InnerTextDumpLines(const MenuDocument& doc, const std::string& shownName) {
  // With no text at all this reaches 0 and the listing is just the title between its blank lines
  // and two separators.
  int last = kMaxCommands;
  while (last > 0 && doc.text.Line(last).text.empty()) --last;
  std::vector<std::string> lines = {"", "Menu File Name : " + shownName, "", kSeparator};
  std::string joined;  // the printed line that the lines before ran on into
  for (int i = 1; i <= last; ++i) {
    std::string text = doc.text.Line(i).text;
    std::erase(text, '^');
    // Tested after the "^" marks are gone, so "AB;^" runs on too. "AB;" followed by "CD" prints as
    // "ABCD"; of two semicolons one stays.
    if (!text.empty() && text.back() == ';') {
      text.pop_back();
      joined += text;
      continue;
    }
    lines.push_back(joined + text);
    joined.clear();
  }
  // A last line that runs on ends before the separator all the same.
  if (!joined.empty()) lines.push_back(joined);
  lines.push_back(kSeparator);
  lines.push_back(kFormFeed);
  return lines;
}

std::vector<std::string> RelatedTextDumpLines(const std::string& baseName, const std::vector<std::string>& text) {
  std::vector<std::string> lines = {"", "Text file name : " + baseName, "", kSeparator};
  lines.insert(lines.end(), text.begin(), text.end());
  if (text.empty()) lines.push_back("");
  lines.push_back(kSeparator);
  lines.push_back(kFormFeed);
  return lines;
}

}  // namespace kestrel
