/*
 * Turns the arguments of a start into settings and builds the help from the same option table.
 * ReadEditorWords() matches each argument against the EditorOptions() rows and records which
 * arguments it used; ParseCommandLine() folds those words into a CommandLine, and WantsMouse()
 * weighs the result against the environment's value. The first mistake ends the reading, but what
 * was read before it is still passed on, so a caller has to look at the error first. UsageText()
 * and AddedKeysHelp() only format tables, so a new option row shows up in the help by itself.
 */
#include "app/CommandLine.h"

#include <array>
#include <cctype>
#include <sstream>

#include "commands/CommandList.h"
#include "text/TextEditor.h"
#include "ui/TextWrap.h"

namespace kestrel {

namespace {
// Where the editor's help starts what an option does.
constexpr size_t kOptionColumn = 20;
}  // namespace

std::span<const EditorOptionRow> EditorOptions() {
  // Static storage keeps the rows in place after the return: the span refers to them, and each
  // EditorWord for an option keeps a pointer to its row.
  static constexpr std::array kOptions = {
      EditorOptionRow{EditorOption::Drive, "", "--drive", "L=DIR",
                      "map the DOS drive L: to the directory DIR; may be given more than once "
                      "(also KESTREL_DRIVES=\"C=DIR;D=DIR\")"},
      EditorOptionRow{EditorOption::Printer, "", "--printer", "DEST",
                      "where printed listings go: a file or device to append to, or |COMMAND to pipe "
                      "into (also KESTREL_PRINTER; default |lp)"},
      EditorOptionRow{EditorOption::Setup, "", "--setup", "",
                      "open the SET UP dialog first, before the QuickBBS files are read (to mend a "
                      "QuickBBS directory that leads nowhere)"},
      EditorOptionRow{EditorOption::NoMouse, "", "--no-mouse", "",
                      "leave the mouse to the terminal, to select text with it as without Kestrel "
                      "(also KESTREL_MOUSE=0)"},
      EditorOptionRow{EditorOption::Help, "-h", "--help", "", "show this help and exit"},
      EditorOptionRow{EditorOption::Version, "-V", "--version", "",
                      "show the version (and the build's commit) and exit"},
  };
  return kOptions;
}

std::string OptionNames(const EditorOptionRow& row) {
  std::string names;
  if (!row.shortName.empty()) names.append(row.shortName).append(", ");
  names.append(row.longName);
  if (!row.value.empty()) names.append(" ").append(row.value);
  return names;
}

namespace {

// The row an argument names: "-h", "--drive", "--drive=C=DIR".
const EditorOptionRow* RowOf(const std::string& arg) {
  for (const EditorOptionRow& row : EditorOptions()) {
    // An empty argument would equal the empty short name of --drive, so the caller must sort those
    // out beforehand, as ReadEditorWords() does.
    if (arg == row.shortName || arg == row.longName) return &row;
    // Only options with a value accept the "=" form: "--drive=C=DIR" has '=' at index 7, right
    // after the name, while "--drives" has 's' there and "--help=x" matches no row.
    if (!row.value.empty() && arg.size() > row.longName.size() && arg.starts_with(row.longName) &&
        arg[row.longName.size()] == '=')
      return &row;
  }
  return nullptr;
}

}  // namespace

EditorWords ReadEditorWords(const std::vector<std::string>& args) {
  EditorWords read;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" are operands too. The empty test must come before a[0] is
    // looked at.
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      read.words.push_back(EditorWord{nullptr, a, i, i + 1, optionsEnded});
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const EditorOptionRow* row = RowOf(a);
    if (row == nullptr) {
      read.error = "unknown option '" + a + "'";
      break;
    }
    EditorWord word{row, "", i, i + 1, false};
    if (!row->value.empty()) {
      // A longer argument can only be the "=" form, because no row with a value has a short name.
      // For "--drive=C=DIR" substr(8) leaves "C=DIR", later '=' signs included; "--drive=" gives
      // an empty value.
      if (a.size() > row->longName.size()) {
        word.value = a.substr(row->longName.size() + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, even with a leading dash. Advancing i
        // keeps the loop from reading it again as an operand: "--drive" at 0 and "C=DIR" at 1 give
        // first 0, end 2.
        word.value = args[++i];
        word.end = i + 1;
      } else {
        read.error = std::string(row->longName) + " needs a value";
        break;
      }
    }
    read.words.push_back(std::move(word));
  }
  return read;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  const EditorWords read = ReadEditorWords(args);
  CommandLine cl;
  cl.error = read.error;
  for (const EditorWord& word : read.words) {
    if (word.option == nullptr) {
      // Tests whether a menu was set, not whether it has text, so an empty first operand counts
      // and later ones are passed over.
      if (!cl.menu) cl.menu = word.value;
      continue;
    }
    switch (word.option->option) {
      case EditorOption::Drive: cl.drives.push_back(word.value); break;
      // A repeated --printer replaces the earlier value, whereas each --drive is added to the
      // list.
      case EditorOption::Printer: cl.printer = word.value; break;
      case EditorOption::Setup: cl.setup = true; break;
      case EditorOption::NoMouse: cl.noMouse = true; break;
      case EditorOption::Help: cl.help = true; break;
      case EditorOption::Version: cl.version = true; break;
    }
  }
  return cl;
}

bool WantsMouse(const CommandLine& commandLine, const std::optional<std::string>& kestrelMouse) {
  if (commandLine.noMouse) return false;
  // An unset variable leaves the mouse on, and so does any value not refused below, the empty one
  // included.
  if (!kestrelMouse) return true;
  std::string value = *kestrelMouse;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes above 127 can be where char is signed.
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value != "0" && value != "no" && value != "off";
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
         "Options:\n";
  for (const EditorOptionRow& row : EditorOptions())
    out << HelpItem(OptionNames(row), row.help, kOptionColumn, kHelpWidth);
  return out.str();
}

std::vector<AddedKeys> AddedKeyTables() {
  return {{"In the command list", AddedListKeys()}, {"In the text editor", AddedEditorKeys()}};
}

std::span<const KeyHelp> MouseHelp() {
  static constexpr KeyHelp kHelp[] = {
      {"In the main menu", "a click opens a menu or runs an entry; one outside the menus closes them, as Escape does"},
      {"In the command list", "a click moves the cursor bar, a double click acts as Return; the wheel scrolls"},
      {"In the file picker", "a click highlights a name, a double click picks it (or enters the directory); the "
                             "wheel scrolls"},
      {"In the colour chooser", "a click moves the marker, a double click chooses"},
      {"In the text editor", "a click puts the cursor there; the wheel scrolls"},
      {"In the board and type choosers", "a click highlights, a double click picks; the wheel scrolls"},
      {"In a question", "a click on an answer it shows (Y, N) answers with it"},
  };
  return kHelp;
}

std::string AddedKeysHelp() {
  std::ostringstream out;
  // Shared by the key rows and the mouse rows, so that their descriptions line up.
  constexpr size_t kKeyColumn = 30;
  for (const AddedKeys& table : AddedKeyTables()) {
    out << "  " << table.screen << ":\n";
    for (const KeyHelp& row : table.keys) out << HelpItem("  " + std::string(row.keys), row.does, kKeyColumn, kHelpWidth);
  }
  out << "  With the mouse:\n";
  for (const KeyHelp& row : MouseHelp()) out << HelpItem("  " + std::string(row.keys), row.does, kKeyColumn, kHelpWidth);
  // Wrapped two short of the full width, at 74, to leave room for the two blanks put before each
  // line.
  for (const std::string& line : WrapText(kMouseNote, kHelpWidth - 2)) out << "  " << line << "\n";
  return out.str();
}

}  // namespace kestrel
