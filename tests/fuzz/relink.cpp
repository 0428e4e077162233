// Fuzz target: the rewrite of a link's data when kestrel mv renames the
// menu it leads to. The first byte picks the new name, the rest (cut to a
// command's 80 characters) is the data as a menu holds it. Whatever the
// data, the editor looks for the new menu by the rewritten data at the place
// the old one led (the same path, the name replaced, NEWNAME.MNU in the end),
// and the data written into a record's bytes reads back as written, every
// other byte of the menu as it was.
#include <string>

#include "FuzzSupport.h"
#include "cli/MenuMove.h"
#include "dos/DosPath.h"
#include "menu/MenuFile.h"
#include "ui/Dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  static const char* const kNames[] = {"NEW", "new", "Archive", "A", "ABCDEFGH", "_$~!#%&'", "9"};
  fuzz::FuzzInput input(data, size);
  const std::string newName = kNames[input.Byte() % (sizeof kNames / sizeof kNames[0])];
  const std::string old(input.Rest().substr(0, kDataMax));

  const std::string relinked = RelinkedData(old, newName);
  const std::string_view last = FileNamePart(old);
  const std::string path = old.substr(0, old.size() - last.size());
  FUZZ_CHECK(relinked.compare(0, path.size(), path) == 0);
  FUZZ_CHECK(MenuFileName(relinked) == AsciiUpper(path) + AsciiUpper(newName) + ".MNU");

  // Two commands; the second's data is rewritten.
  MenuCommand command;
  command.data = old;
  std::string menu(kRecordSize, '\x07');
  for (int i = 0; i < 2; ++i) {
    const RecordBytes record = EncodeCommand(command);
    menu.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  const std::string written = WithCommandData(menu, 2, relinked);
  FUZZ_CHECK(written.size() == menu.size());
  const MenuRecords records = DecodeRecords(written);
  FUZZ_CHECK(records.commands.size() == 2);
  FUZZ_CHECK(records.commands[0].data == old);
  FUZZ_CHECK(records.commands[1].data == relinked.substr(0, kDataMax));
  const std::size_t field = 2 * kRecordSize + 84;
  FUZZ_CHECK(written.compare(0, field, menu, 0, field) == 0);
  const std::size_t end = field + 1 + std::min<std::size_t>(relinked.size(), kDataMax);
  FUZZ_CHECK(written.compare(end, std::string::npos, menu, end, std::string::npos) == 0);
  return 0;
}
