/*
 * Types a text-directory file onto the screen through one shared routine, which for a name from a
 * menu also confines it to the mapped drives and lets a missing file pass.
 */
#include "files/TypeFile.h"

#include "screen/AnsiConsole.h"

namespace kestrel {
namespace {

Result<void> Type(Session& session, const std::string& given, bool fromMenu) {
  Dos& dos = session.dos;
  const std::string startedIn = dos.CurrentDirectory();
  if (const std::string& directory = session.bbs.textDirectory; !directory.empty()) {
    if (auto entered = dos.SetCurrentDirectory(directory); !entered)
      return Error{"The text directory cannot be entered: " + entered.error()};
  }
  const Result<std::string> name = fromMenu ? dos.Confine(given) : Result<std::string>(given);
  const Result<std::string> bytes = name ? dos.ReadFile(*name, kTypedBytesMax) : Error{name.error()};
  // Exists has to be asked before the directory is restored, since a relative name is looked up
  // from the current one.
  const bool absent = fromMenu && name && !bytes && !dos.Exists(*name);
  (void)dos.SetCurrentDirectory(startedIn);
  if (absent) return Ok();
  if (!bytes) return Error{bytes.error()};
  TypeBytes(session.ui.screen, session.ui.console, *bytes);
  return Ok();
}

}  // namespace

Result<void> TypeFile(Session& session, const std::string& name) { return Type(session, name, false); }

Result<void> TypeMenuFile(Session& session, const std::string& name) { return Type(session, name, true); }

}  // namespace kestrel
