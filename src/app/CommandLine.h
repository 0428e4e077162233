// CommandLine: what the operator asked for when starting kestrel.
//   kestrel [options] [MENU]
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Key.h"

namespace kestrel {

struct CommandLine {
  std::optional<std::string> menu;  // the start-up menu; further arguments are ignored
  std::vector<std::string> drives;  // "C=DIR" values of --drive, in order
  std::optional<std::string> printer;
  bool setup = false;  // the SET UP dialog first
  bool help = false;
  bool version = false;
  std::string error;  // set when the command line cannot be understood
};

// The editor's options, one row each: the parser, --help and the manual
// page's test all read this table.
enum class EditorOption { Drive, Printer, Setup, Help, Version };
struct EditorOptionRow {
  EditorOption option;
  std::string_view shortName;  // "-h"; empty for none
  std::string_view longName;   // "--help"
  std::string_view value;      // what follows it ("L=DIR"); empty for a switch
  std::string_view help;       // what it does, one paragraph
};
std::span<const EditorOptionRow> EditorOptions();

// "-h, --help", "--drive L=DIR": the option as the help names it.
std::string OptionNames(const EditorOptionRow& row);

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help (the key alternatives come from the terminal layer).
std::string UsageText();

// The keys of the command list and the text editor beyond the PC program's,
// screen by screen, from their key tables.
struct AddedKeys {
  std::string_view screen;  // "In the command list"
  std::span<const KeyHelp> keys;
};
std::vector<AddedKeys> AddedKeyTables();
// The same as lines of --help.
std::string AddedKeysHelp();

}  // namespace kestrel
