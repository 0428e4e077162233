// kestrel: parses the command line, builds the real terminal and the DOS
// services, and hands over to the program.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "dos/Dos.h"
#include "dos/DriveMap.h"
#include "dos/Environment.h"
#include "screen/KeyDecoder.h"
#include "screen/Terminal.h"
#include "screen/TextScreen.h"

namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  return buffer.data();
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
  Dos dos(std::move(drives.value()), CurrentDirectory());

  try {
    TextScreen screen;
    std::string farewell;
    int status = 0;
    {
      TerminalConsole console(screen);
      WindowStack windows(screen);
      Ui ui{screen, console, windows};
      App app(ui, dos);
      status = app.Run(cl.menu);
      farewell = app.Farewell();
    }
    // Full-screen mode has ended: the message stays readable on the terminal.
    if (!farewell.empty()) std::cerr << farewell << "\n";
    return status;
  } catch (const std::exception& e) {
    std::cerr << "kestrel: " << e.what() << "\n";
    return 1;
  }
}
