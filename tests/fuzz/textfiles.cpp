// Fuzz target: the readers of the text and colour files of the display
// lines; the input is read as either. A text file gives 1..50 lines of at
// most 75 characters, without a line end or Ctrl-Z unless UTF-8 characters
// became those bytes, and its lines exported and read back are the same
// lines (up to the last that holds text). A colour file gives its whole
// records, 50 at the most, and what an import of them puts into the buffer
// exports and reads back as the same lines and colours.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "text/TextFiles.h"

namespace {

using namespace kestrel;

void CheckTextFile(std::string_view bytes) {
  const TextFileLines read = DecodeTextFile(bytes);
  FUZZ_CHECK(!read.lines.empty() && read.lines.size() <= kFileLinesMax);
  std::size_t characters = 0;
  bool plain = true;  // no byte that a text file reads as a line end
  for (const std::string& line : read.lines) {
    FUZZ_CHECK(line.size() <= kDisplayTextMax);
    characters += line.size();
    plain = plain && line.find_first_of("\r\n\x1A") == std::string::npos;
  }
  FUZZ_CHECK(read.fromUtf8 || plain);
  FUZZ_CHECK(read.fromUtf8 || read.unmatched == 0);
  FUZZ_CHECK(read.unmatched <= characters);

  TextBuffer text;
  PutTextLines(text, read.lines);
  const TextFileLines again = DecodeTextFile(EncodeTextFile(text));
  if (plain && !again.fromUtf8) {
    std::vector<std::string> kept = read.lines;
    while (kept.size() > 1 && kept.back().empty()) kept.pop_back();
    FUZZ_CHECK(again.lines == kept);
  }
}

void CheckColorFile(std::string_view bytes) {
  const std::vector<ColorFileRecord> records = DecodeColorFile(bytes);
  FUZZ_CHECK(records.size() == std::min<std::size_t>(bytes.size() / kColorRecordSize, kFileLinesMax));
  for (const ColorFileRecord& record : records) {
    FUZZ_CHECK(record.text.size() <= kDisplayTextMax);
    const std::string encoded = EncodeColorRecord(record);
    FUZZ_CHECK(encoded.size() == kColorRecordSize);
    FUZZ_CHECK(DecodeColorRecord(encoded) == record);
  }

  TextBuffer text;
  PutColorRecords(text, records);
  const std::vector<ColorFileRecord> again = DecodeColorFile(EncodeColorFile(text));
  FUZZ_CHECK(again.size() == static_cast<std::size_t>(LastTextLine(text)));
  for (std::size_t k = 0; k < again.size(); ++k) {
    const TextLine& line = text.Line(static_cast<int>(k) + 1);
    FUZZ_CHECK(again[k] == (ColorFileRecord{line.text, line.color}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kestrel::fuzz::AsText(data, size);
  CheckTextFile(bytes);
  CheckColorFile(bytes);
  return 0;
}
