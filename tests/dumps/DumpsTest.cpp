/*
 * Runs the dump commands on a session that prints to a file or a shell command in a temporary
 * directory. The expected bytes are built with the dumps' own line functions, so the tests are
 * mainly about which listings are printed, where, and with which line ends. A failure shows as a
 * message that waits for a key, and that of a command left running is told at the next print.
 */
#include "dumps/Dumps.h"

#include <chrono>
#include <csignal>

#include "app/App.h"
#include "app/MainMenu.h"
#include "dumps/DumpListings.h"
#include "support/SessionFixture.h"
#include "support/TellingCommand.h"

namespace kestrel {
namespace {

using test::FixtureCommand;

class DumpsTest : public test::SessionFixture {
 protected:
  std::string text = dir.Dir("TEXT");
  DumpsTest() {
    session.bbs.textDirectory = text;
    session.printerDestination = dir.Path("listing.txt");
  }
  // The end follows the last line too: "a" and "b" with "\n" give "a\nb\n".
  static std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
  }
};

TEST_F(DumpsTest, AFileGetsTheListingsWithLinuxLineEnds) {
  Commands(2);
  Doc().text.Line(1).text = "[A] ^One^;";
  Doc().text.Line(2).text = " and two";
  DispatchTable().at(code::kMenuDump)(session);
  DispatchTable().at(code::kInnerTextDump)(session);
  EXPECT_EQ(dir.Read("listing.txt"),
            Joined(MenuDumpLines(Doc(), "MAIN.MNU"), "\n") + Joined(InnerTextDumpLines(Doc(), "MAIN.MNU"), "\n"));
  // Spelled out, because the comparison above would not notice a mistake in the line functions.
  // The '^' marks are dropped, and the ';' joins the second line to the first.
  EXPECT_NE(dir.Read("listing.txt").find("\n[A] One and two\n"), std::string::npos);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(windows.Depth(), 0u);

  // A menu without commands prints nothing.
  Commands(0);
  session.printerDestination = dir.Path("empty.txt");
  PrintMenuDump(session);
  EXPECT_FALSE(dir.Has("empty.txt"));
}

TEST_F(DumpsTest, APrintingCommandGetsPcLineEnds) {
  Commands(1);
  session.printerDestination = "|cat > '" + dir.Path("piped.txt") + "'";
  PrintMenuDump(session);
  EXPECT_EQ(dir.Read("piped.txt"), Joined(MenuDumpLines(Doc(), "MAIN.MNU"), "\r\n"));
}

TEST_F(DumpsTest, TheRelatedFilesOfEveryType40CommandUpToTheLast) {
  Commands(4);
  Doc().Command(1) = FixtureCommand(40, "MAINSCR", 'A');
  Doc().Command(2) = FixtureCommand(40, "MISSING", 'B');
  Doc().Command(3) = FixtureCommand(1, "NEWS", 'C');  // not a display: left out
  Doc().Command(4) = FixtureCommand(40, "NEWS", 'D');
  dir.File("TEXT/MAINSCR.ASC", "\xC9\xCD\xBB Main\r\nsecond line\r\n\x1A");
  dir.File("TEXT/news.asc", std::string(300, 'n') + "\r\n");
  dir.File("TEXT/NEWS.MNU", "not printed");
  dir.Dir("TEXT/MISSING.ASC");  // a directory, not a file: left out too
  PrintRelatedTextDump(session);
  // The expected text shows the rules for reading: Ctrl-Z ends the file and is not printed, a line
  // of 300 characters is cut to 255, and NEWS finds news.asc in spite of its case.
  EXPECT_EQ(dir.Read("listing.txt"),
            Joined(RelatedTextDumpLines("MAINSCR", {"\xC9\xCD\xBB Main", "second line"}), "\n") +
                Joined(RelatedTextDumpLines("NEWS", {std::string(255, 'n')}), "\n"));
  EXPECT_EQ(dos.CurrentDirectory(), text);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(DumpsTest, AFailingPrinterIsToldAndTheDocumentStays) {
  Commands(2);
  // Starts as unsaved, so that a print which wrongly marked the menu as saved would show.
  Doc().saved = false;
  const MenuDocument before = Doc();
  const struct {
    std::string destination;
    std::string said;
  } cases[] = {
      {dir.Path("nowhere/listing.txt"), "cannot print to " + dir.Path("nowhere/listing.txt")},
      {"|echo 'out of paper' >&2; exit 1", "out of paper"},
      {"", "no printer destination is set"},
  };
  for (const auto& c : cases) {
    // Forgets the screens of the case before, so that its message cannot satisfy this one.
    waits.clear();
    session.printerDestination = c.destination;
    Type("<Pause>x");
    PrintMenuDump(session);
    EXPECT_TRUE(ShownAtWait(c.said)) << c.destination;
    EXPECT_EQ(windows.Depth(), 0u);
  }
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(Doc().commandCount, before.commandCount);
  EXPECT_EQ(Doc().Command(1).data, before.Command(1).data);
}

TEST_F(DumpsTest, APrintingCommandThatGoesOnIsLeftRunningAndItsFailureToldAtTheNextPrint) {
  Commands(1);
  test::TellingCommand hanging(dir);
  session.printerDestination = hanging.Destination();
  const auto start = std::chrono::steady_clock::now();
  PrintMenuDump(session);  // back at once, and nothing to tell (no key is read)
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(session.printJobs.Running(), 1u);

  // Ended between two prints, so the next one is the first chance to tell of it. The message names
  // the old destination, though the session already prints to another.
  hanging.End(SIGKILL);
  session.printerDestination = dir.Path("listing.txt");
  Type("<Pause>x");
  PrintMenuDump(session);
  EXPECT_EQ(MessageAtWait(), "cannot print to " + hanging.Destination() +
                                 ": the command was ended by signal 9 Press any key");
  EXPECT_EQ(dir.Read("listing.txt"), Joined(MenuDumpLines(Doc(), "MAIN.MNU"), "\n"));  // printed all the same
  EXPECT_EQ(session.printJobs.Running(), 0u);
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
