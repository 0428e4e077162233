// Fuzz target: resolving DOS paths on a mapped drive. Drive C: is a scratch
// directory made once per run (QBBS\MENUS, QBBS\TEXT and FILES in it); the
// input, after "C:", is resolved against it. A path without NUL resolves,
// to a host path of plain components that lies under the drive's root,
// however many ".." it holds; one with NUL fails. The same input taken as a
// path from a file (no drive of its own), confined from C:\QBBS, resolves
// under the root too, whatever its "\" and "..". Nothing is written per
// input, so runs are repeatable.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "dos/Dos.h"
#include "dos/DosPath.h"

namespace {

using namespace kestrel;

std::vector<std::string> Components(std::string_view hostPath) {
  std::vector<std::string> components;
  for (std::size_t start = 0; start <= hostPath.size();) {
    std::size_t end = hostPath.find('/', start);
    if (end == std::string_view::npos) end = hostPath.size();
    components.emplace_back(hostPath.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// The scratch directory; a plain array, so that it is still there when the
// removal runs at exit.
char scratch[] = "/tmp/kestrel-fuzz-XXXXXX";

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

struct ScratchDrive {
  std::string root;
  std::vector<std::string> rootComponents;
  Dos dos;     // current directory: the drive's root
  Dos inQbbs;  // current directory: C:\QBBS
};

const ScratchDrive& Drive() {
  static const ScratchDrive drive = [] {
    FUZZ_CHECK(::mkdtemp(scratch) != nullptr);
    std::atexit(RemoveScratch);
    const std::string root = scratch;
    for (const char* directory : {"QBBS/MENUS", "QBBS/TEXT", "FILES"})
      std::filesystem::create_directories(root + "/" + directory);
    DriveMap drives;
    FUZZ_CHECK(drives.Set('C', root));
    return ScratchDrive{root, Components(root), Dos(drives, root), Dos(drives, root + "/QBBS")};
  }();
  return drive;
}

// A resolved host path lies under the drive's root, in plain components.
void CheckUnderRoot(const ScratchDrive& drive, const std::string& host) {
  const std::vector<std::string> components = Components(host);
  FUZZ_CHECK(components.size() >= drive.rootComponents.size());
  for (std::size_t i = 0; i < drive.rootComponents.size(); ++i)
    FUZZ_CHECK(components[i] == drive.rootComponents[i]);
  for (std::size_t i = 1; i < components.size(); ++i)
    FUZZ_CHECK(!components[i].empty() && components[i] != "." && components[i] != "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ScratchDrive& drive = Drive();
  const std::string text(fuzz::AsText(data, size));
  const std::string path = "C:" + text;
  const Result<std::string> host = drive.dos.Resolve(path);
  if (path.find('\0') != std::string::npos) {
    FUZZ_CHECK(!host);
    return 0;
  }
  FUZZ_CHECK(host);
  CheckUnderRoot(drive, *host);

  if (SplitDosPath(text).drive) return 0;  // a drive of its own: the case above
  const Result<std::string> confined = drive.inQbbs.Confine(text);
  FUZZ_CHECK(confined);  // the current directory lies on C:, so nothing is refused
  const Result<std::string> fromFile = drive.inQbbs.Resolve(*confined);
  FUZZ_CHECK(fromFile);
  CheckUnderRoot(drive, *fromFile);
  return 0;
}
