// Subcommands: the table of subcommands and the run that parses a command
// line with CLI11, reads the configuration and hands over.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"

namespace kestrel {

const std::vector<SubcommandEntry>& SubcommandTable() {
  static const std::vector<SubcommandEntry> table = {
      {"check", "Checks every menu (or the ones named) and reports what is broken.", MakeCheckCommand},
      {"graph", "Writes the menu tree as a Graphviz DOT graph.", MakeGraphCommand},
      {"dump", "Writes a menu's command table, as the Dump menu prints it.", MakeDumpCommand},
      {"render", "Writes a menu as a caller of a security level sees it: ANSI colours, a web page or a PNG.", MakeRenderCommand},
      {"site", "Writes the menu tree as a static web site a visitor walks as a caller.", MakeSiteCommand},
      {"export", "Writes a menu as a TOML document, for reading and version control.", MakeExportCommand},
      {"import", "Writes a menu file from a TOML document.", MakeImportCommand},
      {"demo", "Writes the demo installation into a directory, to try Kestrel on.", nullptr, MakeDemoCommand},
  };
  return table;
}

bool IsSubcommand(std::string_view word) {
  const auto& table = SubcommandTable();
  return std::any_of(table.begin(), table.end(), [&](const SubcommandEntry& e) { return word == e.name; });
}

namespace {

void AddSharedOptions(CLI::App& command, SharedOptions& shared) {
  command.add_option("--drive", shared.drives,
                     "map the DOS drive L: to the directory DIR (L=DIR); may be given more than once "
                     "(also KESTREL_DRIVES=\"C=DIR;D=DIR\")")
      ->type_name("L=DIR")
      ->allow_extra_args(false)  // one value each time: "--drive C=DIR MENU" leaves MENU alone
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command.add_option("--menus", shared.menus, "the menu directory to use instead of the one CONFIG.BBS names")
      ->type_name("DIR");
  command.add_option("--text", shared.text, "the text directory to use instead of the one CONFIG.BBS names")
      ->type_name("DIR");
}

const char* const kSettingsFooter =
    "Kestrel's settings are read as the editor reads them: KESTREL.CTL in the\n"
    "current directory names the QuickBBS directory, whose CONFIG.BBS and\n"
    "LIMITS.CTL give the menu and text directories, the boards and the levels.\n"
    "Exit status: 0 nothing wrong, 1 something found wrong, 2 could not run.\n";

// A subcommand as its entry makes it, with the command line it takes: its
// values land in `shared` (for one on the installation) and in the
// subcommand.
struct DefinedCommand {
  std::unique_ptr<Subcommand> onInstallation;
  std::unique_ptr<StandaloneSubcommand> standalone;
  SharedOptions shared;
  CLI::App command;

  DefinedCommand(const SubcommandEntry& entry, const std::string& name) : command(entry.summary, name) {
    if (entry.make != nullptr) {
      onInstallation = entry.make();
      command.footer(kSettingsFooter);
      AddSharedOptions(command, shared);
      onInstallation->Define(command);
    } else {
      standalone = entry.makeStandalone();
      standalone->Define(command);
    }
  }
};

}  // namespace

int RunSubcommand(const std::vector<std::string>& args, const SubcommandStart& start, Streams streams) {
  const auto& table = SubcommandTable();
  const auto entry = std::find_if(table.begin(), table.end(),
                                  [&](const SubcommandEntry& e) { return !args.empty() && args[0] == e.name; });
  if (entry == table.end()) {
    streams.err << "kestrel: no such subcommand\n";
    return kExitCannotRun;
  }
  const std::string name = std::string("kestrel ") + entry->name;
  DefinedCommand defined(*entry, name);
  CLI::App& command = defined.command;

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
  try {
    command.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    streams.out << command.help();
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    streams.err << name << ": " << e.what() << "\nTry '" << name << " --help' for more information.\n";
    return kExitCannotRun;
  }

  if (defined.standalone) return defined.standalone->Run(start, streams);
  auto installation = OpenInstallation(defined.shared, start.startDirectory, start.environment);
  if (!installation) {
    streams.err << name << ": " << TerminalText(installation.error()) << "\n";
    return kExitCannotRun;
  }
  for (const std::string& note : installation->notes) streams.err << name << ": " << TerminalText(note) << "\n";
  return defined.onInstallation->Run(*installation, streams);
}

std::string SubcommandsHelp() {
  std::ostringstream out;
  for (const SubcommandEntry& e : SubcommandTable()) {
    std::string name = e.name;
    name.resize(10, ' ');
    out << "  " << name << e.summary << "\n";
  }
  return out.str();
}

std::vector<std::string> SubcommandOptionNames(const SubcommandEntry& entry) {
  DefinedCommand defined(entry, entry.name);
  const CLI::App& command = defined.command;
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (option == command.get_help_ptr()) continue;
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

}  // namespace kestrel
