// Fuzz target: the ANSI console that display files are shown through. The
// first bytes choose the output window and the cursor it starts at, the rest
// is the file; whatever it holds, the console keeps to its window, leaves
// the screen's own colour alone, ends at the first Ctrl-Z and never shows
// the bytes that act (see AnsiConsoleCheck.h). A SAUCE record cut off the
// end leaves bytes the file had.
#include <string>

#include "FuzzSupport.h"
#include "screen/AnsiConsole.h"
#include "support/AnsiConsoleCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = kestrel::test::AnsiConsoleFuzzInput(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "ansi console: %s\n", broken.c_str());
    __builtin_trap();
  }
  const std::string_view file = kestrel::fuzz::AsText(data, size);
  const std::string_view kept = kestrel::WithoutSauce(file);
  FUZZ_CHECK(kept.size() <= file.size());
  FUZZ_CHECK(file.substr(0, kept.size()) == kept);
  return 0;
}
