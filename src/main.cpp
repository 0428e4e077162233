// kestrel: parses the command line, builds the real terminal and the DOS
// services, and hands over to the program.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Version.h"
#include "cli/Completion.h"
#include "cli/Dispatch.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "config/Configuration.h"
#include "dos/Dos.h"
#include "dos/DriveMap.h"
#include "dos/Environment.h"
#include "dos/HostNames.h"
#include "dos/Printer.h"
#include "dos/Shell.h"
#include "screen/Cp437.h"
#include "screen/Terminal.h"
#include "screen/TextScreen.h"

namespace {

// The directory the program was started in; nothing when the system cannot
// name it (removed, or deeper than PATH_MAX), and then errno says why. A
// path longer than PATH_MAX could be named, but no file under it could be
// opened by it.
std::optional<std::string> CurrentDirectory() {
  char* path = ::getcwd(nullptr, 0);
  if (path == nullptr) return std::nullopt;
  std::string directory = path;
  std::free(path);
  if (directory.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return directory;
}

// Said when the start directory cannot be named.
void CannotTell() {
  std::cerr << "kestrel: cannot tell which directory this is (" << std::strerror(errno)
            << "); start kestrel in a directory whose path the system can name.\n";
}

// The exit status once standard output has been flushed: a listing, a help
// or a document that could not all be written (a full disk, a closed
// output) is a failure, never a success.
int AfterOutput(int status) {
  errno = 0;
  std::cout.flush();
  if (std::cout.good()) return status;
  const int error = errno;
  std::cerr << "kestrel: the output could not be written" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
            << "\n";
  return status == 0 || status == 1 ? 2 : status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A file-size limit makes a write fail, which is told; it never ends the
  // program with a document unsaved and a temporary file left behind.
  IgnoreFileSizeSignal();
  // "kestrel __complete WORDS...": what the shell completion scripts ask.
  if (!args.empty() && args[0] == kCompleteCommand) {
    const std::optional<std::string> started = CurrentDirectory();
    if (!started) return 2;
    const std::vector<std::string> words(args.begin() + 1, args.end());
    std::cout << CompletionText(Complete(words, SubcommandStart{*started, ProcessEnvironment()}));
    return AfterOutput(0);
  }
  // "kestrel check ...": work without the screen; anything else is the
  // editor's own command line, as it always was, but for a word that looks
  // like a mistyped subcommand and names no menu (Dispatch.h).
  const Dispatch dispatch =
      DispatchCommandLine(args, [](const std::string& word, const std::vector<std::string>& drives) {
        const std::optional<std::string> started = CurrentDirectory();
        return started && IsStartupMenu(word, drives, SubcommandStart{*started, ProcessEnvironment()});
      });
  if (dispatch.to == Dispatch::To::Refused) {
    std::cerr << dispatch.refusal;
    return 2;
  }
  if (dispatch.to == Dispatch::To::Subcommand) {
    const std::optional<std::string> started = CurrentDirectory();
    if (!started) {
      CannotTell();
      return 2;
    }
    return AfterOutput(RunSubcommand(dispatch.subcommand,
                                     SubcommandStart{*started, ProcessEnvironment(), StandardOutputIsTerminal()},
                                     Streams{std::cout, std::cerr}));
  }

  const CommandLine cl = ParseCommandLine(args);
  if (!cl.error.empty()) {
    std::cerr << "kestrel: " << cl.error << "\nTry 'kestrel --help' for more information.\n";
    return 2;
  }
  if (cl.help) {
    std::cout << KestrelHelp();
    return AfterOutput(0);
  }
  if (cl.version) {
    std::cout << VersionText(BuildCommit()) << "\n";
    return AfterOutput(0);
  }
  auto drives = DriveMap::FromOptions(cl.drives, ProcessEnvironment());
  if (!drives) {
    std::cerr << "kestrel: " << drives.error() << "\n";
    return 2;
  }
  const std::optional<std::string> started = CurrentDirectory();
  if (!started) {
    // Settings and menus are found from here: guessing another directory
    // would read and write files in the wrong place.
    CannotTell();
    return 2;
  }
  Dos dos(std::move(drives.value()), *started);

  // The editor is full-screen: without a terminal to draw on and read keys
  // from, it would end at its first key as if the terminal had hung up.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::cerr << "kestrel: the editor needs a terminal on its standard input and output; "
                 "for work without the screen see the subcommands in 'kestrel --help'.\n";
    return 1;
  }

  try {
    TextScreen screen;
    std::string farewell;
    int status = 0;
    int endSignal = 0;
    {
      const EnvironmentLookup environment = ProcessEnvironment();
      TerminalOptions terminal;
      terminal.mouse = WantsMouse(cl, environment("KESTREL_MOUSE"));
      TerminalConsole console(screen, terminal);
      WindowStack windows(screen);
      Ui ui{screen, console, windows};
      App app(ui, dos);
      app.State().shell = Shell(environment);
      app.State().printerDestination = PrinterDestination(cl.printer, environment);
      app.State().hostEditor = HostEditor(environment);
      if (cl.setup) app.OpenSetupFirst();
      // Typed in a UTF-8 terminal: the name in PC characters where it can be.
      std::optional<std::string> menu;
      if (cl.menu) menu = PcName(*cl.menu);
      status = app.Run(menu);
      farewell = app.Farewell();
      endSignal = app.EndSignal();
    }
    // Full-screen mode has ended: the message stays readable on the terminal.
    if (!farewell.empty()) std::cerr << TerminalText(farewell) << "\n";
    if (endSignal != 0) EndBySignal(endSignal);
    return status;
  } catch (const std::exception& e) {
    std::cerr << "kestrel: " << e.what() << "\n";
    return 1;
  }
}
