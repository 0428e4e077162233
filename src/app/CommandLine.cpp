#include "app/CommandLine.h"

#include <sstream>

namespace kestrel {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto valueOf = [&](const std::string& name) -> std::optional<std::string> {
      if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
      if (a == name) {
        if (i + 1 < args.size()) return args[++i];
        cl.error = name + " needs a value";
      }
      return std::nullopt;
    };
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      if (!cl.menu) cl.menu = a;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "-h" || a == "--help") {
      cl.help = true;
    } else if (a == "-V" || a == "--version") {
      cl.version = true;
    } else if (a.rfind("--drive", 0) == 0 && (a.size() == 7 || a[7] == '=')) {
      if (auto v = valueOf("--drive")) cl.drives.push_back(*v);
    } else if (a.rfind("--printer", 0) == 0 && (a.size() == 9 || a[9] == '=')) {
      if (auto v = valueOf("--printer")) cl.printer = *v;
    } else {
      cl.error = "unknown option '" + a + "'";
    }
    if (!cl.error.empty()) break;
  }
  return cl;
}

std::string UsageText() {
  std::ostringstream out;
  out << "Usage: kestrel [options] [MENU]\n"
         "       kestrel COMMAND [options] [ARGUMENTS]   (the subcommands below)\n"
         "Edit the menu files (*.MNU) of a QuickBBS installation.\n"
         "\n"
         "MENU is the menu to open at start-up (its extension becomes .MNU; the\n"
         "default is top.mnu in the menu directory). Kestrel keeps its settings in\n"
         "KESTREL.CTL in the directory it is started in; without one it opens the\n"
         "setup dialog first.\n"
         "\n"
         "Options:\n"
         "  --drive L=DIR     map the DOS drive L: to the directory DIR; may be given\n"
         "                    more than once (also KESTREL_DRIVES=\"C=DIR;D=DIR\")\n"
         "  --printer DEST    where printed listings go: a file or device to append\n"
         "                    to, or |COMMAND to pipe into (also KESTREL_PRINTER;\n"
         "                    default |lp)\n"
         "  -h, --help        show this help and exit\n"
         "  -V, --version     show the version and exit\n";
  return out.str();
}

}  // namespace kestrel
