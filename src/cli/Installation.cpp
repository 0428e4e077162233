/*
 * Turns the shared options and a start directory into an opened installation, and menu names from
 * a command line into host paths, bytes or decoded documents. OpenInstallation has to come first,
 * because the Installation it returns holds the Dos, with its drives and current directory, that
 * the menu functions work through. MenuArgumentPath is the step they share: ExistingMenuPath adds
 * the test that the file is there, ReadMenuArgument reads its bytes, and ReadMenuDocumentArgument
 * decodes those. Failures come back as Error values worded for the operator.
 */
#include "cli/Installation.h"

#include <algorithm>

#include "config/BbsConfigReader.h"
#include "config/Configuration.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/MenuFile.h"
#include "ui/Dialogs.h"

namespace kestrel {

Result<Installation> OpenInstallation(const SharedOptions& options, const std::string& startDirectory,
                                      const EnvironmentLookup& environment) {
  auto drives = DriveMap::FromOptions(options.drives, environment);
  if (!drives) return Error{drives.error()};
  Installation installation{Dos(std::move(drives.value()), startDirectory), startDirectory, "", {}, {}, environment};
  Dos& dos = installation.dos;

  SetupConfig setup;
  const std::string setupPath = startDirectory + "/" + kSetupFileName;
  const bool haveSetup = dos.Exists(setupPath);
  // No setup file is not an error: setup keeps its defaults. One that is there but cannot be read
  // stops the opening.
  if (haveSetup) {
    auto read = ReadSetupFile(dos, startDirectory);
    if (!read) return Error{read.error() + "; run kestrel here to make it anew"};
    setup = *read;
  }
  installation.quickBbsDirectory = AgainstStartDirectory(setup.quickBbsDirectory, startDirectory);

  BbsReadOutcome bbs = ReadBbsConfiguration(dos, setup.quickBbsDirectory, startDirectory);
  if (bbs.failure != BbsReadOutcome::Failure::None) {
    std::string where = "\n(the QuickBBS directory is " + installation.quickBbsDirectory;
    where += haveSetup ? ", as KESTREL.CTL says" : "; there is no KESTREL.CTL here to name another";
    return Error{bbs.message + where + ")"};
  }
  installation.bbs = std::move(bbs.config);
  installation.notes = std::move(bbs.notes);
  // Set after the QuickBBS files are read, since bbs.config would otherwise overwrite the options.
  // Relative values count from the start directory.
  if (!options.menus.empty()) installation.bbs.menuDirectory = AgainstStartDirectory(options.menus, startDirectory);
  if (!options.text.empty()) installation.bbs.textDirectory = AgainstStartDirectory(options.text, startDirectory);
  return installation;
}

Result<std::string> MenuArgumentPath(Installation& installation, const std::string& argument) {
  Dos& dos = installation.dos;
  // Typed in a UTF-8 terminal: the name in PC characters where it can be.
  const std::string pc = PcName(argument);
  // Both branches leave the current directory of dos changed. A caller that resolves relative
  // names afterwards has to set it again, as MoveMenu does.
  if (argument.find_first_of("/\\") != std::string::npos) {
    // A path as the shell gave it: its directories keep their case.
    if (auto entered = dos.SetCurrentDirectory(installation.startDirectory); !entered) return Error{entered.error()};
    return dos.Resolve(WithMenuExtension(pc));
  }
  const std::string name = MenuFileName(pc);
  if (auto entered = dos.SetCurrentDirectory(installation.bbs.menuDirectory); !entered)
    return Error{"the menu directory cannot be entered: " + entered.error()};
  return dos.Resolve(name);
}

Result<MenuDirectoryListing> ListMenuDirectory(Installation& installation) {
  Dos& dos = installation.dos;
  auto directory = dos.Resolve(installation.bbs.menuDirectory);
  if (!directory) return Error{"the menu directory cannot be found: " + directory.error()};
  ListFilter files;
  files.kinds = EntryKinds::Files;
  auto listed = dos.List(*directory, "*.MNU", files);
  if (!listed) return Error{"the menu directory cannot be read: " + listed.error()};
  MenuDirectoryListing listing{*directory, {}};
  for (const DirEntry& entry : *listed) listing.names.push_back(entry.name);
  // Sorted by byte value, so the result does not depend on the order the directory gives; "B.MNU"
  // comes before "a.MNU".
  std::sort(listing.names.begin(), listing.names.end());
  return listing;
}

std::string WithoutMenuExtension(std::string name) {
  // The name must be longer than the extension, so a file called just ".MNU" is not cut to an
  // empty name.
  if (name.size() > 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".MNU"))
    name.resize(name.size() - 4);
  return name;
}

Result<std::string> ExistingMenuPath(Installation& installation, const std::string& argument) {
  auto path = MenuArgumentPath(installation, argument);
  if (!path) return Error{path.error()};
  if (!installation.dos.Exists(*path))
    return Error{"there is no menu " + argument + " (" + PathFrom(installation.startDirectory, *path) + ")"};
  return path;
}

Result<NamedMenu> ReadMenuArgument(Installation& installation, const std::string& argument) {
  auto path = MenuArgumentPath(installation, argument);
  if (!path) return Error{path.error()};
  auto bytes = ReadMenuBytes(installation.dos, *path);
  if (!bytes) return Error{bytes.error()};
  // A size that cannot be had becomes 0 and does not fail the read, as the bytes are already
  // there.
  auto size = installation.dos.FileSize(*path);
  return NamedMenu{*path, std::move(*bytes), size ? *size : 0};
}

Result<MenuDocument> ReadMenuDocumentArgument(Installation& installation, const std::string& argument,
                                              std::vector<std::string>& notes) {
  auto named = ReadMenuArgument(installation, argument);
  if (!named) return Error{named.error()};
  MenuDocument doc;
  ClearDocument(doc);
  // "/bbs/MENUS/TOP.MNU" gives "TOP.MNU". Without a slash, npos + 1 wraps to 0 and the whole path
  // is taken.
  doc.fileName = ShownName(named->hostPath.substr(named->hostPath.rfind('/') + 1));
  // This replaces what `notes` held; when the read fails, `notes` is left as it was.
  notes = DecodeMenu(named->bytes, doc);
  return doc;
}

}  // namespace kestrel
