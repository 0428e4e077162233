// SiteBench: `kestrel site` over the demo installation and over a BBS of
// 1,000 generated menus, beside `kestrel render` of the same menus (each
// menu rendered as a web page to a file, one run per menu), all in this one
// process pinned to one core, best of five. The site does what the renders
// do and more: it reads the tree once, follows the links, finds the hot
// keys' letters and writes a page per way back, and (with dot on PATH)
// draws the tree; the ratio says what that costs. The site is measured with
// dot on PATH and without (the tree then a nested list), so that dot's
// share shows; a tree of more than 200 menus is listed either way.
//
// The generated tree: TOP and M1..M999, menu n linking by Gosub to its
// children 3n+1..3n+3 (hot keys A, B, C, their letters alone on their
// lines), by Clear Gosub and Goto back to TOP (T), with a Return (Q); 20 display lines
// with highlights.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DemoInstallation.h"
#include "BenchFiles.h"
#include "cli/Subcommand.h"
#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

using bench::BestSeconds;
using bench::Write;

constexpr int kMenus = 1000;

std::string MenuName(int n) { return n == 0 ? "TOP" : "M" + std::to_string(n); }

std::string MenuBytes(int n) {
  MenuDocument doc;
  ClearDocument(doc);
  int j = 0;
  auto add = [&](CommandType type, const std::string& data, char key, const std::string& text) {
    MenuCommand& c = doc.Command(++j);
    c.type = type;
    c.data = data;
    c.hotKey = static_cast<std::uint8_t>(key);
    doc.text.Line(j) = TextLine{text, ColorPair{static_cast<std::uint8_t>(9 + j % 6), 1}};
  };
  add(0, "", ' ', "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  add(0, "", ' ', "\xBA  Menu number " + std::to_string(n) + (n < 10 ? "  " : n < 100 ? " " : "") + "  \xBA");
  for (int child = 1; child <= 3; ++child) {
    const int target = 3 * n + child;
    if (target < kMenus)
      add(2, MenuName(target), static_cast<char>('A' + child - 1),
          "  ^" + std::string(1, static_cast<char>('A' + child - 1)) + "^  The area " + MenuName(target));
  }
  add(4, "TOP", 'T', "  ^T^  To the top");
  add(3, "", 'Q', "  ^Q^  Back");
  while (j < 20) add(14, "", static_cast<char>('0' + j % 10), "  A line of text, number " + std::to_string(j));
  doc.commandCount = j;
  doc.header.promptText = "Your choice: ";
  doc.header.promptForeground = 14;
  doc.header.highlightForeground = 14;
  doc.header.highlightBackground = 4;
  JoinDisplayText(doc);
  return EncodeMenu(doc);
}

void MakeBbs(const std::string& root) {
  SetupConfig setup;
  setup.quickBbsDirectory = "C:\\QBBS\\";
  Write(root + "/KESTREL/KESTREL.CTL", EncodeSetupRecord(setup));
  Write(root + "/QBBS/CONFIG.BBS", EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {{1, "General"}}));
  Write(root + "/QBBS/LIMITS.CTL", "10\r\n100\r\n");
  std::filesystem::create_directories(root + "/QBBS/TEXT");
  for (int n = 0; n < kMenus; ++n) Write(root + "/QBBS/MENUS/" + MenuName(n) + ".MNU", MenuBytes(n));
}

struct Bbs {
  std::string root;
  std::vector<std::string> menus;
};

int Run(const Bbs& bbs, std::vector<std::string> args, bool withDot) {
  args.push_back("--drive");
  args.push_back("C=" + bbs.root);
  std::ostringstream out, err;
  const int status = RunSubcommand(
      args, SubcommandStart{bbs.root + "/KESTREL",
                            [withDot](const std::string& name) -> std::optional<std::string> {
                              if (name != "PATH") return std::nullopt;
                              if (!withDot) return std::string("/nonexistent");
                              const char* path = std::getenv("PATH");
                              return std::string(path != nullptr ? path : "/usr/bin:/bin");
                            }},
      Streams{out, err});
  if (status != 0) std::fprintf(stderr, "%s%s", out.str().c_str(), err.str().c_str());
  return status;
}

void Measure(const char* what, const Bbs& bbs) {
  int failures = 0;
  const std::string out = bbs.root + "/site";
  const double withDot = BestSeconds([&] { failures += Run(bbs, {"site", out, "--level", "100"}, true) != 0; });
  const double withoutDot = BestSeconds([&] { failures += Run(bbs, {"site", out, "--level", "100"}, false) != 0; });
  const double renders = BestSeconds([&] {
    for (const std::string& menu : bbs.menus)
      failures += Run(bbs, {"render", menu, "--level", "100", "--format", "html", "-o", bbs.root + "/one.html"},
                      false) != 0;
  });
  std::size_t pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) pages += entry.path().extension() == ".html";
  std::printf("%s: %zu menus, %zu pages\n", what, bbs.menus.size(), pages);
  std::printf("  render --format html of each menu  %8.1f ms   (the baseline)\n", renders * 1e3);
  std::printf("  site, the tree drawn by dot        %8.1f ms   site / renders = %.2f\n", withDot * 1e3,
              withDot / renders);
  std::printf("  site, the tree as a list           %8.1f ms   site / renders = %.2f\n", withoutDot * 1e3,
              withoutDot / renders);
  if (failures != 0) std::printf("  %d runs failed\n", failures);
}

}  // namespace
}  // namespace kestrel

int main() {
  using namespace kestrel;
  bench::PinToOneCore();
  const std::string root = bench::ScratchDirectory();
  if (root.empty()) return 1;
  Bbs demo{root + "/demo", {"TOP", "MAIN", "MESSAGE", "FILES"}};
  if (!WriteDemoInstallation(demo.root)) return 1;
  Bbs generated{root + "/generated", {}};
  MakeBbs(generated.root);
  for (int n = 0; n < kMenus; ++n) generated.menus.push_back(MenuName(n));

  std::printf("kestrel site beside kestrel render, in one process on one core, best of 5:\n");
  Measure("the demo", demo);
  Measure("1,000 generated menus", generated);
  std::filesystem::remove_all(root);
  return 0;
}
