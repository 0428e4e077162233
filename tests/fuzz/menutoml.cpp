// Fuzz target: the TOML form of a menu (kestrel import). Whatever the text,
// it is refused with a message that names the source and a line, or it
// gives records a menu file can hold: at most 50 commands, known types,
// strings within their fields, a highlight background within its low byte
// (colours are bytes of the file, past 15 and 7 too). Such records
// written out as TOML (colours by name where they have one) and read again
// come back the same, and written out again give the same text.
#include <string>

#include "FuzzSupport.h"
#include "cli/MenuToml.h"
#include "menu/CommandTypes.h"

namespace {

using namespace kestrel;

void CheckRecords(const MenuRecords& r) {
  FUZZ_CHECK(r.commands.size() <= static_cast<std::size_t>(kMaxCommands));
  FUZZ_CHECK(r.header.promptText.size() <= kDisplayTextMax);
  FUZZ_CHECK(r.header.dataString.size() <= kDataMax);
  FUZZ_CHECK(r.header.highlightBackground <= 0xFF);  // the high byte is always written 0
  for (const MenuCommand& c : r.commands) {
    FUZZ_CHECK(c.type < kCatalogueTypes || c.type == kEmptySlotType);
    FUZZ_CHECK(c.displayText.size() <= kDisplayTextMax);
    FUZZ_CHECK(c.data.size() <= kDataMax);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = MenuFromToml(kestrel::fuzz::AsText(data, size), "in.toml");
  if (!read) {
    FUZZ_CHECK(read.error().rfind("in.toml:", 0) == 0);
    return 0;
  }
  CheckRecords(*read);
  const std::string bytes = EncodeRecords(*read);
  FUZZ_CHECK(bytes.size() == kRecordSize * (read->commands.size() + 1));
  const std::string written = MenuToToml(*read, "IN.MNU");
  auto again = MenuFromToml(written, "out.toml");
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(EncodeRecords(*again) == bytes);
  FUZZ_CHECK(MenuToToml(*again, "IN.MNU") == written);
  return 0;
}
