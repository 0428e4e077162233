// DemoInstallation: the small QuickBBS installation that comes with Kestrel,
// so that it can be tried without a BBS of one's own. The directory it is
// written to stands for drive C: of the DOS machine the BBS runs on:
//   KESTREL/KESTREL.CTL        Kestrel's setup file (Kestrel starts here)
//   QBBS/CONFIG.BBS            the directories and the names of 12 boards
//   QBBS/LIMITS.CTL            the security levels
//   QBBS/MENUS/*.MNU           TOP, MAIN, MESSAGE and FILES, linked together
//   QBBS/TEXT/*.ANS, *.ASC     the screens the display commands show
//   QBBS/FILES/GENERAL/FILES.BBS, QBBS/FILES/UPLOADS/FILES.BBS (empty)
// Every byte is made here; the copy under demo/ in the repository is this
// output (tools/MakeDemo writes it, a test holds the two together).
#pragma once

#include <string>
#include <vector>

#include "dos/Result.h"

namespace kestrel {

struct DemoFile {
  std::string path;  // relative, '/' between components, as the DOS disk spells it
  std::string bytes;
};

// Every file of the demo installation, in a fixed order.
std::vector<DemoFile> DemoInstallationFiles();

// Writes the demo installation into `directory` (created if missing; its
// parent must exist), replacing files of the same names. Files already
// there under other names are left alone.
Result<void> WriteDemoInstallation(const std::string& directory);

}  // namespace kestrel
