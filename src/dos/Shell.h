// Shell: the command interpreter, as DOS's COMMAND.COM is run: "/C line"
// runs one command line, no command starts an interactive shell. The
// interpreter is $COMSPEC if set, else $SHELL, else /bin/sh; a command line
// is run as `<interpreter> -c line`. Leaving and restoring the full screen
// around a run is the caller's job.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/Environment.h"
#include "dos/Result.h"

namespace kestrel {

// $COMSPEC, else $SHELL, else "/bin/sh"; empty values count as unset.
std::string CommandInterpreter(const EnvironmentLookup& environment);

// `word` as one quoted word for the command interpreter: in single quotes,
// an inner quote written as '\'' (sh, bash, zsh, fish and csh all read it so).
std::string QuotedWord(std::string_view word);

// `commandLine` followed by each argument as a quoted word.
std::string CommandWithArguments(std::string_view commandLine, const std::vector<std::string>& arguments);

class Shell {
 public:
  explicit Shell(std::string interpreter) : interpreter_(std::move(interpreter)) {}
  explicit Shell(const EnvironmentLookup& environment)
      : interpreter_(CommandInterpreter(environment)) {}

  const std::string& Interpreter() const { return interpreter_; }

  // Runs `commandLine` with host directory `directory` as the child's
  // working directory and waits for it, the terminal and the standard
  // streams handed to it. While it runs this process ignores SIGINT and
  // SIGQUIT, as system() does, so that Ctrl-C reaches only the child.
  // Returns the exit status (128 + N when signal N ended it); fails only
  // when the interpreter could not be started.
  Result<int> Run(std::string_view directory, std::string_view commandLine) const;

  // The same, with `arguments` (file names taken from a menu, say) after the
  // operator's command line, each one quoted so that the interpreter takes
  // it as one word and nothing in it (";", "$(...)", backquotes, blanks) is
  // acted on. The command line itself is still the interpreter's to read.
  Result<int> Run(std::string_view directory, std::string_view commandLine,
                  const std::vector<std::string>& arguments) const;

  // An interactive shell in `directory`; returns when the operator leaves it.
  Result<int> RunInteractive(std::string_view directory) const;

 private:
  Result<int> Start(std::string_view directory, const std::string* commandLine) const;

  std::string interpreter_;
};

}  // namespace kestrel
