/*
 * Printing is tested against real files, a FIFO and real shell commands. PrinterDestination
 * chooses where output goes, PrinterLineEnd chooses the line ending that suits it, and Printer
 * sends the lines, either appending to a path or piping into the command after a leading '|'.
 * Failures come back as a Result whose message starts with the destination, and the process's
 * SIGPIPE state has to be unchanged after a print.
 */
#include "dos/Printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>

#include <map>

#include "support/FakeEnvironment.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

using test::TempDir;

using test::FakeEnvironment;

// SIGPIPE is neither blocked nor waiting once a print is over.
void ExpectSigpipeUntouched() {
  // Passing a null set only reads the mask. The pending set matters too: a SIGPIPE raised while
  // blocked and left waiting would be delivered as soon as something unblocked it.
  sigset_t mask, pending;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  sigpending(&pending);
  EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(Printer, TakesTheOptionThenTheEnvironmentThenLp) {
  // An empty option or an empty variable counts as not given, so the choice falls through to the
  // next source.
  const auto environment = FakeEnvironment({{"KESTREL_PRINTER", "/dev/usb/lp0"}});
  EXPECT_EQ(PrinterDestination("|lpr -P office", environment), "|lpr -P office");
  EXPECT_EQ(PrinterDestination("", environment), "/dev/usb/lp0");
  EXPECT_EQ(PrinterDestination(std::nullopt, environment), "/dev/usb/lp0");
  EXPECT_EQ(PrinterDestination(std::nullopt, FakeEnvironment({{"KESTREL_PRINTER", ""}})), "|lp");
  EXPECT_EQ(PrinterDestination(std::nullopt, FakeEnvironment({})), "|lp");
}

TEST(Printer, LineEndsByDestination) {
  TempDir tree;
  tree.File("listing.txt", "earlier\n");
  const struct {
    std::string destination;
    LineEnd lineEnd;
  } cases[] = {
      {"|lp", LineEnd::CrLf},
      {"|cat > " + tree.Path("x"), LineEnd::CrLf},
      {"/dev/null", LineEnd::CrLf},  // a device
      {tree.Path("listing.txt"), LineEnd::Lf},
      {tree.Path("new.txt"), LineEnd::Lf},
      {tree.Path(), LineEnd::Lf},  // fails later, as a file would
  };
  for (const auto& c : cases) EXPECT_EQ(PrinterLineEnd(c.destination), c.lineEnd) << c.destination;
}

TEST(Printer, AppendsToAFile) {
  TempDir tree;
  const std::string file = tree.Path("listing.txt");
  ASSERT_TRUE(Printer(file).Print({"MAIN MENU", "1 Files"}));
  // The second print uses CR LF on the same file, which shows that the ending belongs to each
  // Printer and that the earlier text is kept.
  ASSERT_TRUE(Printer(file, LineEnd::CrLf).Print({"TOP"}));
  EXPECT_EQ(tree.Read("listing.txt"), "MAIN MENU\n1 Files\nTOP\r\n");
}

TEST(Printer, PipesIntoACommand) {
  TempDir tree;
  const std::string out = tree.Path("piped.txt");
  // Without an explicit LineEnd the command receives bare LF, although PrinterLineEnd answers CrLf
  // for commands, so a caller who wants that ending has to pass it in. The empty line and the byte
  // above 0x7F must arrive unchanged.
  ASSERT_TRUE(Printer("|cat > '" + out + "'").Print({"one", "", "\xB0 three"}));
  EXPECT_EQ(tree.Read("piped.txt"), "one\n\n\xB0 three\n");

  // A big listing through a command that also talks on its error output
  // must not stall on either pipe.
  std::vector<std::string> lines(5000, std::string(60, 'x'));
  // Each line read puts 41 bytes on the error output, about 205,000 in all. That is more than a
  // pipe normally holds, so the error output has to be drained while the lines are still being
  // written.
  const std::string noisy =
      "|while read -r line; do echo \"$line\"; echo " + std::string(40, 'n') +
      " >&2; done > '" + tree.Path("big.txt") + "'";
  ASSERT_TRUE(Printer(noisy).Print(lines));
  // Each line is 60 characters plus its LF.
  EXPECT_EQ(tree.Read("big.txt").size(), 5000u * 61u);
  ExpectSigpipeUntouched();
}

TEST(Printer, ReportsFailuresNamingTheDestination) {
  TempDir tree;
  // A FIFO that nobody reads would hold the program in its open for ever.
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0644), 0);
  // About 1.2 million bytes, far more than a pipe normally buffers, so the command is gone while
  // there is still text to write.
  const std::vector<std::string> big(20000, std::string(60, 'x'));
  const struct {
    std::string destination;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {"|exit 3", {"x"}, "cannot print to |exit 3: the command ended with exit status 3"},
      // Stops reading at once and fails: we must not die of SIGPIPE.
      {"|exit 2", big, "cannot print to |exit 2: the command ended with exit status 2"},
      {"|echo 'no printer here' >&2; exit 1", {"x"},
       "cannot print to |echo 'no printer here' >&2; exit 1: "
       "the command ended with exit status 1: no printer here"},
      {"|kill -TERM $$", {"x"}, "cannot print to |kill -TERM $$: the command was ended by signal 15"},
      {"|", {"x"}, "cannot print to |: no command follows the '|'"},
      {tree.Path("nowhere/listing.txt"), {"x"},
       "cannot print to " + tree.Path("nowhere/listing.txt") + ": No such file or directory"},
      {tree.Path(), {"x"}, "cannot print to " + tree.Path() + ": Is a directory"},
      {tree.Path("fifo"), {"x"}, "cannot print to " + tree.Path("fifo") + ": no program is reading from it"},
  };
  for (const auto& c : cases) {
    // When the command fails, its exit status or signal is the reported cause rather than the
    // broken pipe, and whatever it wrote to its error output is added at the end.
    Result<void> printed = Printer(c.destination).Print(c.lines);
    ASSERT_FALSE(printed) << c.destination;
    EXPECT_EQ(printed.error(), c.message);
  }
  ExpectSigpipeUntouched();
}

TEST(Printer, ACommandThatReadsOnlyWhatItWantsHasPrinted) {
  TempDir tree;
  const std::vector<std::string> big(20000, std::string(60, 'y'));
  // The command exits with status 0 while most of the text is unwritten. A broken pipe alone is
  // therefore no failure; the exit status decides.
  ASSERT_TRUE(Printer("|head -n 1 > '" + tree.Path("first.txt") + "'").Print(big));
  EXPECT_EQ(tree.Read("first.txt"), std::string(60, 'y') + "\n");
  ASSERT_TRUE(Printer("|true").Print(big));
  ExpectSigpipeUntouched();
}

}  // namespace
}  // namespace kestrel
