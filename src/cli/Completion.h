// Completion: what the word being typed on a kestrel command line can
// become, for the shell completion scripts (completions/ in the sources).
// They run "kestrel __complete WORDS..." with the words after "kestrel",
// the one under the cursor last (empty when a new word begins), and read
// the answer of CompletionText. The subcommands, their options and the
// editor's come from the tables the parsers and the help are made of; menu
// names come from the menu directory, found as the command would find it
// (KESTREL.CTL, CONFIG.BBS, and the --drive and --menus given before).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Subcommand.h"

namespace kestrel {

// The hidden first argument that asks for a completion.
inline constexpr std::string_view kCompleteCommand = "__complete";

struct Completion {
  enum class Kind { Words, Files, Directories };
  Kind kind = Kind::Words;
  // Words: each one the whole word, the typed part included.
  std::vector<std::string> words;
  // Files and Directories (which the shell lists): what stands in the word
  // before the path ("C=" of --drive C=DIR, "--menus="), and for Files the
  // extension the names should have, in any case (".toml"), empty for any.
  std::string prefix;
  std::string extension;

  bool operator==(const Completion&) const = default;
};

Completion Complete(const std::vector<std::string>& words, const SubcommandStart& start);

// The answer as the scripts read it, one thing a line: "words", "files"
// or "directories"; the prefix; the extension; then the words.
std::string CompletionText(const Completion& completion);

}  // namespace kestrel
