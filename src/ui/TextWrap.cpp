/*
 * Breaks text into lines by length alone, without drawing anything. WrapText does the cutting for
 * one paragraph; WrapLines and HelpItem feed it the pieces that ForEachLine splits off at '\n'.
 */
#include "ui/TextWrap.h"

namespace kestrel {

// Needs a width of at least 1, since at 0 no pass would shorten the rest. Empty text gives one
// empty line.
std::vector<std::string> WrapText(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (rest.size() > width) {
    // The search includes index width, so a word ending exactly at the limit stays: "ab cd ef" at
    // 5 gives "ab cd" and "ef".
    const size_t cut = rest.rfind(' ', width);
    // A cut at 0 would only add an empty line, so a leading blank counts as no blank.
    if (cut == std::string_view::npos || cut == 0) {
      lines.emplace_back(rest.substr(0, width));
      rest.remove_prefix(width);
    } else {
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut + 1);
    }
  }
  lines.emplace_back(rest);
  return lines;
}

namespace {

// Calls `each` with every line of `text`, without its '\n', and whether
// one ended it.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // A final '\n' leaves nothing behind it, so no extra empty line is reported.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    each(text.substr(0, end), end != std::string_view::npos);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string WrapLines(std::string_view text, size_t width) {
  std::string out;
  ForEachLine(text, [&](std::string_view line, bool ended) {
    const std::vector<std::string> parts = WrapText(line, width);
    for (size_t i = 0; i < parts.size(); ++i) {
      out += parts[i];
      if (i + 1 < parts.size() || ended) out += '\n';
    }
  });
  return out;
}

std::string HelpItem(std::string_view names, std::string_view text, size_t column, size_t width) {
  std::string head = "  ";
  head += names;
  if (text.empty()) return head + "\n";
  std::string out;
  if (head.size() >= column) {
    out = head + "\n";
    head.clear();
  }
  head.resize(column, ' ');
  // Guards the unsigned subtraction and keeps WrapText's width above 0.
  const size_t room = width > column ? width - column : 1;
  ForEachLine(text, [&](std::string_view paragraph, bool) {
    for (const std::string& part : WrapText(paragraph, room)) {
      out += head + part + "\n";
      // The names stand on the first line only; later ones get blanks up to the column.
      head.assign(column, ' ');
    }
  });
  return out;
}

}  // namespace kestrel
