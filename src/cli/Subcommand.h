// Subcommand: work Kestrel does without the screen, for scripts, cron jobs
// and CI, chosen by the first argument: "kestrel check", "kestrel graph"...
// Each one declares its own arguments and options (with CLI11, which also
// writes its --help), gets the shared ones (--drive, --menus, --text) from
// the framework, and runs on the installation they lead to, writing to
// standard output and standard error.
//
// The subcommands are rows of one table, SubcommandTable() in
// Subcommands.cpp. A new one is a class deriving from Subcommand in a file
// of its own, with a Make...Command() function declared below and one row
// in that table; nothing else changes.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/Environment.h"

namespace CLI {
class App;
}

namespace kestrel {

struct Installation;

// Exit statuses every subcommand keeps to.
inline constexpr int kExitDone = 0;        // nothing wrong
inline constexpr int kExitFindings = 1;    // it ran and found something wrong (or refused its input)
inline constexpr int kExitCannotRun = 2;   // the command line, the configuration or a file kept it from running

struct Streams {
  std::ostream& out;
  std::ostream& err;
  // Whether `out` is a terminal to write colours to when the command line
  // does not say (ColorsByDefault); the framework tells the subcommands.
  bool colorTerminal = false;
};

// What the run starts from: the directory the command runs in (a host
// path), the environment (KESTREL_DRIVES, NO_COLOR) and whether standard
// output is a terminal.
struct SubcommandStart {
  std::string startDirectory;
  EnvironmentLookup environment;
  bool outputIsTerminal = false;
};

// What every subcommand has: its own arguments and options.
class SubcommandDefinition {
 public:
  virtual ~SubcommandDefinition() = default;
  // Adds the subcommand's own arguments and options to `command`; their
  // values land in the object.
  virtual void Define(CLI::App& command) = 0;
};

// A subcommand that works on the installation the settings lead to: it
// takes the shared options too.
class Subcommand : public SubcommandDefinition {
 public:
  // Runs once the command line is understood and the configuration read.
  // Returns the exit status.
  virtual int Run(Installation& installation, Streams streams) = 0;
};

// A subcommand that needs no installation (demo, which makes one): no
// settings are read and the shared options are not offered.
class StandaloneSubcommand : public SubcommandDefinition {
 public:
  virtual int Run(const SubcommandStart& start, Streams streams) = 0;
};

struct SubcommandEntry {
  const char* name;
  const char* summary;  // one line for the help
  // One of the two makes it.
  std::unique_ptr<Subcommand> (*make)();
  std::unique_ptr<StandaloneSubcommand> (*makeStandalone)() = nullptr;
};

// Every subcommand, in the order the help lists them.
const std::vector<SubcommandEntry>& SubcommandTable();

// The row of the subcommand named `word`; nullptr when there is none.
const SubcommandEntry* FindSubcommand(std::string_view word);
bool IsSubcommand(std::string_view word);

// Whether the subcommand takes the option `option` ("--drive", "-h").
bool SubcommandTakesOption(const SubcommandEntry& entry, const std::string& option);

// The subcommand that `word` looks like a slip of the keyboard for: the
// same name in other case ("Check"), or the nearest within a few edits as
// NearestName counts them ("exprot"); empty when none is near.
std::string NearestSubcommand(std::string_view word);

// Runs `args` (args[0] naming the subcommand). Usage mistakes and a
// configuration that cannot be read go to `streams.err` with status 2.
int RunSubcommand(const std::vector<std::string>& args, const SubcommandStart& start, Streams streams);

// Lines for the editor's --help: each subcommand and its summary.
std::string SubcommandsHelp();

// The whole of "kestrel --help": the editor's usage and options, the
// subcommands, and the alternatives for the keys terminals keep.
std::string KestrelHelp();

// One option or argument of a subcommand's command line, as its help shows
// it (for shell completion).
struct CommandLineItem {
  std::vector<std::string> names;    // "--format", "-o"; none for an argument
  std::string valueName;             // "FORMAT", "MENU", "L=DIR"; empty for a switch
  std::vector<std::string> choices;  // the values it takes, where it lists them ("text", "json")
  bool manyValues = false;           // an argument that takes any number of words
};

// What a subcommand takes: the shared options first, then its own options
// and arguments in the order it defines them; --help left out.
std::vector<CommandLineItem> SubcommandItems(const SubcommandEntry& entry);

// The options a subcommand takes, the shared ones first, as its help names
// them ("--drive", "--format"); --help left out.
std::vector<std::string> SubcommandOptionNames(const SubcommandEntry& entry);

// The subcommands there are.
std::unique_ptr<Subcommand> MakeCheckCommand();
std::unique_ptr<Subcommand> MakeGraphCommand();
std::unique_ptr<Subcommand> MakeDumpCommand();
std::unique_ptr<Subcommand> MakeRenderCommand();
std::unique_ptr<Subcommand> MakeSiteCommand();

// The screen as a terminal would draw it from the top: each row up to its
// last cell that is not a grey-on-black blank, the rows up to the last such
// row, colours as ANSI SGR sequences (bright as bold, blink as 5), in UTF-8
// or in the PC's own bytes with CR LF line ends; the colours are reset at
// the end of each coloured row. Used by "kestrel render".
class TextScreen;
std::string ScreenAsAnsi(const TextScreen& screen, bool cp437);
std::unique_ptr<Subcommand> MakeExportCommand();
std::unique_ptr<Subcommand> MakeImportCommand();
std::unique_ptr<Subcommand> MakeRefsCommand();
std::unique_ptr<Subcommand> MakeMoveCommand();
std::unique_ptr<StandaloneSubcommand> MakeDemoCommand();
std::unique_ptr<StandaloneSubcommand> MakeHelpCommand();

}  // namespace kestrel
