// Fuzz target: the run-length picture format. Any bytes draw within the
// screen and nothing else (the sanitizers watch the writes); and the screen
// they draw, crunched again, draws the very same cells.
#include <vector>

#include "FuzzSupport.h"
#include "ui/CrunchedScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  TextScreen drawn;
  drawn.Fill(TextScreen::kWhole, kPictureBlank);
  DrawCrunchedScreen(fuzz::AsText(data, size), drawn);
  const std::vector<Cell> cells = drawn.Save(TextScreen::kWhole);

  TextScreen again;
  again.Fill(TextScreen::kWhole, kPictureBlank);
  DrawCrunchedScreen(CrunchScreen(cells), again);
  FUZZ_CHECK(again.Save(TextScreen::kWhole) == cells);
  return 0;
}
