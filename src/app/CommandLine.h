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
  bool noMouse = false;  // the mouse left to the terminal
  bool help = false;
  bool version = false;
  std::string error;  // set when the command line cannot be understood
};

// The editor's options, one row each: the parser, --help and the manual
// page's test all read this table.
enum class EditorOption { Drive, Printer, Setup, NoMouse, Help, Version };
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

// The command line word by word as the editor reads it: each option with
// its value, and the operands (the first is the menu). Read up to the first
// mistake, which `error` then names.
struct EditorWord {
  const EditorOptionRow* option = nullptr;  // nullptr for an operand
  std::string value;                        // the option's value ("" for a switch), or the operand
  size_t first = 0, end = 0;                // its words: args[first] .. args[end - 1]
  bool afterDashes = false;                 // an operand after "--", whatever it looks like
};
struct EditorWords {
  std::vector<EditorWord> words;
  std::string error;
};
EditorWords ReadEditorWords(const std::vector<std::string>& args);

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Whether Kestrel takes the mouse (where the terminal reports one): not
// with --no-mouse, nor with KESTREL_MOUSE (its value given) 0, no or off.
bool WantsMouse(const CommandLine& commandLine, const std::optional<std::string>& kestrelMouse);

// The editor's part of --help: the usage and its options (the subcommands
// and the key alternatives follow, from their own tables).
std::string UsageText();

// No line of a help is longer than this: it fits a terminal of 80 columns
// with room to spare.
inline constexpr size_t kHelpWidth = 76;

// The keys of the command list and the text editor beyond the PC program's,
// screen by screen, from their key tables.
struct AddedKeys {
  std::string_view screen;  // "In the command list"
  std::span<const KeyHelp> keys;
};
std::vector<AddedKeys> AddedKeyTables();
// What the mouse does, screen by screen ("In the command list", "a click
// moves the cursor bar, ..."), and how to leave it to the terminal.
std::span<const KeyHelp> MouseHelp();
inline constexpr std::string_view kMouseNote =
    "Kestrel takes the mouse where the terminal reports it (xterm and its kin, tmux, screen); "
    "--no-mouse or KESTREL_MOUSE=0 leave it to the terminal. In most terminals Shift with the mouse "
    "selects text as usual all the same.";
// The same as lines of --help, the mouse's after the keys'.
std::string AddedKeysHelp();

}  // namespace kestrel
