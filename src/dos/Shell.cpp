// Shell: runs the command interpreter in a given directory and waits.
#include "dos/Shell.h"

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;

std::string CommandInterpreter(const EnvironmentLookup& environment) {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (auto value = environment(name); value && !value->empty()) return *value;
  }
  return "/bin/sh";
}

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

std::string CommandWithArguments(std::string_view commandLine, const std::vector<std::string>& arguments) {
  std::string line(commandLine);
  for (const std::string& argument : arguments) line += " " + QuotedWord(argument);
  return line;
}

Result<int> Shell::Run(std::string_view directory, std::string_view commandLine) const {
  const std::string line(commandLine);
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
  return Start(directory, nullptr);
}

Result<int> Shell::Start(std::string_view directory, const std::string* commandLine) const {
  const std::string where(directory);
  struct stat st;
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

  // As system() does: the parent ignores SIGINT and SIGQUIT and holds
  // SIGCHLD back until the child is reaped; the child gets them as they were.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {}, oldQuit {};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t childSignal, oldMask;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &childSignal, &oldMask);

  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);

  pid_t pid = 0;
  const int spawnError = hostio::Spawn(argv, where, {}, defaults, oldMask, pid);
  hostio::ChildEnd end;
  int waitError = 0;
  if (spawnError == 0) {
    end = hostio::WaitForChild(pid);
    if (!end.waited) waitError = errno;
  }

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);

  if (spawnError != 0) {
    return Error{"cannot start " + interpreter_ + ": " + ErrnoText(spawnError)};
  }
  if (!end.waited) {
    return Error{"lost track of " + interpreter_ + ": " + ErrnoText(waitError)};
  }
  return end.Status();
}

}  // namespace kestrel
