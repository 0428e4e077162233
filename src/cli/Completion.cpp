#include "cli/Completion.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "cli/Installation.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"

namespace kestrel {
namespace {

// The editor's command line as the subcommands' are described: its
// options, then the start-up menu.
std::vector<CommandLineItem> EditorItems() {
  std::vector<CommandLineItem> items;
  for (const EditorOptionRow& row : EditorOptions()) {
    CommandLineItem item;
    if (!row.shortName.empty()) item.names.emplace_back(row.shortName);
    item.names.emplace_back(row.longName);
    item.valueName = row.value;
    items.push_back(std::move(item));
  }
  items.push_back(CommandLineItem{{}, "MENU", {}, false});
  return items;
}

const SubcommandEntry* FindSubcommand(std::string_view word) {
  for (const SubcommandEntry& entry : SubcommandTable())
    if (word == entry.name) return &entry;
  return nullptr;
}

// Whether the subcommands take the editor's option `name` too: such
// options may stand before the subcommand ("kestrel --drive C=DIR check").
bool SharedWithSubcommands(std::string_view name) {
  for (const SubcommandEntry& entry : SubcommandTable()) {
    const std::vector<std::string> names = SubcommandOptionNames(entry);
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  }
  return false;
}

const CommandLineItem* FindOption(const std::vector<CommandLineItem>& items, std::string_view name) {
  for (const CommandLineItem& item : items)
    if (std::find(item.names.begin(), item.names.end(), name) != item.names.end()) return &item;
  return nullptr;
}

// The argument that the one after `given` arguments is.
const CommandLineItem* ArgumentAt(const std::vector<CommandLineItem>& items, std::size_t given) {
  std::size_t index = 0;
  for (const CommandLineItem& item : items) {
    if (!item.names.empty()) continue;
    if (index == given || item.manyValues) return &item;
    ++index;
  }
  return nullptr;
}

bool IsOptionWord(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A menu name as the typed part spells it: in lower case when that is
// typed in lower case, in upper case when in upper case, else as on disk.
std::string InTypedCase(std::string name, std::string_view typed) {
  const bool lower = std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const bool upper = std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (lower == upper) return name;
  for (char& c : name) {
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The words before the one being typed, read as the command line is.
class LineSoFar {
 public:
  explicit LineSoFar(const std::vector<std::string>& words) : items_(EditorItems()) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i) Take(words[i]);
  }

  Completion Complete(const std::string& typed, const SubcommandStart& start) const {
    if (awaitingValue_ != nullptr) return ValueOf(*awaitingValue_, typed, "", start);
    if (!optionsEnded_ && StartsWith(typed, "--") && typed.find('=') != std::string::npos) {
      const std::size_t equals = typed.find('=');
      const CommandLineItem* item = FindOption(items_, std::string_view(typed).substr(0, equals));
      if (item == nullptr || item->valueName.empty()) return {};
      return ValueOf(*item, typed.substr(equals + 1), typed.substr(0, equals + 1), start);
    }
    Completion completion;
    if (!optionsEnded_ && StartsWith(typed, "-")) {
      for (const CommandLineItem& item : items_)
        for (const std::string& name : item.names)
          if (StartsWith(name, typed)) completion.words.push_back(name);
      return completion;
    }
    if (const CommandLineItem* argument = ArgumentAt(items_, arguments_)) completion = ValueOf(*argument, typed, "", start);
    if (SubcommandMayFollow() && completion.kind == Completion::Kind::Words) {
      std::vector<std::string> names;
      for (const SubcommandEntry& entry : SubcommandTable())
        if (StartsWith(entry.name, typed)) names.emplace_back(entry.name);
      completion.words.insert(completion.words.begin(), names.begin(), names.end());
      // A menu named like a subcommand ("CHECK.MNU" as "check") once.
      std::vector<std::string> once;
      for (const std::string& word : completion.words)
        if (std::find(once.begin(), once.end(), word) == once.end()) once.push_back(word);
      completion.words = std::move(once);
    }
    return completion;
  }

 private:
  void Take(const std::string& word) {
    if (awaitingValue_ != nullptr) {
      Record(*awaitingValue_, word);
      awaitingValue_ = nullptr;
      return;
    }
    if (!optionsEnded_ && word == "--") {
      optionsEnded_ = true;
      return;
    }
    if (!optionsEnded_ && IsOptionWord(word)) {
      const std::size_t equals = StartsWith(word, "--") ? word.find('=') : std::string::npos;
      const std::string name = word.substr(0, equals);
      const CommandLineItem* item = FindOption(items_, name);
      if (onEditorLine_ && !SharedWithSubcommands(name)) onlyShared_ = false;
      if (item == nullptr || item->valueName.empty()) return;
      if (equals != std::string::npos)
        Record(*item, word.substr(equals + 1));
      else
        awaitingValue_ = item;
      return;
    }
    if (SubcommandMayFollow()) {
      if (const SubcommandEntry* entry = FindSubcommand(word)) {
        items_ = SubcommandItems(*entry);
        onEditorLine_ = false;
        return;
      }
    }
    ++arguments_;
  }

  // The first argument names a subcommand, also after the options the
  // editor and the subcommands share; after "--" it is a menu.
  bool SubcommandMayFollow() const { return onEditorLine_ && arguments_ == 0 && !optionsEnded_ && onlyShared_; }

  // The options that lead to the menus.
  void Record(const CommandLineItem& item, const std::string& value) {
    const auto named = [&](std::string_view name) {
      return std::find(item.names.begin(), item.names.end(), name) != item.names.end();
    };
    if (named("--drive")) given_.drives.push_back(value);
    if (named("--menus")) given_.menus = value;
  }

  Completion ValueOf(const CommandLineItem& item, const std::string& typed, const std::string& prefix,
                     const SubcommandStart& start) const {
    Completion completion;
    const std::string& value = item.valueName;
    if (!item.choices.empty()) {
      for (const std::string& choice : item.choices)
        if (StartsWith(choice, typed)) completion.words.push_back(prefix + choice);
      return completion;
    }
    const auto paths = [&](Completion::Kind kind, std::string before, std::string extension = "") {
      completion.kind = kind;
      completion.prefix = std::move(before);
      completion.extension = std::move(extension);
      return completion;
    };
    if (value == "MENU") {
      // A path is taken from the current directory, a plain name from the menu directory.
      if (typed.find('/') != std::string::npos) return paths(Completion::Kind::Files, prefix, ".MNU");
      for (const std::string& name : MenuNames(typed, start)) completion.words.push_back(prefix + name);
      return completion;
    }
    if (value.ends_with("=DIR")) {  // a drive letter, "=", the directory
      const std::size_t equals = typed.find('=');
      if (equals == std::string::npos) return completion;
      return paths(Completion::Kind::Directories, prefix + typed.substr(0, equals + 1));
    }
    if (value == "DIR") return paths(Completion::Kind::Directories, prefix);
    if (value.starts_with("FILE")) return paths(Completion::Kind::Files, prefix, value.substr(4));
    if (value == "DEST") return paths(Completion::Kind::Files, prefix);
    return completion;  // a number, a name of the operator's: nothing to offer
  }

  // The menus of the menu directory whose names begin with `typed`
  // (ignoring case), without their extension.
  std::vector<std::string> MenuNames(std::string_view typed, const SubcommandStart& start) const {
    auto installation = OpenInstallation(given_, start.startDirectory, start.environment);
    if (!installation) return {};
    auto listing = ListMenuDirectory(*installation);
    if (!listing) return {};
    std::vector<std::string> names;
    for (const std::string& file : listing->names) {
      const std::string name = HostTextAsUtf8(WithoutMenuExtension(file));
      if (name.size() < typed.size() || !EqualsIgnoringCase(std::string_view(name).substr(0, typed.size()), typed))
        continue;
      names.push_back(InTypedCase(name, typed));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  std::vector<CommandLineItem> items_;  // what the line being typed takes
  bool onEditorLine_ = true;            // no subcommand named (yet)
  bool onlyShared_ = true;              // every option so far is one the subcommands take too
  bool optionsEnded_ = false;           // after "--"
  std::size_t arguments_ = 0;
  const CommandLineItem* awaitingValue_ = nullptr;  // the option the next word is the value of
  SharedOptions given_;
};

}  // namespace

Completion Complete(const std::vector<std::string>& words, const SubcommandStart& start) {
  return LineSoFar(words).Complete(words.empty() ? std::string() : words.back(), start);
}

std::string CompletionText(const Completion& completion) {
  std::string text;
  switch (completion.kind) {
    case Completion::Kind::Words: text = "words"; break;
    case Completion::Kind::Files: text = "files"; break;
    case Completion::Kind::Directories: text = "directories"; break;
  }
  text += "\n" + completion.prefix + "\n" + completion.extension + "\n";
  for (const std::string& word : completion.words) text += word + "\n";
  return text;
}

}  // namespace kestrel
