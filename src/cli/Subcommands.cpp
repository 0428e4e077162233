// Subcommands: the table of subcommands and the run that parses a command
// line with CLI11, reads the configuration and hands over.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>

#include "app/CommandLine.h"
#include "cli/Check.h"
#include "cli/NameIndex.h"
#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/DosPath.h"
#include "screen/KeyDecoder.h"
#include "ui/TextWrap.h"

namespace kestrel {

// The table is built on the first call and lives until the program ends, so the row pointers that
// FindSubcommand hands out stay valid. Its order is the order of the help, since SubcommandsHelp
// walks it from the top.
const std::vector<SubcommandEntry>& SubcommandTable() {
  // A row fills one of its two makers: three values leave makeStandalone at its nullptr default,
  // while demo and help put nullptr in the place of make. DefinedCommand tells the kinds apart by
  // make alone.
  static const std::vector<SubcommandEntry> table = {
      {"check", "Checks every menu (or the ones named) and reports what is broken.", MakeCheckCommand},
      {"graph", "Writes the menu tree as a Graphviz DOT graph.", MakeGraphCommand},
      {"dump", "Writes a menu's command table, as the Dump menu prints it.", MakeDumpCommand},
      {"render", "Writes a menu as a caller of a level sees it: ANSI, a web page or a PNG.", MakeRenderCommand},
      {"site", "Writes the menu tree as a static web site a visitor walks as a caller.", MakeSiteCommand},
      {"export", "Writes a menu as a TOML document, for reading and version control.", MakeExportCommand},
      {"import", "Writes a menu file from a TOML document.", MakeImportCommand},
      {"refs", "Lists every command of every menu that leads to a menu.", MakeRefsCommand},
      {"mv", "Renames a menu and rewrites every link to it, all or nothing.", MakeMoveCommand},
      {"demo", "Writes the demo installation into a directory, to try Kestrel on.", nullptr, MakeDemoCommand},
      {"help", "Shows the editor's help, or a subcommand's: kestrel help COMMAND.", nullptr, MakeHelpCommand},
  };
  return table;
}

// The match is exact and minds case: "check" finds its row, "Check" finds none and is left to
// NearestSubcommand.
const SubcommandEntry* FindSubcommand(std::string_view word) {
  const auto& table = SubcommandTable();
  const auto entry = std::find_if(table.begin(), table.end(), [&](const SubcommandEntry& e) { return word == e.name; });
  return entry == table.end() ? nullptr : &*entry;
}

bool IsSubcommand(std::string_view word) { return FindSubcommand(word) != nullptr; }

// A word that differs only in case is answered at once with the table's spelling, so "EXPORT"
// gives "export" without counting edits. Otherwise the names gathered on the way go to
// NearestName.
std::string NearestSubcommand(std::string_view word) {
  const std::string upper = AsciiUpper(word);
  std::vector<std::string> names;
  for (const SubcommandEntry& e : SubcommandTable()) {
    if (upper == AsciiUpper(e.name)) return e.name;
    names.emplace_back(e.name);
  }
  return NearestName(word, names);
}

namespace {

// Where a subcommand's help starts what an option does.
constexpr size_t kOptionColumn = 26;
// Where the editor's help starts what a subcommand does.
constexpr size_t kSubcommandColumn = 10;

// CLI11's help kept within kHelpWidth: each option's text wrapped beside
// its names, and the description, usage and footer at their blanks.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(kOptionColumn); }

  // A positional argument by its name alone ("MENU ...", not CLI11's
  // "MENU MENU ..." of name and type): the usage line says whether it is
  // needed.
  std::string make_option(const CLI::Option* option, bool positional) const override {
    // The dots follow an argument that may take more than one value. An option keeps all its names
    // and gets the value part that make_option_opts writes, such as its type name.
    const std::string names = positional ? make_option_name(option, true) + (option->get_expected_max() > 1 ? " ..." : "")
                                         : make_option_name(option, false) + make_option_opts(option);
    return HelpItem(names, make_option_desc(option), column_width_, kHelpWidth);
  }
  std::string make_description(const CLI::App* app) const override {
    return WrapLines(Formatter::make_description(app), kHelpWidth);
  }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    return WrapLines(Formatter::make_usage(app, std::move(name)), kHelpWidth);
  }
  std::string make_footer(const CLI::App* app) const override {
    return WrapLines(Formatter::make_footer(app), kHelpWidth);
  }
};

// CLI11 keeps references to the fields of `shared` and fills them while parsing, so `shared` must
// stay where it is for as long as `command` is used.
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
  // One of these two is set and the other stays null; RunSubcommand decides by `standalone` which
  // Run to call.
  std::unique_ptr<Subcommand> onInstallation;
  std::unique_ptr<StandaloneSubcommand> standalone;
  SharedOptions shared;
  // Declared last, so it is built after `shared` and destroyed before the objects its options
  // write into.
  CLI::App command;

  // Making one only declares options: no configuration is read and nothing runs. That is why the
  // help and completion functions below can make one just to look at its options.
  DefinedCommand(const SubcommandEntry& entry, const std::string& name) : command(entry.summary, name) {
    command.formatter(std::make_shared<HelpFormatter>());
    if (entry.make != nullptr) {
      onInstallation = entry.make();
      command.footer(kSettingsFooter);
      // The shared options go in before the subcommand's own. SubcommandItems reports options in
      // the order they were added, so its promise of shared ones first rests on this line.
      AddSharedOptions(command, shared);
      onInstallation->Define(command);
    } else {
      standalone = entry.makeStandalone();
      standalone->Define(command);
    }
  }
};

}  // namespace

// The steps go from cheap to costly: find the row, parse the words, then open the installation. A
// usage mistake or a request for help is therefore answered even where the configuration cannot be
// read.
int RunSubcommand(const std::vector<std::string>& args, const SubcommandStart& start, Streams streams) {
  const SubcommandEntry* entry = args.empty() ? nullptr : FindSubcommand(args[0]);
  if (entry == nullptr) {
    streams.err << "kestrel: no such subcommand\n";
    return kExitCannotRun;
  }
  const std::string name = std::string("kestrel ") + entry->name;
  DefinedCommand defined(*entry, name);
  CLI::App& command = defined.command;

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
  try {
    // The reversed list stops short of args[0], the subcommand's own name. For {"site", "OUT",
    // "--level", "10"} CLI11 gets {"10", "--level", "OUT"}.
    command.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would be reported as a mistake with status 2.
    streams.out << command.help();
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    // CLI11's own exit codes are not passed on: each kind of parse error ends with the one status
    // for a command line that cannot run.
    streams.err << name << ": " << e.what() << "\nTry '" << name << " --help' for more information.\n";
    return kExitCannotRun;
  }

  // `streams` is this function's own copy, so the setting reaches the subcommand but not the
  // caller's object.
  streams.colorTerminal = ColorsByDefault(start.outputIsTerminal, start.environment);
  // A standalone subcommand leaves here, before OpenInstallation, and so works where there are no
  // settings at all.
  if (defined.standalone) return defined.standalone->Run(start, streams);
  auto installation = OpenInstallation(defined.shared, start.startDirectory, start.environment);
  if (!installation) {
    streams.err << name << ": " << TerminalText(installation.error()) << "\n";
    return kExitCannotRun;
  }
  // Notes go to standard error and do not stop the run, which keeps standard output clean for a
  // script that reads the result.
  for (const std::string& note : installation->notes) streams.err << name << ": " << TerminalText(note) << "\n";
  return defined.onInstallation->Run(*installation, streams);
}

std::string SubcommandsHelp() {
  std::string out;
  for (const SubcommandEntry& e : SubcommandTable()) out += HelpItem(e.name, e.summary, kSubcommandColumn, kHelpWidth);
  return out;
}

// The list of shared options is worked out from what the subcommands declare, so a new shared
// option that the editor has too appears here without a change to this text.
std::string KestrelHelp() {
  // The editor's options that subcommands take too, which may come before them.
  std::string shared;
  for (const EditorOptionRow& row : EditorOptions()) {
    if (row.option == EditorOption::Help) continue;
    const auto& table = SubcommandTable();
    // One subcommand that takes the option is enough to list it. Each test makes that subcommand's
    // whole command line anew, which is acceptable for a help text but not for a busy loop.
    if (std::none_of(table.begin(), table.end(), [&](const SubcommandEntry& e) {
          return SubcommandTakesOption(e, std::string(row.longName));
        }))
      continue;
    shared += (shared.empty() ? "" : ", ") + std::string(row.longName);
  }
  std::string out = UsageText() + "\nSubcommands, which work without the screen (kestrel help COMMAND):\n" +
                    SubcommandsHelp();
  out += WrapLines("The editor's options that a subcommand takes too (" + shared +
                       ") may also come before it. A menu named like a subcommand opens with kestrel -- NAME.\n",
                   kHelpWidth);
  out += "\nKeys beyond those of the PC program (which all work as they did there):\n" + AddedKeysHelp();
  out += "\nKeys that terminals often keep for themselves:\n";
  for (const std::string& line : KeyAlternativesHelp()) out += "  " + line + "\n";
  return out;
}

// The answer comes from the same definition that parsing uses, so the two cannot disagree. The
// lookup gives nullptr for an unknown name instead of throwing.
bool SubcommandTakesOption(const SubcommandEntry& entry, const std::string& option) {
  const DefinedCommand defined(entry, entry.name);
  return defined.command.get_option_no_throw(option) != nullptr;
}

namespace {

// "FORMAT:{text,json}": the value's name, then what its checks say; a check
// that lists the values gives them in braces.
void ReadTypeName(const std::string& typeName, CommandLineItem& item) {
  std::size_t start = 0;
  // The bound includes the end of the string, so an empty type name still gets one pass and an
  // empty valueName. "FORMAT:{text,json}" has 18 characters: the first part ends at 6, the second
  // runs from 7 to 18, and start becomes 19, which ends the loop.
  for (bool first = true; start <= typeName.size(); first = false) {
    std::size_t end = typeName.find(':', start);
    if (end == std::string::npos) end = typeName.size();
    const std::string part = typeName.substr(start, end - start);
    if (first) {
      // The first part is the name even if it has braces; later parts count only when braces
      // enclose them, and what other checks say is dropped.
      item.valueName = part;
    } else if (part.size() >= 2 && part.front() == '{' && part.back() == '}') {
      // The braces are cut off before splitting at commas, so "{text,json}" gives "text" and
      // "json", and "{}" gives no choices.
      std::istringstream values(part.substr(1, part.size() - 2));
      for (std::string value; std::getline(values, value, ',');) item.choices.push_back(value);
    }
    start = end + 1;
  }
}

}  // namespace

std::vector<CommandLineItem> SubcommandItems(const SubcommandEntry& entry) {
  // The option pointers below belong to this object; the items copy their text, so nothing
  // returned refers to it after the function ends.
  DefinedCommand defined(entry, entry.name);
  const CLI::App& command = defined.command;
  std::vector<CommandLineItem> items;
  for (const CLI::Option* option : command.get_options()) {
    if (option == command.get_help_ptr()) continue;
    CommandLineItem item;
    // CLI11 stores names without their dashes, so they are put back here, long names before short
    // ones.
    for (const std::string& name : option->get_lnames()) item.names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) item.names.push_back("-" + name);
    // A switch has a type size of 0 and skips this, which leaves its valueName empty as
    // CommandLineItem promises.
    if (option->get_type_size_max() > 0) ReadTypeName(option->get_type_name(), item);
    // This is for arguments only: --drive may be repeated, but each use takes one value, so it is
    // not marked.
    item.manyValues = !option->nonpositional() && option->get_items_expected_max() > 1;
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<std::string> SubcommandOptionNames(const SubcommandEntry& entry) {
  std::vector<std::string> names;
  // Arguments have no names in their items, so they add nothing here.
  for (const CommandLineItem& item : SubcommandItems(entry)) names.insert(names.end(), item.names.begin(), item.names.end());
  return names;
}

}  // namespace kestrel
