#include "files/TypeFile.h"

#include "screen/ConsoleOutput.h"

namespace kestrel {

Result<void> TypeFile(Session& session, const std::string& name) {
  Dos& dos = session.dos;
  const std::string startedIn = dos.CurrentDirectory();
  if (const std::string& directory = session.bbs.textDirectory; !directory.empty()) {
    if (auto entered = dos.SetCurrentDirectory(directory); !entered)
      return Error{"The text directory cannot be entered: " + entered.error()};
  }
  const auto bytes = dos.ReadFile(name, kTypedBytesMax);
  (void)dos.SetCurrentDirectory(startedIn);
  if (!bytes) return Error{bytes.error()};

  ConsoleOutput console(session.ui);
  for (const char c : *bytes) {
    if (c == '\x1A' || session.ui.console.KeyWaiting()) break;
    console.Write(static_cast<std::uint8_t>(c));
  }
  return Ok();
}

}  // namespace kestrel
