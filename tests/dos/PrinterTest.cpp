/*
 * Sends listings to files, devices and shell commands and checks both what arrives and the exact
 * message for each failure. A destination that starts with '|' is a command; anything else is a
 * path. Print returns success or an error, and a command that is still going when it returns stays
 * in the PrintJobs passed in, whose Collect or Finish later tells how it ended. The first fixture
 * demands that no command is left over. The second adds an ending signal, carried to the waiting
 * print through a pipe.
 */
#include "dos/Printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "support/FakeEnvironment.h"
#include "support/TellingCommand.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

using test::Eventually;
using test::TellingCommand;
using test::TempDir;

using test::FakeEnvironment;

// SIGPIPE is neither blocked nor waiting once a print is over.
void ExpectSigpipeUntouched() {
  // With a null new set pthread_sigmask only reads the mask, so SIG_BLOCK changes nothing here.
  sigset_t mask, pending;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  sigpending(&pending);
  EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// Every command of these tests ends at once: the print itself tells how.
class PrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(jobs.Running(), 0u); }
  PrintJobs jobs;
};

TEST(Printer, TakesTheOptionThenTheEnvironmentThenLp) {
  const auto environment = FakeEnvironment({{"KESTREL_PRINTER", "/dev/usb/lp0"}});
  EXPECT_EQ(PrinterDestination("|lpr -P office", environment), "|lpr -P office");
  // An empty option counts as none, and so does an empty variable below, so neither can yield an
  // empty destination.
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
  // What the destination is decides, not whether it will work: commands and devices get CR LF,
  // while files, names not there yet and directories get LF.
  for (const auto& c : cases) EXPECT_EQ(PrinterLineEnd(c.destination), c.lineEnd) << c.destination;
}

TEST_F(PrinterTest, AppendsToAFile) {
  TempDir tree;
  const std::string file = tree.Path("listing.txt");
  ASSERT_TRUE(Printer(file).Print({"MAIN MENU", "1 Files"}, jobs));
  // A second Printer on the same path must add to the file, not truncate it. The line end given
  // here wins, although PrinterLineEnd would pick Lf for a plain file.
  ASSERT_TRUE(Printer(file, LineEnd::CrLf).Print({"TOP"}, jobs));
  EXPECT_EQ(tree.Read("listing.txt"), "MAIN MENU\n1 Files\nTOP\r\n");
}

TEST_F(PrinterTest, PipesIntoACommand) {
  TempDir tree;
  const std::string out = tree.Path("piped.txt");
  ASSERT_TRUE(Printer("|cat > '" + out + "'").Print({"one", "", "\xB0 three"}, jobs));
  // Reading at once works only because Print has waited for cat to end. The empty line comes out
  // as a bare line end, and byte 0xB0 passes through unconverted.
  EXPECT_EQ(tree.Read("piped.txt"), "one\n\n\xB0 three\n");

  // A big listing through a command that also talks on its error output
  // must not stall on either pipe.
  std::vector<std::string> lines(5000, std::string(60, 'x'));
  // The command writes 5000 * 41 = 205,000 bytes of errors while 5000 * 61 = 305,000 bytes are fed
  // to it. If Print wrote everything before reading the errors, the command would block on its
  // full error pipe and stop reading, and both sides would wait for ever.
  const std::string noisy =
      "|while read -r line; do echo \"$line\"; echo " + std::string(40, 'n') +
      " >&2; done > '" + tree.Path("big.txt") + "'";
  ASSERT_TRUE(Printer(noisy).Print(lines, jobs));
  EXPECT_EQ(tree.Read("big.txt").size(), 5000u * 61u);
  ExpectSigpipeUntouched();
}

TEST_F(PrinterTest, ReportsFailuresNamingTheDestination) {
  TempDir tree;
  // A FIFO that nobody reads would hold the program in its open for ever.
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0644), 0);
  // With line ends this is 20000 * 61 = 1,220,000 bytes, so Print is still writing when the
  // command quits and meets a pipe with no reader.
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
    Result<void> printed = Printer(c.destination).Print(c.lines, jobs);
    // This has to be an ASSERT, because the next line reads an error that a successful print does
    // not hold.
    ASSERT_FALSE(printed) << c.destination;
    EXPECT_EQ(printed.error(), c.message);
  }
  ExpectSigpipeUntouched();
}

TEST_F(PrinterTest, ACommandThatReadsOnlyWhatItWantsHasPrinted) {
  TempDir tree;
  const std::vector<std::string> big(20000, std::string(60, 'y'));
  // A pipe closed early is no failure in itself; the exit status decides. Both head and true end
  // with 0 before taking the whole listing, so Print succeeds, while '|exit 2' with as much input
  // fails.
  ASSERT_TRUE(Printer("|head -n 1 > '" + tree.Path("first.txt") + "'").Print(big, jobs));
  EXPECT_EQ(tree.Read("first.txt"), std::string(60, 'y') + "\n");
  ASSERT_TRUE(Printer("|true").Print(big, jobs));
  ExpectSigpipeUntouched();
}

// ---- Destinations that take their time ----------------------------------------

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// An ending signal as the console takes one: the handler notes it and
// wakes the waiter through a pipe.
volatile std::sig_atomic_t g_ending = 0;
// Read end first, then write end. It is global because a signal handler gets no context of its
// own.
int g_endingPipe[2] = {-1, -1};
// Keeps to what a signal handler may do: set a sig_atomic_t and call write. The flag is set before
// the byte is sent, so a waiter woken by the pipe finds it set. A write that fails on a full pipe
// loses nothing, as the bytes already there wake the waiter.
extern "C" void OnEnding(int) {
  g_ending = 1;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_endingPipe[1], &byte, 1);
}

class PrinterWaitsTest : public ::testing::Test {
 protected:
  PrinterWaitsTest() {
    // Both ends must be non-blocking: the handler may not hang on a full pipe, and the loop in
    // Watch stops only when a read finds nothing.
    if (::pipe2(g_endingPipe, O_CLOEXEC | O_NONBLOCK) != 0) std::abort();
    g_ending = 0;
    struct sigaction action {};
    action.sa_handler = OnEnding;
    sigemptyset(&action.sa_mask);
    // Installed last, when the pipe is open and the flag is clear. The zeroed sa_flags leave out
    // SA_RESTART, so a blocking call that the signal interrupts can fail with EINTR.
    sigaction(SIGUSR2, &action, &old_);
  }
  ~PrinterWaitsTest() override {
    // The old action comes back before the pipe closes, so that a late signal cannot write to a
    // closed descriptor.
    sigaction(SIGUSR2, &old_, nullptr);
    ::close(g_endingPipe[0]);
    ::close(g_endingPipe[1]);
  }
  static EndWatch Watch() {
    // Pairs the descriptor with a check that drains it, so that old bytes do not wake the waiter
    // again. The answer comes from the flag, which stays set after the bytes are gone.
    return {g_endingPipe[0], [] {
              char bytes[16];
              while (::read(g_endingPipe[0], bytes, sizeof bytes) > 0) {
              }
              return g_ending != 0;
            }};
  }
  // Sends the ending signal to this process after `delay`.
  static std::thread EndingAfter(std::chrono::milliseconds delay) {
    // kill addresses the whole process, so the handler may run on either thread and need not
    // interrupt the printing one. The byte in the pipe reaches the waiter in both cases.
    return std::thread([delay] {
      std::this_thread::sleep_for(delay);
      ::kill(::getpid(), SIGUSR2);
    });
  }

  TempDir tree;
  PrintJobs jobs;
  // More than any pipe holds.
  const std::vector<std::string> big = std::vector<std::string>(20000, std::string(60, 'x'));

 private:
  struct sigaction old_ {};
};

TEST_F(PrinterWaitsTest, ACommandThatGoesOnIsLeftRunningAndItsEndIsToldWhenCollected) {
  TellingCommand command(tree);
  const std::string hanging = command.Destination();
  const auto start = Clock::now();
  ASSERT_TRUE(Printer(hanging, LineEnd::CrLf).Print({"MAIN MENU"}, jobs, Watch()));
  EXPECT_LT(Clock::now() - start, 3s) << "the print waited for the command";
  EXPECT_EQ(jobs.Running(), 1u);
  EXPECT_TRUE(jobs.Collect().empty());  // still running: nothing to tell yet
  // Collect is asked just once afterwards, without polling, so the check relies on the command
  // being over when End returns.
  command.End(SIGTERM);
  EXPECT_EQ(jobs.Collect(), (std::vector<std::string>{"cannot print to " + hanging +
                                                      ": the command was ended by signal 15"}));
  EXPECT_EQ(jobs.Running(), 0u);
  ExpectSigpipeUntouched();
}

TEST_F(PrinterWaitsTest, AFailureAfterThePrintIsToldWithWhatTheCommandSaid) {
  const std::string go = tree.Path("go");
  ASSERT_EQ(::mkfifo(go.c_str(), 0644), 0);
  // The command blocks on the FIFO until the test writes to it, so its failure cannot come before
  // Print has returned.
  TellingCommand command(tree, "read -r x < '" + go + "'; echo 'out of paper' >&2; exit 3");
  PrinterWaits waits;
  waits.settle = 0ms;
  ASSERT_TRUE(Printer(command.Destination(), LineEnd::CrLf, waits).Print({"MAIN MENU"}, jobs));
  ASSERT_EQ(jobs.Running(), 1u);
  {
    // The braces close the stream, which flushes the line the command is waiting for.
    std::ofstream release(go);  // waits for the command to open it
    release << "now\n";
  }
  ASSERT_TRUE(Eventually([&] { return command.Ended(); }));
  EXPECT_EQ(jobs.Collect(), (std::vector<std::string>{"cannot print to " + command.Destination() +
                                                      ": the command ended with exit status 3: out of paper"}));
  EXPECT_EQ(jobs.Running(), 0u);
}

TEST_F(PrinterWaitsTest, AWriteThatTakesNothingEndsAtTheStallTimeOrAtAnEndingSignal) {
  // A FIFO whose reader (this test) never reads stands for a device that
  // is not ready.
  const std::string fifo = tree.Path("lp0");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Without O_NONBLOCK this open would wait for a writer, which only this same thread will provide
  // later. Holding the read end open also keeps Print from failing with "no program is reading
  // from it".
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  TellingCommand stalled(tree), signalled(tree);
  const struct {
    std::string destination;
    bool bySignal;
    std::string message;
  } cases[] = {
      {stalled.Destination(), false, "the command took nothing for 300 ms"},
      {fifo, false, "it took nothing for 300 ms (is the printer ready?)"},
      {signalled.Destination(), true, "the listing was cut short: kestrel has to end"},
      {fifo, true, "the listing was cut short: kestrel has to end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination + (c.bySignal ? ", an ending signal" : ", the stall time"));
    // The signal case before the last one leaves the flag set, and the next print would take that
    // for a signal of its own.
    g_ending = 0;
    PrinterWaits waits;
    // With a stall time of 60 s only the signal, sent after 300 ms, can end the print within the 5
    // s allowed below.
    waits.stall = c.bySignal ? 60s : 300ms;
    std::thread signaller = c.bySignal ? EndingAfter(300ms) : std::thread();
    const auto start = Clock::now();
    const Result<void> printed = Printer(c.destination, LineEnd::CrLf, waits).Print(big, jobs, Watch());
    // Joined before the ASSERT, which may return early: destroying a thread that is still joinable
    // terminates the program.
    if (signaller.joinable()) signaller.join();
    EXPECT_LT(Clock::now() - start, 5s);
    ASSERT_FALSE(printed);
    EXPECT_EQ(printed.error(), "cannot print to " + c.destination + ": " + c.message);
  }
  // The commands are left as they are, their ends collected later.
  EXPECT_EQ(jobs.Running(), 2u);
  ::close(reader);
  ExpectSigpipeUntouched();
}

TEST_F(PrinterWaitsTest, AtTheEndCommandsGetABoundedWaitThenAreLeft) {
  PrinterWaits waits;
  waits.settle = 0ms;
  const std::string slow = "|read -r line; sleep 0.2; exit 4";
  ASSERT_TRUE(Printer(slow, LineEnd::CrLf, waits).Print({"MAIN MENU"}, jobs));
  TellingCommand command(tree);
  const std::string hanging = command.Destination();
  ASSERT_TRUE(Printer(hanging, LineEnd::CrLf, waits).Print({"MAIN MENU"}, jobs));
  ASSERT_EQ(jobs.Running(), 2u);
  const auto start = Clock::now();
  // The slow command ends after about 0.2 s, well inside the 1500 ms, so its status is told. The
  // hanging one uses up the whole wait, hence the lower bound on the time taken.
  EXPECT_EQ(jobs.Finish(1500ms),
            (std::vector<std::string>{"cannot print to " + slow + ": the command ended with exit status 4",
                                      "the printing command " + hanging + " was still running; it was left to finish"}));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 1500ms);
  EXPECT_LT(took, 5s);
  // Finish gives up the command it left behind, so the count is 0 although that command still
  // runs.
  EXPECT_EQ(jobs.Running(), 0u);
}

}  // namespace
}  // namespace kestrel
