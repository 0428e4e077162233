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
#include "dos/Dos.h"
#include "dos/DriveMap.h"
#include "dos/Environment.h"
#include "dos/HostNames.h"
#include "dos/Printer.h"
#include "dos/Shell.h"
#include "screen/Cp437.h"
#include "screen/KeyDecoder.h"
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

// A message of the program (PC characters, host names in it) as UTF-8 text
// for the terminal.
std::string ForTerminal(const std::string& message) {
  std::string out;
  std::size_t start = 0;
  while (start <= message.size()) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    if (start > 0) out += '\n';
    out += kestrel::Cp437ToUtf8(kestrel::ShownName(message.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel;
  const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::cerr << "kestrel: " << cl.error << "\nTry 'kestrel --help' for more information.\n";
    return 2;
  }
  if (cl.help) {
    std::cout << UsageText() << "\nKeys that terminals often keep for themselves:\n";
    for (const auto& line : KeyAlternativesHelp()) std::cout << "  " << line << "\n";
    return 0;
  }
  if (cl.version) {
    std::cout << "kestrel " << KESTREL_VERSION << "\n";
    return 0;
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
    std::cerr << "kestrel: cannot tell which directory this is (" << std::strerror(errno)
              << "); start kestrel in a directory whose path the system can name.\n";
    return 2;
  }
  Dos dos(std::move(drives.value()), *started);

  try {
    TextScreen screen;
    std::string farewell;
    int status = 0;
    int endSignal = 0;
    {
      TerminalConsole console(screen);
      WindowStack windows(screen);
      Ui ui{screen, console, windows};
      App app(ui, dos);
      const EnvironmentLookup environment = ProcessEnvironment();
      app.State().shell = Shell(environment);
      app.State().printerDestination = PrinterDestination(cl.printer, environment);
      // Typed in a UTF-8 terminal: the name in PC characters where it can be.
      std::optional<std::string> menu;
      if (cl.menu) menu = PcName(*cl.menu);
      status = app.Run(menu);
      farewell = app.Farewell();
      endSignal = app.EndSignal();
    }
    // Full-screen mode has ended: the message stays readable on the terminal.
    if (!farewell.empty()) std::cerr << ForTerminal(farewell) << "\n";
    if (endSignal != 0) EndBySignal(endSignal);
    return status;
  } catch (const std::exception& e) {
    std::cerr << "kestrel: " << e.what() << "\n";
    return 1;
  }
}
