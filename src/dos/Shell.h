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

// The shells whose start-up Kestrel knows, by the interpreter's file name:
// bash; zsh; the plain POSIX shells (sh, dash, ash), which read the file
// that $ENV names; anything else.
enum class ShellKind { Bash, Zsh, Posix, Other };
ShellKind KindOfShell(std::string_view interpreter);

// How an interactive shell is started so that EXIT, in any case, leaves it
// as it left COMMAND.COM: start-up files of ours, written into `directory`
// (a host path), define EXIT, Exit, eXiT... and then read the operator's
// own start-up files, so that the prompt and the habits stay.
//   bash   --rcfile DIR/bashrc -i; it reads ~/.bashrc
//   zsh    ZDOTDIR=DIR, -i; DIR/.zshenv and DIR/.zshrc read the operator's
//          own from $ZDOTDIR (or $HOME), and ZDOTDIR is theirs again
//   POSIX  ENV=DIR/shrc, -i; it reads the file the operator's $ENV names,
//          and ENV is theirs again
//   other  nothing of ours
struct ShellStart {
  std::vector<std::string> arguments;  // after the interpreter
  std::vector<std::string> settings;   // "NAME=VALUE" for the shell's environment
  std::vector<std::pair<std::string, std::string>> files;  // name in `directory`, contents
  bool takesExit = false;              // EXIT leaves it
};
ShellStart ExitWordStart(ShellKind kind, const std::string& directory, const EnvironmentLookup& environment);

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

  // An interactive shell in `directory`; returns when the operator leaves
  // it. Bash, zsh and the POSIX shells are started so that EXIT leaves them
  // (ExitWordStart); their start-up files live in a directory of their own
  // under $TMPDIR (or /tmp) while the shell runs.
  Result<int> RunInteractive(std::string_view directory) const;
  // Whether EXIT leaves the interactive shell; otherwise "exit" does.
  bool TakesExitWord() const { return KindOfShell(interpreter_) != ShellKind::Other; }

 private:
  Result<int> Start(std::string_view directory, const std::string* commandLine,
                    const ShellStart& start = {}) const;

  std::string interpreter_;
};

}  // namespace kestrel
