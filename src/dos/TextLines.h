// TextLines: the bytes of a DOS text file as lines and back. Pure; Dos reads
// and writes the files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct TextReadOptions {
  bool ctrlZEndsText = true;     // a Ctrl-Z (0x1A) ends the text, as in DOS
  std::size_t maxLineLength = 0;  // longer lines are cut, the rest skipped; 0: no limit
  std::size_t maxLines = 0;       // lines after these are not split out; 0: no limit
};

enum class LineEnd { CrLf, Lf };

// Lines end at CR LF, LF or a lone CR. The end of the last line may be
// missing; a final line end does not start another line, so "A\r\n" is one
// line and "" is none.
std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        const TextReadOptions& options = {});

// Each line followed by its line end.
std::string JoinTextLines(const std::vector<std::string>& lines,
                          LineEnd lineEnd = LineEnd::CrLf);

}  // namespace kestrel
