// Fuzz target: DOS text bytes as lines. The first byte chooses the options
// (bit 0 set: Ctrl-Z is an ordinary byte; bits 1..7: the longest line, 0 for
// no limit), the rest is the text. Lines never hold a line end, nor a Ctrl-Z
// that ends the text, nor more than the longest line; the lines written
// with either line end read back as the same lines; and a text of LF lines
// that the options leave whole is written back as it was.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "dos/TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  fuzz::FuzzInput input(data, size);
  const std::uint8_t settings = input.Byte();
  TextReadOptions options;
  options.ctrlZEndsText = (settings & 1) == 0;
  options.maxLineLength = settings >> 1;
  const std::string_view text = input.Rest();

  const std::vector<std::string> lines = SplitTextLines(text, options);
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(!options.ctrlZEndsText || line.find('\x1A') == std::string::npos);
    FUZZ_CHECK(options.maxLineLength == 0 || line.size() <= options.maxLineLength);
  }
  FUZZ_CHECK(SplitTextLines(JoinTextLines(lines, LineEnd::CrLf), options) == lines);
  FUZZ_CHECK(SplitTextLines(JoinTextLines(lines, LineEnd::Lf), options) == lines);

  // LF lines, each ended, none cut, no Ctrl-Z that counts: nothing is lost.
  bool whole = text.empty() || text.back() == '\n';
  whole = whole && text.find('\r') == std::string_view::npos;
  whole = whole && !(options.ctrlZEndsText && text.find('\x1A') != std::string_view::npos);
  for (const std::string& line : lines)
    whole = whole && (options.maxLineLength == 0 || line.size() < options.maxLineLength);
  if (whole) FUZZ_CHECK(JoinTextLines(lines, LineEnd::Lf) == text);
  return 0;
}
