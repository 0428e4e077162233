// kestrel_keyreplay: the command list of a 50-command menu on a terminal in
// memory (xterm-256color), driven by a series of keys sent as the terminal
// sends them: 20 cursor-bar moves down, 20 back up. Each key is read from
// the terminal's input, decoded, acted on and presented before the next is
// sent, as when a person types. Prints the bytes sent per key. Under
// callgrind, collect only ReplayKeys (see the README) for the instructions
// per key.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchScenes.h"

namespace kestrel::bench {

// The real console, with the next key put into the terminal's input each
// time the program asks for one; Escape ends the list when the series is
// done.
class TypingConsole : public Console {
 public:
  TypingConsole(MemoryTerminal& tty, std::vector<std::string> keys) : tty_(tty), keys_(std::move(keys)) {}

  Key ReadKey() override {
    tty_.Console().Present();
    if (next_ == keys_.size()) return keys::Escape;
    const std::string& bytes = keys_[next_++];
    if (write(tty_.KeysFd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return tty_.Console().ReadKey();
  }
  bool KeyWaiting() override { return tty_.Console().KeyWaiting(); }
  void FlushKeys() override { tty_.Console().FlushKeys(); }
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}
  void PrintLine(std::string_view) override {}

 private:
  MemoryTerminal& tty_;
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

__attribute__((noinline)) void ReplayKeys(Session& session) { EditCommandList(session); }

}  // namespace kestrel::bench

int main() {
  using namespace kestrel;
  using namespace kestrel::bench;
  std::vector<std::string> keys;
  for (int i = 0; i < 20; ++i) keys.push_back("\x1bOB");
  for (int i = 0; i < 20; ++i) keys.push_back("\x1bOA");

  TextScreen screen;
  MemoryTerminal tty(screen);
  TypingConsole console(tty, keys);
  WindowStack windows(screen);
  Ui ui{screen, console, windows};
  Dos dos(DriveMap{}, "/");
  Session session(ui, dos);
  ShowFullList(session);
  tty.Console().Present();
  tty.TakeSent();
  ReplayKeys(session);
  std::printf("%zu keys, %.1f bytes per key\n", keys.size(),
              static_cast<double>(tty.TakeSent()) / static_cast<double>(keys.size()));
  return 0;
}
