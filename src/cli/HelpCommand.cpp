// HelpCommand: "kestrel help [COMMAND]", the help of the editor (as
// "kestrel --help" shows it) or of a subcommand (as "kestrel COMMAND
// --help" does), the way git and other tools of many subcommands offer it.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/Subcommand.h"
#include "dos/HostNames.h"

namespace kestrel {
namespace {

class HelpCommand : public StandaloneSubcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("COMMAND", subcommand_, "the subcommand whose help to show; without one, the editor's")
        ->type_name("COMMAND");
    command.footer("Exit status: 0 shown, 2 no such subcommand.\n");
  }

  int Run(const SubcommandStart& start, Streams streams) override {
    if (subcommand_.empty()) {
      streams.out << KestrelHelp();
      return kExitDone;
    }
    if (IsSubcommand(subcommand_)) return RunSubcommand({subcommand_, "--help"}, start, streams);
    streams.err << "kestrel help: '" << HostTextAsUtf8(subcommand_) << "' is not a subcommand";
    if (const std::string near = NearestSubcommand(subcommand_); !near.empty()) {
      streams.err << "; did you mean '" << near << "'?\n";
    } else {
      streams.err << "; the subcommands are";
      const char* separator = " ";
      for (const SubcommandEntry& entry : SubcommandTable()) {
        streams.err << separator << entry.name;
        separator = ", ";
      }
      streams.err << "\n";
    }
    return kExitCannotRun;
  }

 private:
  std::string subcommand_;
};

}  // namespace

std::unique_ptr<StandaloneSubcommand> MakeHelpCommand() { return std::make_unique<HelpCommand>(); }

}  // namespace kestrel
