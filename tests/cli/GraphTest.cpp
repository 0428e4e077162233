/*
 * Checks the exact text that `graph` writes: a Graphviz digraph whose nodes are menus and whose
 * edges are the commands leading from one to another. The fixture lays out a small web of menus,
 * and the expected output is put together from string pieces in output order. Both tests share the
 * pieces that both graphs draw, so a change to the drawing of those nodes or edges shows in each.
 */
#include "cli/Graph.h"

#include <gtest/gtest.h>

#include "cli/CliFixture.h"

namespace kestrel::test {
namespace {

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kClearGoto = 4;

// TOP leads to MAIN, to FILES (a gosub run by itself) and to a missing
// MIAN; MAIN leads back and, from level 100, to SYSOP; a path climbing
// above the drive's root stops there, at C:\OUTSIDE.MNU; ORPHAN is linked
// from nowhere.
class Graph : public CliFixture {
 protected:
  Graph() {
    // Hot key 0x01 is labelled "auto" and a blank one "no key". From C:\QBBS\MENUS two of the four
    // .. steps reach the root and the other two have no effect, hence the node name ../../OUTSIDE.
    Menu("TOP.MNU", {FixtureCommand(kGoto, "MAIN", 'M'), FixtureCommand(kGosub, "files", 0x01, "", 10),
                     FixtureCommand(kGoto, "MIAN", 'X'), FixtureCommand(kClearGoto, "..\\..\\..\\..\\OUTSIDE", ' ')});
    Menu("MAIN.MNU", {FixtureCommand(kGoto, "TOP", 'Q'), FixtureCommand(kGoto, "SYSOP", 'S', "", 100)});
    Menu("FILES.MNU", {FixtureCommand(kReturn, "", 'Q')});
    Menu("SYSOP.MNU", {FixtureCommand(kReturn, "", 'Q'), FixtureCommand(kReturn, "", 'R')});
    // A quote as hot key must come out escaped, or it would end the label's string early.
    Menu("ORPHAN.MNU", {FixtureCommand(kGoto, "MAIN", '"')});
    dir.File("OUTSIDE.MNU", FixtureMenu({}));
  }
};

const std::string kHead =
    "  graph [rankdir=LR, fontname=\"Helvetica\"];\n"
    "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n"
    "  edge [fontname=\"Helvetica\", fontsize=10];\n";
// Lines both graphs draw.
const std::string kTop = "  \"TOP\" [label=\"TOP\\n4 commands\\nstart\", style=\"rounded,bold\", peripheries=2];\n";
const std::string kFilesMain =
    "  \"FILES\" [label=\"FILES\\n1 command\"];\n"
    "  \"MAIN\" [label=\"MAIN\\n2 commands\"];\n";
const std::string kOutsideMissing =
    "  \"../../OUTSIDE\" [label=\"../../OUTSIDE\\n0 commands\"];\n"
    "  \"missing:MIAN\" [label=\"MIAN\\nmissing\", color=red, fontcolor=red, style=\"rounded,dashed\"];\n";
// A label is the hot key with the command's security in parentheses; TOP's edges keep the order of
// its commands.
const std::string kTopEdges =
    "  \"TOP\" -> \"MAIN\" [label=\"M (0)\"];\n"
    "  \"TOP\" -> \"FILES\" [label=\"auto (10)\", style=dashed];\n"
    "  \"TOP\" -> \"missing:MIAN\" [label=\"X (0)\", color=red, fontcolor=red];\n"
    "  \"TOP\" -> \"../../OUTSIDE\" [label=\"no key (0)\"];\n"
    "  \"MAIN\" -> \"TOP\" [label=\"Q (0)\"];\n";

TEST_F(Graph, EveryMenuAndLinkInNameOrder) {
  const CliRun run = Run({"graph"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "digraph menus {\n  // kestrel graph: the menus and their links\n" + kHead + kTop + kFilesMain +
                         "  \"ORPHAN\" [label=\"ORPHAN\\n1 command\", color=gray60, fontcolor=gray60];\n"
                         "  \"SYSOP\" [label=\"SYSOP\\n2 commands\"];\n" +
                         kOutsideMissing + kTopEdges +
                         "  \"MAIN\" -> \"SYSOP\" [label=\"S (100)\"];\n"
                         "  \"ORPHAN\" -> \"MAIN\" [label=\"\\\" (0)\", color=gray60, fontcolor=gray60];\n"
                         "}\n");
}

// The gosub at security 10 stays, as level 10 is enough for it. SYSOP needs 100 and drops out with
// its edge, and ORPHAN goes because no link leads to it.
TEST_F(Graph, ALevelShowsOnlyWhatItsCallerReaches) {
  const CliRun run = Run({"graph", "--level", "10"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "digraph menus {\n  // kestrel graph --level 10: the menus and their links\n" + kHead + kTop +
                         kFilesMain + kOutsideMissing + kTopEdges + "}\n");
  EXPECT_EQ(Run({"graph", "--level", "ten"}).status, kExitCannotRun);
}

}  // namespace
}  // namespace kestrel::test
