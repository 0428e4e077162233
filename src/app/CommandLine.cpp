#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "commands/CommandList.h"
#include "text/TextEditor.h"

namespace kestrel {

std::span<const EditorOptionRow> EditorOptions() {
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
    if (arg == row.shortName || arg == row.longName) return &row;
    if (!row.value.empty() && arg.size() > row.longName.size() && arg.starts_with(row.longName) &&
        arg[row.longName.size()] == '=')
      return &row;
  }
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      if (!cl.menu) cl.menu = a;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const EditorOptionRow* row = RowOf(a);
    if (row == nullptr) {
      cl.error = "unknown option '" + a + "'";
      break;
    }
    std::string value;
    if (!row->value.empty()) {
      if (a.size() > row->longName.size()) {
        value = a.substr(row->longName.size() + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        cl.error = std::string(row->longName) + " needs a value";
        break;
      }
    }
    switch (row->option) {
      case EditorOption::Drive: cl.drives.push_back(value); break;
      case EditorOption::Printer: cl.printer = value; break;
      case EditorOption::Setup: cl.setup = true; break;
      case EditorOption::Help: cl.help = true; break;
      case EditorOption::Version: cl.version = true; break;
    }
  }
  return cl;
}

namespace {

// `line` (a name and the blanks after it), then `text` beside it, cut at
// the last blank that fits in 76 columns and going on at `column`.
void AppendColumns(std::ostream& out, std::string line, std::string_view text, size_t column) {
  constexpr size_t kWidth = 76;
  while (line.size() + text.size() > kWidth) {
    const size_t cut = text.rfind(' ', kWidth - line.size());
    if (cut == std::string_view::npos || cut == 0) break;  // a word longer than the column
    out << line << text.substr(0, cut) << "\n";
    text.remove_prefix(cut + 1);
    line.assign(column, ' ');
  }
  out << line << text << "\n";
}

}  // namespace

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
  // The names in a column, what they do beside them.
  constexpr size_t kTextColumn = 20;
  for (const EditorOptionRow& row : EditorOptions()) {
    std::string line = "  " + OptionNames(row);
    line.resize(std::max(kTextColumn, line.size() + 1), ' ');
    AppendColumns(out, line, row.help, kTextColumn);
  }
  return out.str();
}

std::vector<AddedKeys> AddedKeyTables() {
  return {{"In the command list", AddedListKeys()}, {"In the text editor", AddedEditorKeys()}};
}

std::string AddedKeysHelp() {
  std::ostringstream out;
  constexpr size_t kTextColumn = 30;
  for (const AddedKeys& table : AddedKeyTables()) {
    out << "  " << table.screen << ":\n";
    for (const KeyHelp& row : table.keys) {
      std::string line = "    " + std::string(row.keys) + "  ";
      if (line.size() > kTextColumn) {  // keys too long for the column: what they do goes below
        out << "    " << row.keys << "\n";
        line.clear();
      }
      line.resize(kTextColumn, ' ');
      AppendColumns(out, line, row.does, kTextColumn);
    }
  }
  return out.str();
}

}  // namespace kestrel
