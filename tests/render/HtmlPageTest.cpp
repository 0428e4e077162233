/*
 * Pins the HTML that HtmlScreen and HtmlPage produce. Row builds rows of coloured cells,
 * HtmlScreen turns them into a pre block with class names, and HtmlPage wraps such a block in a
 * document whose style rules give those classes their colours. The screen tests compare the whole
 * string, so class order and spacing count; the page test looks for separate pieces.
 */
#include "render/HtmlPage.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// A row of blank cells with the runs of text written from column 1, each in its attribute.
std::vector<Cell> Row(std::initializer_list<std::pair<std::string, Attr>> runs) {
  // The runs together must fit in kColumns cells, since col is not checked against the row's end.
  // Cells past the last run stay blank.
  std::vector<Cell> row(TextScreen::kColumns, kBlankCell);
  std::size_t col = 0;
  for (const auto& [text, attr] : runs)
    for (char c : text) row[col++] = Cell{static_cast<std::uint8_t>(c), attr};
  return row;
}

// Attribute 0x1E gives f14 b1 (low four bits 14, next three 1), and the top bit of 0x8F gives bl.
// Cells in 0x07 get no span, and such blanks at a row's end are left out, so an empty row is a
// bare newline.
TEST(HtmlScreen, RunsOfOneAttributeAreSpansOfItsClassesAndTheGlyphsAreUnicode) {
  const CellRows rows = {
      Row({{"\xC9\xCD", 0x1E}, {"<&>", 0x07}, {"x", 0x8F}, {" ", 0x40}}),  // ╔═ yellow on blue; a red blank shows
      Row({}),
      Row({{"\x01 A", 0x07}}),
  };
  EXPECT_EQ(HtmlScreen(rows),
            "<pre class=\"screen\">"
            "<span class=\"f14 b1\">╔═</span>&lt;&amp;&gt;<span class=\"f15 bl\">x</span><span class=\"f0 b4\"> </span>\n"
            "\n"
            "☺ A\n"
            "</pre>");
}

TEST(HtmlScreen, AMarkedCellIsALinkOrASpanOfItsOwnThatSplitsItsRun) {
  const CellRows rows = {Row({{"aMb", 0x1E}}), Row({{"[Q]", 0x0A}})};
  // A mark holds row, then column, both from 1, and the list need not be in screen order. An empty
  // link makes a span instead of an anchor.
  const std::vector<CellMark> marks = {
      {2, 2, "", "missing", "Q: \"GONE\" is missing"},
      {1, 2, "main_top.html", "key", "M: MAIN"},
  };
  EXPECT_EQ(HtmlScreen(rows, marks),
            "<pre class=\"screen\">"
            "<span class=\"f14 b1\">a</span>"
            "<a href=\"main_top.html\" class=\"f14 b1 key\" title=\"M: MAIN\">M</a>"
            "<span class=\"f14 b1\">b</span>\n"
            "<span class=\"f10\">[</span>"
            "<span class=\"f10 missing\" title=\"Q: &quot;GONE&quot; is missing\">Q</span>"
            "<span class=\"f10\">]</span>\n"
            "</pre>");
}

TEST(HtmlPage, IsOneDocumentWithItsStyleTheSixteenColoursAndBlinkThatRespectsLessMotion) {
  HtmlPageParts parts;
  parts.title = "TOP & <friends>";
  parts.screen = HtmlScreen({Row({{"x", 0x07}})});
  parts.beside = "<p>keys</p>\n";
  const std::string page = HtmlPage(parts);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n")) << page;
  EXPECT_NE(page.find("<title>TOP &amp; &lt;friends&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* rule : {".f1{color:#0000aa}", ".f6{color:#aa5500}", ".f14{color:#ffff55}", ".f15{color:#ffffff}",
                           ".b1{background:#0000aa}", ".b7{background:#aaaaaa}",
                           "@media (prefers-reduced-motion:reduce){.bl{animation:none}}",
                           "@keyframes blink{50%{color:transparent}}", "line-height:normal", "width:80ch"})
    EXPECT_NE(page.find(rule), std::string::npos) << rule;
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);  // nothing loaded from elsewhere
  EXPECT_NE(page.find("<aside>\n<p>keys</p>\n</aside>"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
