// TextLines: DOS text bytes to lines and back.
#include "dos/TextLines.h"

namespace kestrel {

std::vector<std::string> SplitTextLines(std::string_view bytes,
                                        const TextReadOptions& options) {
  if (options.ctrlZEndsText) {
    // The cut comes before any splitting, so a mark in the middle of a line keeps what precedes
    // it: "AB\x1ACD" gives the one line "AB".
    std::size_t eof = bytes.find('\x1A');
    if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size() && (options.maxLines == 0 || lines.size() < options.maxLines)) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // Shortening the view leaves `end` alone, so the next line still starts after the real line
    // end.
    if (options.maxLineLength != 0 && line.size() > options.maxLineLength) {
      line = line.substr(0, options.maxLineLength);
    }
    lines.emplace_back(line);
    // The size test comes first because `end` equals the size when the last line has no line end.
    // "A\r\nB" has end 1 and goes on at 3.
    const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' &&
                      bytes[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines, LineEnd lineEnd) {
  const std::string_view end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += end;
  }
  return bytes;
}

}  // namespace kestrel
