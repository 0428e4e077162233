// Shell: runs the command interpreter in a given directory and waits.
#include "dos/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;

// Runs a command interpreter as a child in a given directory, waits, and returns its exit code or
// 128 plus the signal that ended it. Run and RunInteractive both end in Start, which checks the
// directory, adjusts signals and then spawns and reaps the child. For the shells KindOfShell
// recognises, RunInteractive first writes the start-up files that ExitWordStart composes into a
// temporary directory and removes them once the shell has ended. Start changes the process-wide
// handling of SIGINT and SIGQUIT meanwhile, so calls from different threads must not overlap.
std::string CommandInterpreter(const EnvironmentLookup& environment) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (auto value = environment(name); value && !value->empty()) return *value;
  }
  return "/bin/sh";
}

// Nothing expands inside single quotes, so only the quote itself needs care: it closes the word,
// adds an escaped quote and reopens. "it's" becomes 'it'\''s', and an empty word becomes ''.
std::string QuotedWord(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

// The command line stays unquoted for the shell to parse, while each argument becomes exactly one
// word: "edit" with "A B" gives edit 'A B'.
std::string CommandWithArguments(std::string_view commandLine, const std::vector<std::string>& arguments) {
  std::string line(commandLine);
  for (const std::string& argument : arguments) line += " " + QuotedWord(argument);
  return line;
}

ShellKind KindOfShell(std::string_view interpreter) {
  // Without a '/' the search gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string_view name = interpreter.substr(interpreter.find_last_of('/') + 1);
  if (!name.empty() && name[0] == '-') name.remove_prefix(1);  // a login shell's argv[0]
  if (name == "bash") return ShellKind::Bash;
  if (name == "zsh") return ShellKind::Zsh;
  if (name == "sh" || name == "dash" || name == "ash") return ShellKind::Posix;
  return ShellKind::Other;
}

namespace {

// A function for every spelling of exit but "exit" itself, which every
// shell has: EXIT, Exit, eXiT...
std::string ExitFunctions() {
  std::string lines = "# kestrel: EXIT, in any case, leaves this shell and goes back to kestrel.\n";
  // Each bit of `upper` raises one letter: 5 sets bits 0 and 2 and gives "ExIt", 15 gives "EXIT".
  // Starting at 1 leaves out "exit", which the functions themselves call.
  for (int upper = 1; upper < 16; ++upper) {
    std::string name = "exit";
    for (int i = 0; i < 4; ++i)
      if (upper & (1 << i)) name[static_cast<size_t>(i)] = static_cast<char>(name[static_cast<size_t>(i)] - 'a' + 'A');
    // Passing "$@" on keeps a status given by the user, so EXIT 3 leaves with 3.
    lines += name + "() { exit \"$@\"; }\n";
  }
  return lines;
}

}  // namespace

ShellStart ExitWordStart(ShellKind kind, const std::string& directory, const EnvironmentLookup& environment) {
  ShellStart start;
  const std::string functions = ExitFunctions();
  switch (kind) {
    case ShellKind::Bash:
      // bash wants long options such as --rcfile ahead of single-letter ones, so -i comes last.
      start.arguments = {"--rcfile", directory + "/bashrc", "-i"};
      // --rcfile replaces ~/.bashrc, so ours reads it. It is read after the functions, so the
      // operator's own definitions win.
      start.files = {{"bashrc", functions + "if [ -f \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n"}};
      break;
    case ShellKind::Posix: {
      // $ENV goes through parameter expansion, as the shell itself does it.
      const auto own = environment("ENV");
      // The file first puts the operator's ENV back, so shells started from this one do not look
      // for our temporary file. The eval then expands a value such as $HOME/.shrc to find the file
      // to read, while ENV itself keeps the unexpanded text.
      std::string shrc = functions;
      if (own) {
        shrc += "ENV=" + QuotedWord(*own) + "\n" +
                "eval \"kestrel_env=\\\"$ENV\\\"\"\n"
                "if [ -r \"$kestrel_env\" ]; then . \"$kestrel_env\"; fi\n"
                "unset kestrel_env\n";
      } else {
        shrc += "unset ENV\n";
      }
      start.arguments = {"-i"};
      start.settings = {"ENV=" + directory + "/shrc"};
      start.files = {{"shrc", shrc}};
      break;
    }
    case ShellKind::Zsh: {
      // zsh reads .zshenv and .zshrc from $ZDOTDIR: ours read the operator's
      // own from where they would have been read (their .zshenv may move
      // ZDOTDIR; their .zshrc is then read from there).
      const auto own = environment("ZDOTDIR");
      // ZDOTDIR points at the operator's directory only while their .zshenv runs. Where it ends up
      // is remembered in kestrel_zdotdir, then our directory is put back so that zsh finds our
      // .zshrc next.
      const std::string zshenv =
          "kestrel_start=$ZDOTDIR\n"
          "ZDOTDIR=" + (own ? QuotedWord(*own) : std::string("$HOME")) + "\n" +
          "if [ -f \"$ZDOTDIR/.zshenv\" ]; then . \"$ZDOTDIR/.zshenv\"; fi\n"
          "kestrel_zdotdir=$ZDOTDIR\n"
          "ZDOTDIR=$kestrel_start\n"
          "unset kestrel_start\n";
      // If ZDOTDIR was not set before and .zshenv left it at $HOME, it is unset again; a move made
      // by .zshenv is kept.
      const std::string restore = own ? std::string("ZDOTDIR=$kestrel_zdotdir\n")
                                      : std::string(
                                            "if [ \"$kestrel_zdotdir\" = \"$HOME\" ]; then unset ZDOTDIR; "
                                            "else ZDOTDIR=$kestrel_zdotdir; fi\n");
      const std::string zshrc = functions + restore +
                                "unset kestrel_zdotdir\n"
                                "if [ -f \"${ZDOTDIR:-$HOME}/.zshrc\" ]; then . \"${ZDOTDIR:-$HOME}/.zshrc\"; fi\n";
      start.arguments = {"-i"};
      start.settings = {"ZDOTDIR=" + directory};
      start.files = {{".zshenv", zshenv}, {".zshrc", zshrc}};
      break;
    }
    case ShellKind::Other:
      // Returning here skips takesExit = true, and no files or arguments are added.
      return start;
  }
  start.takesExit = true;
  return start;
}

Result<int> Shell::Run(std::string_view directory, std::string_view commandLine) const {
  const std::string line(commandLine);
  // Start waits for the child before returning, so a pointer to this local string is enough. A
  // null pointer there means an interactive shell.
  return Start(directory, &line);
}

Result<int> Shell::Run(std::string_view directory, std::string_view commandLine,
                       const std::vector<std::string>& arguments) const {
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return Error{"cannot pass a name that holds a NUL character"};
  }
  return Run(directory, CommandWithArguments(commandLine, arguments));
}

Result<int> Shell::RunInteractive(std::string_view directory) const {
  const ShellKind kind = KindOfShell(interpreter_);
  if (kind == ShellKind::Other) return Start(directory, nullptr);
  // The start-up files, readable by us alone, in a directory of their own.
  const char* temporary = ::getenv("TMPDIR");
  std::string made = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                     "/kestrel-shell-XXXXXX";
  // mkdtemp replaces the X's in `made` itself and creates the directory for the owner alone, so
  // the final name is known only after this call. ExitWordStart must therefore come later, as it
  // writes that name into arguments and settings.
  if (::mkdtemp(made.data()) == nullptr) {
    return Error{"cannot make a directory for the start-up files of " + interpreter_ + " in " +
                 made.substr(0, made.rfind('/')) + ": " + ErrnoText(errno)};
  }
  const ShellStart start = ExitWordStart(kind, made, ProcessEnvironment());
  std::string problem;
  for (const auto& [name, contents] : start.files) {
    const std::string path = made + "/" + name;
    // O_EXCL refuses a name that already exists instead of writing into it.
    hostio::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const int error = fd.Valid() ? hostio::WriteAll(fd.Get(), contents) : errno;
    // Only the first failure is kept for the message.
    if (error != 0 && problem.empty()) problem = "cannot write " + path + ": " + ErrnoText(error);
  }
  Result<int> ended = problem.empty() ? Start(directory, nullptr, start) : Result<int>(Error{problem});
  // Runs after success and failure alike. The files go first because rmdir removes only an empty
  // directory.
  for (const auto& file : start.files) ::unlink((made + "/" + file.first).c_str());
  ::rmdir(made.c_str());
  return ended;
}

Result<int> Shell::Start(std::string_view directory, const std::string* commandLine,
                         const ShellStart& start) const {
  const std::string where(directory);
  struct stat st;
  // Checked up front so that the message can name the directory; an ENOENT from Spawn could
  // equally mean the interpreter.
  if (::stat(where.c_str(), &st) != 0) {
    return Error{"cannot run " + interpreter_ + " in " + where + ": " + ErrnoText(errno)};
  }
  if (!S_ISDIR(st.st_mode)) {
    return Error{"cannot run " + interpreter_ + " in " + where + ": it is not a directory"};
  }
  if (commandLine != nullptr && commandLine->find('\0') != std::string::npos) {
    return Error{"cannot run a command line that holds a NUL character"};
  }
  std::vector<std::string> argv{interpreter_};
  if (commandLine != nullptr) {
    argv.push_back("-c");
    argv.push_back(*commandLine);
  }
  // After a -c line, a shell would take these words as $0, $1 and so on, not as options.
  argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());

  // As system() does: the parent ignores SIGINT and SIGQUIT and holds
  // SIGCHLD back until the child is reaped; the child gets them as they were.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {}, oldQuit {};
  // Ctrl-C reaches every process in the terminal's foreground group, so without this, one meant
  // for the child would hit this program too.
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t childSignal, oldMask;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  // Blocked before the spawn, so that a SIGCHLD handler in this thread cannot reap the child ahead
  // of WaitForChild. The saved mask is also what the child starts with.
  pthread_sigmask(SIG_BLOCK, &childSignal, &oldMask);

  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // An ignored signal stays ignored across exec, so the child would inherit the SIG_IGN set above.
  // It is reset unless the signal was already ignored before this call.
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);

  pid_t pid = 0;
  const int spawnError = hostio::Spawn(argv, where, {}, defaults, oldMask, pid, start.settings);
  hostio::ChildEnd end;
  int waitError = 0;
  if (spawnError == 0) {
    end = hostio::WaitForChild(pid);
    // Saved now because the calls that restore the signals may overwrite errno.
    if (!end.waited) waitError = errno;
  }

  // Restored after a failed spawn as well, and only once the child has been reaped.
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);

  if (spawnError != 0) {
    return Error{"cannot start " + interpreter_ + ": " + ErrnoText(spawnError)};
  }
  if (!end.waited) {
    return Error{"lost track of " + interpreter_ + ": " + ErrnoText(waitError)};
  }
  // A nonzero status is still a successful Result: exit code 3 returns 3, and an end by SIGINT,
  // signal 2, returns 130.
  return end.Status();
}

}  // namespace kestrel
