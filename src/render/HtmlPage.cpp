/*
 * Turns rows of cells into a standalone web page. HtmlScreen walks the rows with a cursor into the
 * marks, sorted by row and column: a marked cell becomes a link or span of its own, and the cells
 * between are gathered into runs of one attribute. Classes and Css have to agree, since the names
 * given to a run are the ones the style sheet colours. HtmlPage then wraps the finished screen
 * element and the parts around it in a document with that style sheet inline.
 */
#include "render/HtmlPage.h"

#include <algorithm>
#include <cstdio>

#include "render/PcPalette.h"
#include "screen/Cp437.h"

namespace kestrel {
namespace {

// The buffer fits exactly '#', six digits and the closing zero, as long as each component stays
// within 255.
std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// The classes of an attribute: f0..f15 the foreground, b1..b7 the
// background, bl blinking; none for what the screen is by itself (grey on
// black).
std::string Classes(Attr attr) {
  // Foreground 7 and background 0 add nothing, so 0x07 gives an empty string, which HtmlScreen
  // takes to mean no span; 0x9E gives "f14 b1 bl".
  std::string classes;
  auto add = [&](const std::string& c) {
    if (!classes.empty()) classes += ' ';
    classes += c;
  };
  if ((attr & 0x0F) != 7) add("f" + std::to_string(attr & 0x0F));
  if ((attr & 0x70) != 0) add("b" + std::to_string((attr >> 4) & 7));
  if (attr & 0x80) add("bl");
  return classes;
}

// Quotes pass as they are: a cell is written only as element text, not into an attribute value.
void AppendCell(std::string& out, std::uint8_t ch) {
  switch (ch) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    default: AppendCp437Glyph(out, ch);
  }
}

std::string Css() {
  std::string css =
      ":root{color-scheme:dark}\n"
      "body{margin:16px;background:#1c1c24;color:#d8d8d8;font:15px/1.45 system-ui,sans-serif}\n"
      "a{color:#8cf}\n"
      ".bbs{display:flex;flex-wrap:wrap;gap:16px 24px;align-items:flex-start}\n"
      // One cell: a glyph of the font at 16 pixels; the line is the font's
      // own height, the height its block and box characters are drawn to.
      "pre.screen{margin:0;padding:0;width:80ch;background:#000;color:#aaa;"
      "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Cascadia Mono\",Consolas,Menlo,monospace;"
      "font-size:16px;line-height:normal;font-variant-ligatures:none;font-kerning:none;"
      "white-space:pre;overflow:hidden;flex:none}\n"
      // A hot key keeps the colours of its cell: its classes outweigh these.
      ":where(pre.screen) a{color:inherit;text-decoration:underline;text-underline-offset:2px}\n"
      "pre.screen a:hover,pre.screen a:focus{outline:1px solid #fff}\n"
      "pre.screen .missing{text-decoration:underline wavy #f44}\n"
      "pre.screen .back{text-decoration:underline dotted}\n"
      ".bl{animation:blink 1.07s step-end infinite}\n"
      "@keyframes blink{50%{color:transparent}}\n"
      "@media (prefers-reduced-motion:reduce){.bl{animation:none}}\n"
      "aside{max-width:32em}\n"
      "aside h2,section h2{font-size:1.05em;margin:0 0 .4em}\n"
      "aside ul{list-style:none;padding:0;margin:0}\n"
      "kbd{display:inline-block;min-width:1.4em;text-align:center;border:1px solid #666;border-radius:3px;"
      "padding:0 .2em;margin-right:.5em;font-family:monospace}\n"
      ".missing-target{color:#f77}\n"
      "footer,section{margin-top:16px}\n"
      "svg{max-width:100%;height:auto;background:#fff;border-radius:4px}\n";
  for (int c = 0; c < 16; ++c) css += ".f" + std::to_string(c) + "{color:" + Hex(kPcPalette[c]) + "}";
  css += "\n";
  // Starts at 1 because Classes never names b0: a black background is the element's own.
  for (int c = 1; c < 8; ++c) css += ".b" + std::to_string(c) + "{background:" + Hex(kPcPalette[c]) + "}";
  return css + "\n";
}

}  // namespace

// Works byte by byte on UTF-8: the bytes of a multibyte character are all 0x80 or above, so none
// matches a case. The single pass keeps the & of an entity just written from being escaped again.
std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlScreen(const CellRows& rows, const std::vector<CellMark>& marks) {
  // Sorting pointers leaves the caller's marks in their order and copies none of their strings.
  std::vector<const CellMark*> sorted;
  for (const CellMark& mark : marks) sorted.push_back(&mark);
  std::sort(sorted.begin(), sorted.end(), [](const CellMark* a, const CellMark* b) {
    return a->row != b->row ? a->row < b->row : a->column < b->column;
  });
  // Moves only forward. A mark past its row's shown end is not reached there, and the skip at the
  // start of the next row passes it over.
  auto nextMark = sorted.begin();

  std::string out = "<pre class=\"screen\">";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<Cell>& row = rows[r];
    const int rowNumber = static_cast<int>(r) + 1;
    while (nextMark != sorted.end() && (*nextMark)->row < rowNumber) ++nextMark;
    const std::size_t end = ShownLength(row);
    std::size_t col = 0;
    while (col < end) {
      const CellMark* mark = nullptr;
      if (nextMark != sorted.end() && (*nextMark)->row == rowNumber &&
          (*nextMark)->column == static_cast<int>(col) + 1) {
        // Stepping on here lets the run after this cell stop at the following mark.
        mark = *nextMark++;
      }
      const Attr attr = row[col].attr;
      std::string classes = Classes(attr);
      if (mark != nullptr) {
        if (!mark->cssClass.empty()) classes += (classes.empty() ? "" : " ") + mark->cssClass;
        const bool link = !mark->href.empty();
        out += link ? "<a href=\"" + HtmlEscaped(mark->href) + "\"" : std::string("<span");
        if (!classes.empty()) out += " class=\"" + classes + "\"";
        if (!mark->title.empty()) out += " title=\"" + HtmlEscaped(mark->title) + "\"";
        out += ">";
        AppendCell(out, row[col].ch);
        out += link ? "</a>" : "</span>";
        ++col;
        continue;
      }
      // A run of one attribute, up to the next mark on this row.
      std::size_t runEnd = col + 1;
      // The 0-based cell where the run must stop. With the next mark in column 5 this is 4, so a
      // run from 0 covers cells 0 to 3 at most, and the marked cell is met at the top of a later
      // turn.
      const std::size_t markAt = nextMark != sorted.end() && (*nextMark)->row == rowNumber
                                     ? static_cast<std::size_t>((*nextMark)->column - 1)
                                     : end;
      while (runEnd < end && runEnd < markAt && row[runEnd].attr == attr) ++runEnd;
      if (!classes.empty()) out += "<span class=\"" + classes + "\">";
      for (std::size_t c = col; c < runEnd; ++c) AppendCell(out, row[c].ch);
      if (!classes.empty()) out += "</span>";
      col = runEnd;
    }
    out += '\n';
  }
  return out + "</pre>";
}

// Only the title is escaped here; the screen, beside and below go in as HTML, so any text in them
// must be escaped already.
std::string HtmlPage(const HtmlPageParts& parts) {
  std::string page =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Kestrel\">\n"
      "<title>" + HtmlEscaped(parts.title) + "</title>\n"
      "<style>\n" + Css() + "</style>\n"
      "</head>\n"
      "<body>\n"
      "<main class=\"bbs\">\n" + parts.screen + "\n";
  if (!parts.beside.empty()) page += "<aside>\n" + parts.beside + "</aside>\n";
  page += "</main>\n";
  page += parts.below;
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace kestrel
