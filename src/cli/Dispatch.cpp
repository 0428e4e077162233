#include "cli/Dispatch.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "cli/Installation.h"
#include "dos/HostNames.h"

namespace kestrel {

namespace {

// A word the editor can only take for a menu: a path, or a name with an
// extension or a drive. No subcommand looks like one.
bool PlainlyAMenu(const std::string& word) { return word.find_first_of("/\\.:") != std::string::npos; }

// The options before the subcommand, for it: refused when one is the
// editor's alone.
Dispatch ToSubcommand(const SubcommandEntry& entry, const std::vector<std::string>& args,
                      const std::vector<EditorWord>& before, size_t at) {
  Dispatch dispatch;
  for (const EditorWord& word : before) {
    const std::string& given = args[word.first];
    const std::string name = given.substr(0, given.find('='));
    if (!SubcommandTakesOption(entry, name)) {
      dispatch.to = Dispatch::To::Refused;
      dispatch.refusal = std::string("kestrel: ") + entry.name + " does not take " + name +
                         " (an option of the editor)\nTry 'kestrel " + entry.name +
                         " --help' for more information.\n";
      return dispatch;
    }
  }
  dispatch.to = Dispatch::To::Subcommand;
  dispatch.subcommand.push_back(entry.name);
  dispatch.subcommand.insert(dispatch.subcommand.end(), args.begin(), args.begin() + static_cast<std::ptrdiff_t>(at));
  dispatch.subcommand.insert(dispatch.subcommand.end(), args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
  return dispatch;
}

}  // namespace

Dispatch DispatchCommandLine(const std::vector<std::string>& args, const StartupMenuFinder& isMenu) {
  const EditorWords read = ReadEditorWords(args);
  const auto operand = std::find_if(read.words.begin(), read.words.end(),
                                    [](const EditorWord& word) { return word.option == nullptr; });
  if (operand == read.words.end() || operand->afterDashes) return {};
  const std::string& word = operand->value;
  if (const SubcommandEntry* entry = FindSubcommand(word))
    return ToSubcommand(*entry, args, std::vector<EditorWord>(read.words.begin(), operand), operand->first);

  // The editor's start-up menu, or a slip of the keyboard: asked only of a
  // word that could be either, and not when the editor opens no menu.
  std::vector<std::string> drives;
  for (const EditorWord& given : read.words) {
    if (given.option == nullptr) continue;
    if (given.option->option == EditorOption::Help || given.option->option == EditorOption::Version) return {};
    if (given.option->option == EditorOption::Drive) drives.push_back(given.value);
  }
  if (PlainlyAMenu(word)) return {};
  const std::string meant = NearestSubcommand(word);
  if (meant.empty() || isMenu(word, drives)) return {};
  Dispatch dispatch;
  dispatch.to = Dispatch::To::Refused;
  dispatch.refusal =
      "kestrel: '" + HostTextAsUtf8(word) + "' is not a subcommand or a menu; did you mean '" + meant + "'?\n";
  return dispatch;
}

bool IsStartupMenu(const std::string& word, const std::vector<std::string>& drives, const SubcommandStart& start) {
  SharedOptions options;
  options.drives = drives;
  auto installation = OpenInstallation(options, start.startDirectory, start.environment);
  if (!installation) return false;
  auto path = MenuArgumentPath(*installation, word);
  return path && installation->dos.Exists(*path);
}

}  // namespace kestrel
