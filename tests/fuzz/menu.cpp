// Fuzz target: the menu file reader. Whatever the bytes, the records read
// are the file's whole ones and encode back to themselves, every damage
// found is named on a record the file has, the document read holds 0..50
// commands and no string beyond its field, and saving settles:
// a saved menu read and saved again comes back byte for byte. Saving is what
// WriteMenuFile does: the display lines joined back, encoded.
//
// One case takes more than one save to settle. A save writes the display
// lines up to the last non-empty one and ";" (no line) for the commands
// after it; when that last line is itself ";", the next read cannot tell it
// from those after it and drops it, and the empty lines before it are
// written as ";" in turn. Each such save ends the lines earlier, so after at
// most 50 saves one ends in a line other than ";", and that one comes back.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "menu/MenuFile.h"

namespace {

using namespace kestrel;

void CheckDocument(const MenuDocument& doc) {
  FUZZ_CHECK(doc.commandCount >= 0 && doc.commandCount <= kMaxCommands);
  FUZZ_CHECK(doc.header.promptText.size() <= kDisplayTextMax);
  FUZZ_CHECK(doc.header.dataString.size() <= kDataMax);
  for (int j = 1; j <= kMaxCommands; ++j) {
    FUZZ_CHECK(doc.Command(j).displayText.size() <= kDisplayTextMax);
    FUZZ_CHECK(doc.Command(j).data.size() <= kDataMax);
  }
  for (int i = 1; i <= TextBuffer::kLines; ++i)
    FUZZ_CHECK(doc.text.Line(i).text.size() <= kDisplayTextMax);
}

// The last display line a save writes as it stands (see JoinDisplayText).
const std::string& LastLineSaved(const MenuDocument& doc) {
  int b = kMaxCommands;
  while (b > 1 && doc.text.Line(b).text.empty()) --b;
  return doc.text.Line(b).text;
}

struct Saved {
  std::string bytes;
  bool endsInSemicolonLine = false;
};

// The bytes read into a fresh document, then saved.
Saved ReadAndSave(std::string_view bytes) {
  MenuDocument doc;
  DecodeMenu(bytes, doc);
  CheckDocument(doc);
  Saved saved;
  saved.endsInSemicolonLine = LastLineSaved(doc) == ";";
  JoinDisplayText(doc);
  CheckDocument(doc);
  saved.bytes = EncodeMenu(doc);
  FUZZ_CHECK(saved.bytes.size() == kRecordSize * static_cast<std::size_t>(doc.commandCount + 1));
  return saved;
}

}  // namespace

// The records as stored (kestrel export and check): whole records only,
// written back as read but for the bytes after the strings' lengths, and
// every damage named on a record the file has.
void CheckRecords(std::string_view bytes) {
  const MenuRecords records = DecodeRecords(bytes);
  const std::size_t whole = std::min<std::size_t>(bytes.size() / kRecordSize, kMaxRecords);
  FUZZ_CHECK(records.commands.size() == (whole == 0 ? 0 : whole - 1));
  const std::string encoded = EncodeRecords(records);
  FUZZ_CHECK(EncodeRecords(DecodeRecords(encoded)) == encoded);
  for (const MenuDamage& damage : InspectMenuBytes(bytes, bytes.size())) {
    FUZZ_CHECK(damage.record >= 0 && damage.record <= kMaxCommands);
    FUZZ_CHECK(damage.record == 0 || static_cast<std::size_t>(damage.record) < whole);
    FUZZ_CHECK(!damage.text.empty());
  }
  // What Kestrel writes is never damaged.
  FUZZ_CHECK(InspectMenuBytes(encoded, encoded.size()).empty());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckRecords(kestrel::fuzz::AsText(data, size));
  Saved saved = ReadAndSave(kestrel::fuzz::AsText(data, size));
  for (int saves = 1; saved.endsInSemicolonLine; ++saves) {
    FUZZ_CHECK(saves <= kMaxCommands);
    saved = ReadAndSave(saved.bytes);
  }
  FUZZ_CHECK(ReadAndSave(saved.bytes).bytes == saved.bytes);
  return 0;
}
