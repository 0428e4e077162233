/*
 * Runs `dump` in process against menus written to the fixture's scratch drive and checks its
 * output, error text and status. The expected listing comes from calling MenuDumpLines on a
 * document filled with the same commands, so reading the file and printing it are tested against
 * the formatter. Two literal rows then pin the columns themselves.
 */
#include "support/AppFixture.h"
#include "cli/CliFixture.h"
#include "dumps/DumpListings.h"

namespace kestrel {
namespace {

using test::CliFixture;
using test::FixtureCommand;

class DumpCommandTest : public CliFixture {};

TEST_F(DumpCommandTest, WritesTheMenuDumpListingToStandardOutput) {
  MenuCommand auto1 = FixtureCommand(40, "WELCOME", 1, "", 0);
  MenuCommand read = FixtureCommand(23, "1", 'R', "", -1);
  // 0x81 sets the lowest and the highest bit, so the row below shows X in the first and last
  // place: X------X.
  read.flagsA = 0x81;
  Menu("MAIN.MNU", {auto1, read});
  const test::CliRun run = Run({"dump", "main"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  MenuDocument doc;
  ClearDocument(doc);
  doc.Command(1) = auto1;
  doc.Command(2) = read;
  doc.commandCount = 2;
  std::string expected;
  for (const std::string& line : MenuDumpLines(doc, "MAIN.MNU")) expected += line + "\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_NE(run.out.find("|  40  | WELCOME          |Auto |     0 | "), std::string::npos);
  EXPECT_NE(run.out.find("|  23  | 1                |  R  |    -1 | X------X "), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "\f\n");  // the listing's form feed, as printed
}

TEST_F(DumpCommandTest, NamesInThePcSetComeOutAsUtf8UnlessAskedForTheBytes) {
  Menu("MAIN.MNU", {FixtureCommand(1, "M\x82NU", 'M')});  // é in the data
  // Byte 0x82 of code page 437 becomes the two bytes C3 A9 in UTF-8.
  EXPECT_NE(Run({"dump", "main"}).out.find("| M\xC3\xA9NU "), std::string::npos);
  EXPECT_NE(Run({"dump", "main", "--cp437"}).out.find("| M\x82NU "), std::string::npos);
}

TEST_F(DumpCommandTest, AMenuThatIsNotThereCannotBeDumped) {
  const test::CliRun run = Run({"dump", "nosuch"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("kestrel dump: cannot open "), std::string::npos) << run.err;
  EXPECT_EQ(Run({"dump"}).status, 2);  // no menu named
}

}  // namespace
}  // namespace kestrel
