// CheckBench: `kestrel check` over a BBS of 10,000 menus of 50 commands
// each, against reading the same bytes: `cat` of every menu file, and a
// loop that opens and reads each one. All three run in this one process
// (and its children) pinned to one core, on files the page cache holds, so
// the ratio compares like with like. The best of five runs counts.
//
// Every menu is full: 50 commands (links to other menus, display files,
// message boards, file areas, plain commands) and 50 display lines. Then
// the same BBS with one broken link in every menu (a name one letter off
// an existing one, so that each of the 10,000 findings has a "did you
// mean"), beside the clean run.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iostream>
#include <sstream>
#include <string>

#include "BenchFiles.h"
#include "cli/Subcommand.h"
#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

using bench::BestSeconds;
using bench::Write;

constexpr int kMenus = 10000;

std::string MenuName(int n) { return n == 0 ? "TOP" : "M" + std::to_string(n); }

// The name of menu n with its first letter wrong: not there, one letter
// from an existing name.
std::string Misspelt(int n) { return "N" + MenuName(n).substr(1); }

std::string MenuBytes(int n, bool broken) {
  MenuDocument doc;
  ClearDocument(doc);
  doc.commandCount = kMaxCommands;
  for (int j = 1; j <= kMaxCommands; ++j) {
    MenuCommand& c = doc.Command(j);
    c.hotKey = static_cast<std::uint8_t>('A' + j % 26);
    c.security = static_cast<std::int16_t>(10 * (j % 5));
    switch (j % 5) {
      case 0:  // Goto and Gosub: a tree with shortcuts, every menu reached from M0
        c.type = j % 2 ? 1 : 2;
        c.data = broken && j == 5 ? Misspelt((n * 3 + j) % kMenus) : MenuName((n * 3 + j) % kMenus);
        break;
      case 1:
        c.type = 5;
        c.data = "SCREEN" + std::to_string(j % 7);
        break;
      case 2:
        c.type = 23 + j % 5;
        c.data = std::to_string(1 + j % 12);
        break;
      case 3:
        c.type = 31 + j % 3;
        c.data = "FILES\\AREA" + std::to_string(j % 4) + "\\";
        break;
      default:
        c.type = 14;
        break;
    }
    doc.text.Line(j) = TextLine{"  [" + std::string(1, static_cast<char>(c.hotKey)) + "] ^Command^ number " +
                                    std::to_string(j) + " of menu " + std::to_string(n),
                                ColorPair{static_cast<std::uint8_t>(j % 16), static_cast<std::uint8_t>(j % 8)}};
  }
  // The first menu is the start-up menu; every menu links to the next, so
  // all are reached.
  doc.Command(kMaxCommands).type = 1;
  doc.Command(kMaxCommands).data = MenuName((n + 1) % kMenus);
  JoinDisplayText(doc);
  return EncodeMenu(doc);
}

void WriteMenus(const std::string& root, bool broken) {
  for (int n = 0; n < kMenus; ++n) Write(root + "/QBBS/MENUS/" + MenuName(n) + ".MNU", MenuBytes(n, broken));
}

// The BBS: KESTREL/KESTREL.CTL, QBBS/{CONFIG.BBS,LIMITS.CTL,MENUS,TEXT,FILES}.
void MakeBbs(const std::string& root, bool broken) {
  SetupConfig setup;
  setup.quickBbsDirectory = "C:\\QBBS\\";
  Write(root + "/KESTREL/KESTREL.CTL", EncodeSetupRecord(setup));
  std::map<int, std::string> boards;
  for (int b = 1; b <= 12; ++b) boards[b] = "Board " + std::to_string(b);
  Write(root + "/QBBS/CONFIG.BBS", EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", boards));
  Write(root + "/QBBS/LIMITS.CTL", "10\r\n50\r\n100\r\n");
  for (int s = 0; s < 7; ++s) Write(root + "/QBBS/TEXT/SCREEN" + std::to_string(s) + ".ANS", "\x1B[0mScreen");
  for (int a = 0; a < 4; ++a) std::filesystem::create_directories(root + "/QBBS/FILES/AREA" + std::to_string(a));
  WriteMenus(root, broken);
}

}  // namespace
}  // namespace kestrel

int main() {
  using namespace kestrel;
  bench::PinToOneCore();
  const std::string root = bench::ScratchDirectory();
  if (root.empty()) return 1;
  MakeBbs(root, false);
  const std::string menus = root + "/QBBS/MENUS";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(menus)) files.push_back(entry.path());
  std::uintmax_t bytes = 0;
  for (const std::string& f : files) bytes += std::filesystem::file_size(f);

  const std::string cat = "cd '" + menus + "' && cat -- *.MNU > /dev/null";
  const double catSeconds = BestSeconds([&] {
    if (std::system(cat.c_str()) != 0) std::abort();
  });
  std::vector<char> buffer(1 << 16);
  const double readSeconds = BestSeconds([&] {
    for (const std::string& f : files) {
      const int fd = ::open(f.c_str(), O_RDONLY);
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    }
  });
  std::string report;
  int status = -1;
  auto check = [&] {
    return BestSeconds([&] {
      std::ostringstream out, err;
      status = RunSubcommand({"check", "--drive", "C=" + root},
                             SubcommandStart{root + "/KESTREL", [](const std::string&) { return std::nullopt; }},
                             Streams{out, err});
      report = out.str() + err.str();
    });
  };
  const double checkSeconds = check();
  const int cleanStatus = status;
  const std::string cleanReport = report;

  WriteMenus(root, true);
  const double brokenSeconds = check();
  const int brokenStatus = status;
  const std::string summary = report.substr(report.rfind('\n', report.size() - 2) + 1);
  const bool suggested = report.find("N5.MNU, which is not in the menu directory; did you mean M5?") != std::string::npos;
  std::filesystem::remove_all(root);

  std::printf("kestrel check, %d menus of 50 commands (%.1f MB), one core, best of 5:\n", kMenus, bytes / 1e6);
  std::printf("  check                      %7.0f ms   status %d: %s", checkSeconds * 1e3, cleanStatus,
              cleanReport.c_str());
  std::printf("  cat of every menu file     %7.0f ms   check / cat  = %.2f\n", catSeconds * 1e3,
              checkSeconds / catSeconds);
  std::printf("  read() loop over the files %7.0f ms   check / read = %.2f\n", readSeconds * 1e3,
              checkSeconds / readSeconds);
  std::printf("  check, a broken link in every menu (each with a did you mean)\n");
  std::printf("                             %7.0f ms   status %d: %s", brokenSeconds * 1e3, brokenStatus,
              summary.c_str());
  std::printf("                                        with findings / clean = %.2f (goal <= 2)\n",
              brokenSeconds / checkSeconds);
  return cleanStatus == 0 && brokenStatus == 1 && suggested && checkSeconds < 1.0 ? 0 : 1;
}
