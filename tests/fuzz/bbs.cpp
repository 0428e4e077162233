// Fuzz target: the QuickBBS files read at start-up. The same bytes go to the
// CONFIG.BBS parser and, as lines the way the reader splits them, to the
// LIMITS.CTL parser. Whatever they hold: the combined board and at most 200
// named ones in number order, names of 1..16 characters, directories within
// their fields, and 1..50 security levels.
#include <algorithm>

#include "FuzzSupport.h"
#include "config/BbsConfigReader.h"
#include "config/ConfigBbsLayout.h"
#include "dos/TextLines.h"

namespace {

using namespace kestrel;

constexpr std::size_t kMaxLevels = 50;
constexpr std::size_t kLimitsLineMax = 255;  // as ReadBbsConfiguration reads LIMITS.CTL

void CheckConfigBbs(const BbsConfig& config) {
  FUZZ_CHECK(config.menuDirectory.size() <= kConfigDirectoryRoom);
  FUZZ_CHECK(config.textDirectory.size() <= kConfigDirectoryRoom);
  FUZZ_CHECK(!config.boards.empty() && config.boards.size() <= kConfigBoardCount + 1u);
  FUZZ_CHECK(config.boards[0].boardName == "Combined" && config.boards[0].boardNumber == 0);
  for (std::size_t i = 1; i < config.boards.size(); ++i) {
    const BoardEntry& board = config.boards[i];
    FUZZ_CHECK(!board.boardName.empty() && board.boardName.size() <= kBoardNameShown);
    FUZZ_CHECK(board.boardNumber > config.boards[i - 1].boardNumber);
    FUZZ_CHECK(board.boardNumber <= kConfigBoardCount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kestrel::fuzz::AsText(data, size);
  CheckConfigBbs(ParseConfigBbs(bytes));

  TextReadOptions options;
  options.maxLineLength = kLimitsLineMax;
  const std::vector<std::string> lines = SplitTextLines(bytes, options);
  const std::vector<std::int16_t> levels = ParseLimits(lines);
  FUZZ_CHECK(levels.size() == std::clamp<std::size_t>(lines.size(), 1, kMaxLevels));
  return 0;
}
