/*
 * Runs the render command on menu files encoded into the fixture's directory, and compares its
 * exit status, output and error text for the ANSI, CP437, HTML and PNG forms. The fixture's
 * MAIN.MNU serves most tests; others write a menu of their own first. The last test skips the
 * command and hands a filled TextScreen straight to ScreenAsAnsi.
 */
#include <sys/stat.h>

#include "cli/CliFixture.h"
#include "screen/TextScreen.h"
#include "support/PngPixels.h"

namespace kestrel {
namespace {

using test::CliFixture;
using test::FixtureCommand;

class RenderCommandTest : public CliFixture {
 protected:
  // MAIN.MNU: a highlighted line, a line for level 100 and up, a joined
  // line, the prompt in yellow on blue.
  void SetUp() override {
    MenuDocument doc;
    ClearDocument(doc);
    doc.header.promptText = "Pick: ";
    // Colours are PC numbers, which order red and blue differently from ANSI: foreground 14 (8 +
    // 6) comes out as 1;33, background 1 as 44, and the highlight's 12 (8 + 4) as 1;31.
    doc.header.promptForeground = 14, doc.header.promptBackground = 1;
    doc.header.highlightForeground = 12, doc.header.highlightBackground = 0;
    const struct {
      const char* text;
      std::int16_t security;
      ColorPair color;
    } lines[] = {{"^M^ain", 0, {7, 0}}, {"Sysop", 100, {15, 0}}, {"ab;", 0, {2, 0}}, {"c", 0, {2, 0}}};
    for (int j = 1; j <= 4; ++j) {
      // Commands and text lines count from 1, the array from 0. The hot keys run from B to E.
      doc.Command(j) = FixtureCommand(7, "X", static_cast<std::uint8_t>('A' + j), "", lines[j - 1].security);
      doc.text.Line(j).text = lines[j - 1].text;
      doc.text.Line(j).color = lines[j - 1].color;
    }
    doc.commandCount = 4;
    JoinDisplayText(doc);
    dir.File("QBBS/MENUS/MAIN.MNU", EncodeMenu(doc));
  }
};

TEST_F(RenderCommandTest, WritesTheScreenACallerOfTheLevelSeesInAnsiColours) {
  const test::CliRun low = Run({"render", "main"});
  EXPECT_EQ(low.status, 0) << low.err;
  // A row opens with its own colour sequence, and a reset precedes the line end only if the last
  // cell is not grey on black: "main" has none, "abc" has one.
  EXPECT_EQ(low.out,
            "\x1b[0;1;31;40mM\x1b[0;37;40main\n"  // the highlight, then the line's grey
            "\x1b[0;32;40mabc\x1b[0m\n"            // "ab;" joined to "c"; Sysop is not shown at level 0
            "\n"
            "\x1b[0;1;33;44mPick: \x1b[0m\n");
  // Level 100 equals the line's security, so this also pins the limit as inclusive.
  const test::CliRun high = Run({"render", "main", "--level", "100"});
  EXPECT_NE(high.out.find("\x1b[0;1;37;40mSysop\x1b[0m\n"), std::string::npos) << high.out;
}

TEST_F(RenderCommandTest, ThePcBytesWithCrLfForAnAnsFile) {
  const test::CliRun run = Run({"render", "main", "--cp437"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("\x1b[0;1;31;40mM\x1b[0;37;40main\r\n\x1b[0;32;40mabc\x1b[0m\r\n")) << run.out;
}

TEST_F(RenderCommandTest, AMenuLongerThanTheScreenIsWrittenWhole) {
  // 40 lines scroll the screen; what scrolled off the top comes first.
  MenuDocument doc;
  ClearDocument(doc);
  for (int j = 1; j <= 40; ++j) {
    doc.Command(j) = FixtureCommand(7, "X", 'A', "", 0);
    doc.text.Line(j).text = "line " + std::to_string(j);
  }
  doc.commandCount = 40;
  JoinDisplayText(doc);
  dir.File("QBBS/MENUS/LONG.MNU", EncodeMenu(doc));
  const test::CliRun run = Run({"render", "long"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  for (int j = 1; j <= 40; ++j) expected += "\x1b[0;37;40mline " + std::to_string(j) + "\n";
  expected += "\n\x1b[0;37;40mCommand :\n";  // the prompt of a new menu, its last blank trimmed
  EXPECT_EQ(run.out, expected);
}

TEST_F(RenderCommandTest, ADisplayFileThatIsThereButIsNoFileIsNamedOnStandardError) {
  Menu("TOP.MNU", {FixtureCommand(5, "TOPSCR", 0x01), FixtureCommand(5, "MISSING", 0x01)});
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so a
  // render that opened it unchecked would hang the test.
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/TEXT/TOPSCR.ANS").c_str(), 0600), 0);  // nothing may wait on it
  const test::CliRun run = Run({"render", "top"});
  // An unreadable display file is reported but does not fail the render.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\x1b[0;37;40mCommand :\n");
  // A file that is not there shows nothing, as on the BBS, and is not named.
  EXPECT_EQ(run.err, "kestrel render: cannot read C:\\QBBS\\TEXT\\TOPSCR.ANS: it is a FIFO (named pipe), not a "
                     "regular file\n");
}

TEST_F(RenderCommandTest, RefusesALevelOutOfRangeAndAMissingMenu) {
  // 32001 would still fit the 16-bit security field, so it is refused by a range check, not by
  // overflow.
  EXPECT_EQ(Run({"render", "main", "--level", "32001"}).status, 2);
  EXPECT_EQ(Run({"render", "nosuch"}).status, 2);
}

TEST_F(RenderCommandTest, AWebPageOfTheSameCellsToAFile) {
  const test::CliRun run = Run({"render", "main", "--format", "html", "-o", "main.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string page = dir.Read("KESTREL/main.html");  // from the directory it ran in
  EXPECT_NE(page.find("<title>MAIN.MNU as a caller of level 0 sees it</title>"), std::string::npos);
  // Grey on black is the page's default and gets no span, hence the bare "ain"; f and b carry the
  // PC colour numbers, and a black background adds no class.
  EXPECT_NE(page.find("<pre class=\"screen\"><span class=\"f12\">M</span>ain\n"
                      "<span class=\"f2\">abc</span>\n\n<span class=\"f14 b1\">Pick: </span>\n"),
            std::string::npos)
      << page;
}

TEST_F(RenderCommandTest, APictureOfTheScreen) {
  const test::CliRun run = Run({"render", "main", "--format", "png"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto picture = test::ReadPng(run.out);
  ASSERT_TRUE(picture);
  // 80 columns of 9 pixels by 25 rows of 16. Row 4 therefore spans y 48 to 64.
  EXPECT_EQ(picture->width, 720);
  EXPECT_EQ(picture->height, 400);
  // The prompt on row 4: its background blue under "Pick: ", black after it.
  EXPECT_GT(picture->Count(0, 48, 9, 64, kPcPalette[1]), 0);
  // "Pick: " fills six cells, so the seventh starts at x = 54 and all of its 144 pixels must be
  // black.
  EXPECT_EQ(picture->Count(6 * 9, 48, 7 * 9, 64, kPcPalette[0]), 9 * 16);
  EXPECT_EQ(Run({"render", "main", "--format", "png", "--font-width", "8", "-o", "main.png"}).status, 0);
  auto narrow = test::ReadPng(dir.Read("KESTREL/main.png"));
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->width, 640);
}

TEST_F(RenderCommandTest, RefusesOptionsOfAnotherFormat) {
  const test::CliRun cp437 = Run({"render", "main", "--format", "html", "--cp437"});
  EXPECT_EQ(cp437.status, 2);
  EXPECT_EQ(cp437.err, "kestrel render: --cp437 is for --format ansi\n");
  EXPECT_EQ(Run({"render", "main", "--format", "gif"}).status, 2);
  // Here the option suits the format and it is the value that is refused; 8 is accepted in the
  // test above.
  EXPECT_EQ(Run({"render", "main", "--format", "png", "--font-width", "10"}).status, 2);
}

TEST(ScreenAsAnsi, RowsEndAtTheirLastCellAndGlyphsAreUtf8) {
  TextScreen screen;
  screen.SetTextAttr(0x07);
  screen.ClearWindow();
  // 0x1E is background 1 with foreground 14; in 0x8F the top bit is blink, which adds the 5 to the
  // sequence.
  screen.Write(1, 1, "\xC9\xCD", 0x1E);  // ╔═ in yellow on blue
  screen.Write(3, 3, "x", 0x8F);         // blinking white
  // The untouched second row is a bare line end, the two blanks before the x are kept in grey, and
  // nothing is written for the rows below it.
  EXPECT_EQ(ScreenAsAnsi(screen, false),
            "\x1b[0;1;33;44m\xE2\x95\x94\xE2\x95\x90\x1b[0m\n\n\x1b[0;37;40m  \x1b[0;1;5;37;40mx\x1b[0m\n");
  EXPECT_TRUE(ScreenAsAnsi(screen, true).starts_with("\x1b[0;1;33;44m\xC9\xCD\x1b[0m\r\n"));
}

}  // namespace
}  // namespace kestrel
