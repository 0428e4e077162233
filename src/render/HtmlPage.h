// HtmlPage: rows of cells as a web page that needs nothing else: its CSS
// inline, no script. The screen is a <pre> of runs of cells of the same
// attribute, each run a <span> whose classes give its colours (the PC's
// sixteen on eight, bright foregrounds as their own colours) and its blink
// (a CSS animation, still where the reader asks for less motion); the
// characters are code page 437's glyphs as Unicode, in a monospace font
// whose line is exactly one cell high, so block and box characters meet
// and copying the screen gives the menu's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/CellRows.h"

namespace kestrel {

// One cell made more than its character: a hot key's letter as a link, or
// marked as a key that leads nowhere.
struct CellMark {
  int row = 1, column = 1;  // 1-based, within the rows
  std::string href;         // a link's target; empty: no link
  std::string cssClass;     // how the page shows it: "key", "missing", "back"
  std::string title;        // UTF-8, what it does
};

// The <pre> element of the rows, every row shown (blank ones too, so the
// screen keeps its height), each up to its last cell that shows.
std::string HtmlScreen(const CellRows& rows, const std::vector<CellMark>& marks = {});

struct HtmlPageParts {
  std::string title;   // UTF-8 text
  std::string screen;  // HtmlScreen's element
  std::string beside;  // HTML beside the screen (a legend), may be empty
  std::string below;   // HTML below the screen, may be empty
};

// The whole document.
std::string HtmlPage(const HtmlPageParts& parts);

// UTF-8 text made safe as HTML text and attribute values.
std::string HtmlEscaped(std::string_view utf8);

}  // namespace kestrel
