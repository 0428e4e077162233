#include "cli/Site.h"

#include <regex>

#include "cli/CliFixture.h"

namespace kestrel {
namespace {

using test::CliFixture;
using test::CliRun;
using test::FixtureCommand;

// The href and class of the link (or span) around the cell `letter` that
// follows `before` in a page.
std::string MarkAround(const std::string& page, const std::string& letter) {
  std::smatch match;
  const std::regex pattern("<(a|span) (href=\"[^\"]*\" )?class=\"[^\"]*(key|missing|back)\"[^>]*>" + letter + "</");
  return std::regex_search(page, match, pattern) ? match.str(0) : "";
}

class SiteTest : public CliFixture {
 protected:
  // TOP: Goto MAIN, Gosub MSG (level 10), Goto a menu that is not there.
  // MAIN: Gosub MSG, Goto TOP. MSG: Return.
  void SetUp() override {
    Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M', "  M  Main menu"),
                     FixtureCommand(2, "MSG", 'e', "  E  Messages", 10),
                     FixtureCommand(1, "GONE", 'X', "  X  Gone")});
    Menu("MAIN.MNU", {FixtureCommand(2, "MSG", 'M', "  [M] Messages"), FixtureCommand(1, "TOP", 'Q', "  ^Q^uit")});
    Menu("MSG.MNU", {FixtureCommand(23, "1", 'R', "  R  Read"), FixtureCommand(3, "", 'Q', "  Q  Quit")});
  }

  CliRun Site(const std::string& level, const std::string& out = "site") {
    return Run({"site", out, "--level", level});
  }
  std::string Page(const std::string& name, const std::string& out = "site") const {
    return dir.Read("KESTREL/" + out + "/" + name);
  }
};

TEST_F(SiteTest, APagePerMenuAndWayBackWithTheHotKeysAsLinks) {
  const CliRun run = Site("10");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Names("KESTREL/site"),
            (std::vector<std::string>{".kestrel-site", "index.html", "main.html", "msg_main.html", "msg_top.html"}));
  const std::string index = Page("index.html");
  EXPECT_NE(MarkAround(index, "M").find("href=\"main.html\""), std::string::npos) << index;
  EXPECT_NE(MarkAround(index, "E").find("href=\"msg_top.html\""), std::string::npos);  // the key 'e', the letter E
  const std::string gone = MarkAround(index, "X");
  EXPECT_NE(gone.find("class=\"missing\""), std::string::npos) << gone;
  EXPECT_NE(gone.find("title=\"X: Goto GONE.MNU is missing\""), std::string::npos) << gone;
  // Return leads back the way the Gosub came.
  EXPECT_NE(MarkAround(Page("msg_top.html"), "Q").find("href=\"index.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("msg_main.html"), "Q").find("href=\"main.html\""), std::string::npos);
  // "[M]" on its own; the Q of "^Q^uit" highlighted in its word.
  const std::string main = Page("main.html");
  EXPECT_NE(MarkAround(main, "M").find("href=\"msg_main.html\""), std::string::npos) << main;
  EXPECT_NE(MarkAround(main, "Q").find("href=\"index.html\""), std::string::npos) << main;
  EXPECT_NE(main.find("<a href=\"index.html#tree\">"), std::string::npos);
  for (const std::string& page : {index, main, Page("msg_top.html")}) {
    EXPECT_EQ(page.find("href=\"/"), std::string::npos);  // relative links only
    EXPECT_EQ(page.find("<script"), std::string::npos);
  }
}

TEST_F(SiteTest, ALowerLevelReachesLessAndItsKeysAreNoLinks) {
  ASSERT_EQ(Site("0").status, 0);
  // MAIN's Gosub needs no level: MSG is reached that way only.
  EXPECT_EQ(dir.Names("KESTREL/site"),
            (std::vector<std::string>{".kestrel-site", "index.html", "main.html", "msg_main.html"}));
  EXPECT_EQ(MarkAround(Page("index.html"), "E"), "");
  EXPECT_EQ(Page("index.html").find("E  Messages"), std::string::npos);  // its line is not shown either
}

TEST_F(SiteTest, KeysWhoseLetterIsNotInTheTextAndReturnsWithNoWayBackAreListedBesideTheScreen) {
  Menu("TOP.MNU", {FixtureCommand(1, "MSG", 'Z', "  Messages"), FixtureCommand(3, "", 'B', "  Back")});
  ASSERT_EQ(Site("0").status, 0);
  const std::string index = Page("index.html");
  EXPECT_NE(index.find("<aside>\n<h2>Keys</h2>\n<ul>\n<li><kbd>Z</kbd><a href=\"msg.html\">MSG</a></li>\n"
                       "<li><kbd>B</kbd>back: no Gosub led here, so the key does nothing</li>\n</ul>\n</aside>"),
            std::string::npos)
      << index;
  // MSG, reached by a Goto, has no way back either.
  EXPECT_NE(Page("msg.html").find("<kbd>Q</kbd>back: no Gosub led here"), std::string::npos);
}

TEST_F(SiteTest, AMenuThatGoesOnByItselfLinksToWhereItGoes) {
  Menu("TOP.MNU", {FixtureCommand(0, "", ' ', "Welcome"), FixtureCommand(1, "MAIN", 0x01)});
  ASSERT_EQ(Site("0").status, 0);
  EXPECT_NE(Page("index.html").find("<li>Goes on by itself: <a href=\"main.html\">MAIN</a></li>"), std::string::npos)
      << Page("index.html");
}

TEST_F(SiteTest, DeepCallsKeepTheirWayBackForEightAndThenSayBack) {
  // TOP gosubs M1, M1 gosubs M2, ... M9; each Mn returns with Q.
  Menu("TOP.MNU", {FixtureCommand(2, "M1", 'G', "  G  Go")});
  for (int n = 1; n <= 9; ++n) {
    std::vector<MenuCommand> commands{FixtureCommand(3, "", 'Q', "  Q  Quit")};
    if (n < 9) commands.push_back(FixtureCommand(2, "M" + std::to_string(n + 1), 'G', "  G  Go"));
    Menu("M" + std::to_string(n) + ".MNU", commands);
  }
  ASSERT_EQ(Site("0").status, 0);
  // M9 is called by nine menus in a row (TOP, M1 .. M8): the last eight are
  // kept, so its way back leads through pages of their own down to M1,
  // whose Return can only say "back".
  EXPECT_NE(MarkAround(Page("m9_m8.html"), "Q").find("href=\"m8_m7_2.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("m2_m1_2.html"), "Q").find("href=\"m1_back.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("m1_back.html"), "Q").find("class=\"back\""), std::string::npos);
  EXPECT_NE(Page("m1_back.html").find("<kbd>Q</kbd>back (to the menu that called this one)"), std::string::npos);
  // The first way through keeps all of it.
  EXPECT_NE(MarkAround(Page("m1_top.html"), "Q").find("href=\"index.html\""), std::string::npos);
}

TEST_F(SiteTest, AWayBackIsKeptOnlyWhereAReturnCanBeMetAndForFourCallersAMenu) {
  // A, called from TOP and from B, meets no Return (nor does C, its Goto):
  // one page each. X, called from five menus, returns: four ways back of
  // its own, then one page whose Return says "back".
  Menu("TOP.MNU", {FixtureCommand(2, "A", 'A', "  A"), FixtureCommand(1, "B", 'B', "  B"),
                   FixtureCommand(1, "P1", '1', "  1"), FixtureCommand(1, "P2", '2', "  2"),
                   FixtureCommand(1, "P3", '3', "  3"), FixtureCommand(1, "P4", '4', "  4"),
                   FixtureCommand(1, "P5", '5', "  5")});
  Menu("B.MNU", {FixtureCommand(2, "A", 'A', "  A")});
  Menu("A.MNU", {FixtureCommand(1, "C", 'C', "  C")});
  Menu("C.MNU", {});
  for (int n = 1; n <= 5; ++n) Menu("P" + std::to_string(n) + ".MNU", {FixtureCommand(2, "X", 'X', "  X")});
  Menu("X.MNU", {FixtureCommand(3, "", 'Q', "  Q")});
  ASSERT_EQ(Site("0").status, 0);
  EXPECT_EQ(dir.Names("KESTREL/site"),
            (std::vector<std::string>{".kestrel-site", "a.html", "b.html", "c.html", "index.html", "p1.html", "p2.html",
                                      "p3.html", "p4.html", "p5.html", "x_back.html", "x_p1.html", "x_p2.html",
                                      "x_p3.html", "x_p4.html"}));
  EXPECT_NE(MarkAround(Page("b.html"), "A").find("href=\"a.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("x_p4.html"), "Q").find("href=\"p4.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("p5.html"), "X").find("href=\"x_back.html\""), std::string::npos);
  EXPECT_NE(MarkAround(Page("x_back.html"), "Q").find("class=\"back\""), std::string::npos);
}

TEST_F(SiteTest, ASecondRunReplacesOnlyItsOwnFilesAndSaysSo) {
  ASSERT_EQ(Site("10").status, 0);
  dir.File("KESTREL/site/notes.txt", "the sysop's");
  // MAIN leaves the tree: its pages go, the sysop's file stays.
  Menu("TOP.MNU", {FixtureCommand(2, "MSG", 'E', "  E  Messages")});
  const CliRun again = Site("10");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            "kestrel site: wrote 2 pages in site for callers of level 10; open site/index.html\n"
            "kestrel site: replaced 2 of the files an earlier run wrote (index.html, msg_top.html)\n"
            "kestrel site: removed main.html, msg_main.html, which the tree no longer has\n");
  EXPECT_EQ(dir.Names("KESTREL/site"),
            (std::vector<std::string>{".kestrel-site", "index.html", "msg_top.html", "notes.txt"}));
  EXPECT_EQ(dir.Read("KESTREL/site/notes.txt"), "the sysop's");
  EXPECT_EQ(ReadSiteManifest(dir.Read("KESTREL/site/.kestrel-site")),
            (std::vector<std::string>{"index.html", "msg_top.html"}));
}

TEST_F(SiteTest, AFileItDidNotWriteIsNeverReplaced) {
  dir.File("KESTREL/web/index.html", "<p>my own page</p>");
  const CliRun run = Site("10", "web");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrel site: web holds index.html, which kestrel site did not write (.kestrel-site does not "
                     "list it); nothing was written: move it away or choose another directory\n");
  EXPECT_EQ(dir.Names("KESTREL/web"), (std::vector<std::string>{"index.html"}));
  EXPECT_EQ(dir.Read("KESTREL/web/index.html"), "<p>my own page</p>");
}

TEST_F(SiteTest, WithoutAStartUpMenuThereIsNoSite) {
  ::unlink(dir.Path("QBBS/MENUS/TOP.MNU").c_str());
  const CliRun run = Site("10");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kestrel site: there is no start-up menu TOP.MNU in the menu directory\n");
  EXPECT_FALSE(dir.Has("KESTREL/site"));
}

// The index's picture of the tree: dot's drawing, its nodes linking to the
// pages, when dot is on PATH; a nested list of links without it.
TEST_F(SiteTest, TheIndexShowsTheTree) {
  auto runWith = [&](std::optional<std::string> path) {
    std::ostringstream out, err;
    const int status = RunSubcommand({"site", "site", "--level", "10", "--drive", "C=" + dir.Path()},
                                     SubcommandStart{StartDirectory(), [path](const std::string& name) {
                                                       return name == "PATH" ? path : std::nullopt;
                                                     }},
                                     Streams{out, err});
    EXPECT_EQ(status, 0) << err.str();
    return Page("index.html");
  };
  const std::string list = runWith(std::nullopt);
  EXPECT_NE(list.find("<section id=\"tree\">\n<h2>The menu tree</h2>\n<ul class=\"tree\">\n<li><a href=\"index.html\">TOP</a>\n"
                      "<ul>\n<li><kbd>M</kbd> <a href=\"main.html\">MAIN</a>\n"
                      "<ul>\n<li><kbd>M</kbd> <a href=\"msg_top.html\">MSG</a></li>\n"
                      "<li><kbd>Q</kbd> <a href=\"index.html\">TOP</a> (above)</li>\n</ul>\n</li>\n"
                      "<li><kbd>E</kbd> <a href=\"msg_top.html\">MSG</a> (above)</li>\n"
                      "<li><kbd>X</kbd> <span class=\"missing-target\">GONE.MNU is missing</span></li>\n</ul>\n</li>\n</ul>\n"),
            std::string::npos)
      << list;
  if (!std::filesystem::exists("/usr/bin/dot")) GTEST_SKIP() << "no dot in /usr/bin";
  const std::string drawn = runWith("/nowhere:/usr/bin");
  EXPECT_NE(drawn.find("<svg"), std::string::npos);
  EXPECT_EQ(drawn.find("<?xml"), std::string::npos);
  EXPECT_NE(drawn.find("xlink:href=\"main.html\""), std::string::npos);
}

TEST_F(SiteTest, ATreeTooLargeToDrawIsListed) {
  Menu("TOP.MNU", {FixtureCommand(1, "M1", 'N', "  N  Next")});
  for (int n = 1; n <= 200; ++n) Menu("M" + std::to_string(n) + ".MNU", {FixtureCommand(1, "M" + std::to_string(n + 1), 'N', "  N")});
  std::ostringstream out, err;
  ASSERT_EQ(RunSubcommand({"site", "site", "--drive", "C=" + dir.Path()},
                          SubcommandStart{StartDirectory(), [](const std::string& name) {
                                            return name == "PATH" ? std::optional<std::string>("/usr/bin")
                                                                  : std::nullopt;
                                          }},
                          Streams{out, err}),
            0);
  EXPECT_EQ(err.str(), "kestrel site: the tree of 201 menus is shown as a list (it is drawn for 200 menus at most)\n");
  EXPECT_EQ(Page("index.html").find("<svg"), std::string::npos);
  EXPECT_NE(Page("index.html").find("<ul class=\"tree\">"), std::string::npos);
}

TEST(FindKeyCell, TakesTheLetterThatStandsApartOrIsHighlighted) {
  auto row = [](const std::string& text, const std::string& attrs) {
    std::vector<Cell> cells(80, kBlankCell);
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[i] = Cell{static_cast<std::uint8_t>(text[i]), static_cast<Attr>(attrs[i] == 'h' ? 0x0E : 0x07)};
    return cells;
  };
  const struct {
    std::vector<std::string> text, attrs;
    std::uint8_t key;
    std::optional<std::pair<int, int>> cell;
  } cases[] = {
      {{"Main menu", "[M] more"}, {".........", "........"}, 'M', std::pair{2, 2}},  // "Main" is a word
      {{"Main M"}, {"hhhhhh"}, 'M', std::pair{1, 6}},                                 // alone beats first
      {{"Quit"}, {"h..."}, 'Q', std::pair{1, 1}},                                     // highlighted in a word
      {{"  m  mail", "  M"}, {".........", "..h"}, 'M', std::pair{1, 3}},             // either case, alone
      {{"Quit"}, {"...."}, 'Q', std::nullopt},                                        // only inside a word
      {{"abc"}, {"..."}, 'Z', std::nullopt},
  };
  for (const auto& c : cases) {
    CellRows rows;
    for (std::size_t r = 0; r < c.text.size(); ++r) rows.push_back(row(c.text[r], c.attrs[r]));
    EXPECT_EQ(FindKeyCell(rows, c.key), c.cell) << c.text[0];
  }
  CellRows rows{row("M and M", ".......")};
  EXPECT_EQ(FindKeyCell(rows, 'M', {{1, 1}}), (std::pair{1, 7}));  // a cell another key took is passed over
}

TEST(SiteManifest, ReadsBackOnlyPlainPageNames) {
  const std::string bytes = SiteManifest({"index.html", "msg_top.html"}) +
                            "../outside.html\n/etc/passwd.html\nsub/page.html\n.hidden.html\nnotes.txt\nmain.html\r\n";
  EXPECT_EQ(ReadSiteManifest(bytes), (std::vector<std::string>{"index.html", "msg_top.html", "main.html"}));
}

}  // namespace
}  // namespace kestrel
