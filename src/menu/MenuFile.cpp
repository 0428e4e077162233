// MenuFile: record layout (offsets in bytes)
//   0 type / highlight foreground    1-2 security / highlight background
//   3-6 flag bytes                   7 display text / prompt (1 + 75)
//   83 hot key / key byte            84 data (1 + 80)
//   165 foreground                   166 background
#include "menu/MenuFile.h"

#include <algorithm>

#include "dos/LengthPrefixed.h"

namespace kestrel {
namespace {

// The fields meet without gaps: 7 + 1 + 75 = 83 for the key, 84 + 1 + 80 = 165 for the colours,
// and 167 bytes in all.
constexpr size_t kTypeAt = 0, kSecurityAt = 1, kFlagsAt = 3, kTextAt = 7, kKeyAt = 83, kDataAt = 84,
                 kForegroundAt = 165, kBackgroundAt = 166;

// Low byte first: the bytes 2C 01 give 0x012C, which is 300.
std::uint16_t GetWord(const RecordBytes& r, size_t at) {
  return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

void PutWord(RecordBytes& r, size_t at, std::uint16_t w) {
  r[at] = static_cast<std::uint8_t>(w & 0xFF);
  r[at + 1] = static_cast<std::uint8_t>(w >> 8);
}

// Record n (0 the header) of a file's bytes, which must hold it whole.
RecordBytes RecordAt(std::string_view bytes, size_t n) {
  RecordBytes r;
  // The copy checks no range; callers keep n below bytes.size() / kRecordSize.
  std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()) + n * kRecordSize, kRecordSize, r.begin());
  return r;
}

void AppendRecord(std::string& out, const RecordBytes& r) {
  out.append(reinterpret_cast<const char*>(r.data()), r.size());
}

}  // namespace

MenuCommand DecodeCommand(const RecordBytes& r) {
  MenuCommand c;
  c.raw = r;
  c.type = r[kTypeAt];
  // The word is taken as signed, so FF FF reads as -1; EncodeCommand casts it back to the same two
  // bytes.
  c.security = static_cast<std::int16_t>(GetWord(r, kSecurityAt));
  c.flagsA = r[kFlagsAt];
  c.flagsB = r[kFlagsAt + 1];
  c.flagsC = r[kFlagsAt + 2];
  c.flagsD = r[kFlagsAt + 3];
  c.displayText = GetLengthPrefixed(r, kTextAt, kDisplayTextMax);
  c.hotKey = r[kKeyAt];
  c.data = GetLengthPrefixed(r, kDataAt, kDataMax);
  c.foreground = r[kForegroundAt];
  c.background = r[kBackgroundAt];
  return c;
}

RecordBytes EncodeCommand(const MenuCommand& c) {
  // The copy of raw has to come first, since the fields are then laid over it. A command that was
  // never read from a file starts from zeros.
  RecordBytes r = c.raw;
  r[kTypeAt] = c.type;
  PutWord(r, kSecurityAt, static_cast<std::uint16_t>(c.security));
  r[kFlagsAt] = c.flagsA;
  r[kFlagsAt + 1] = c.flagsB;
  r[kFlagsAt + 2] = c.flagsC;
  r[kFlagsAt + 3] = c.flagsD;
  PutLengthPrefixed(r, kTextAt, kDisplayTextMax, c.displayText);
  r[kKeyAt] = c.hotKey;
  PutLengthPrefixed(r, kDataAt, kDataMax, c.data);
  r[kForegroundAt] = c.foreground;
  r[kBackgroundAt] = c.background;
  return r;
}

// The header is the same record under other names.
MenuHeader DecodeHeader(const RecordBytes& r) {
  const MenuCommand c = DecodeCommand(r);
  MenuHeader h;
  h.raw = r;
  h.highlightForeground = c.type;
  // The whole word is kept in memory, though EncodeHeader writes back only its low byte: 07 01
  // reads as 263 and is written as 7.
  h.highlightBackground = static_cast<std::uint16_t>(c.security);
  h.flagBytes = c.Flags();
  h.promptText = c.displayText;
  h.keyByte = c.hotKey;
  h.dataString = c.data;
  h.promptForeground = c.foreground;
  h.promptBackground = c.background;
  return h;
}

RecordBytes EncodeHeader(const MenuHeader& h) {
  MenuCommand c;
  c.raw = h.raw;
  c.type = h.highlightForeground;
  // Only the low byte is a colour: the high byte is always written as 0.
  c.security = static_cast<std::int16_t>(h.highlightBackground & 0xFF);
  c.SetFlags(h.flagBytes);
  c.displayText = h.promptText;
  c.hotKey = h.keyByte;
  c.data = h.dataString;
  c.foreground = h.promptForeground;
  c.background = h.promptBackground;
  return EncodeCommand(c);
}

std::vector<std::string> DecodeMenu(std::string_view bytes, MenuDocument& doc) {
  std::vector<std::string> notes;
  const size_t whole = bytes.size() / kRecordSize;
  auto record = [&](size_t n) { return RecordAt(bytes, n); };
  if (whole == 0) {
    // ClearDocument resets the name to NONAME.MNU, so the real one is held here for restoring and
    // for the note.
    const std::string name = doc.fileName;
    ClearDocument(doc);
    doc.fileName = name;
    notes.push_back(name + " is shorter than one record (" + std::to_string(bytes.size()) +
                    " bytes); it was opened as an empty menu.");
    return notes;
  }
  // Skipped once 51 whole records are present, because the next check then reports the surplus.
  // For 400 bytes, whole is 2 and the note speaks of 66 left over.
  if (bytes.size() % kRecordSize != 0 && whole < static_cast<size_t>(kMaxRecords))
    notes.push_back(doc.fileName + " ends with a partial record of " + std::to_string(bytes.size() % kRecordSize) +
                    " bytes; it was left out.");
  if (bytes.size() > kRecordSize * static_cast<size_t>(kMaxRecords))
    notes.push_back(doc.fileName + " holds more than a menu: only its first " + std::to_string(kMaxRecords) +
                    " records (the header and 50 commands) were read, and the rest will not be kept when the "
                    "menu is saved.");

  const int records = static_cast<int>(std::min(whole, static_cast<size_t>(kMaxRecords)));
  doc.header = DecodeHeader(record(0));
  doc.commandCount = records - 1;
  // Slots past the count are overwritten too, so nothing of the menu held before stays behind in
  // them.
  for (int j = 1; j <= kMaxCommands; ++j)
    doc.Command(j) = j <= doc.commandCount ? DecodeCommand(record(static_cast<size_t>(j))) : MenuCommand{};
  // Must come before the clearing loop: it takes the text out of trailing text-only records and
  // lowers commandCount, and only then may those records be emptied.
  SplitDisplayText(doc);
  for (int j = doc.commandCount + 1; j <= kMaxCommands; ++j) EmptySlot(doc.Command(j));
  doc.saved = true;
  return notes;
}

// Takes the display text from the commands, not from the text buffer, so JoinDisplayText has to
// run first or edits to the lines are missing from the result.
std::string EncodeMenu(const MenuDocument& doc) {
  std::string out;
  out.reserve(kRecordSize * static_cast<size_t>(doc.commandCount + 1));
  AppendRecord(out, EncodeHeader(doc.header));
  for (int j = 1; j <= doc.commandCount; ++j) AppendRecord(out, EncodeCommand(doc.Command(j)));
  return out;
}

// Unlike DecodeMenu this neither splits the text nor reports damage: surplus and partial records
// are dropped without a note.
MenuRecords DecodeRecords(std::string_view bytes) {
  MenuRecords records;
  const size_t whole = std::min(bytes.size() / kRecordSize, static_cast<size_t>(kMaxRecords));
  if (whole == 0) {
    // Borrowing the header from a cleared document keeps the defaults of a new menu in one place.
    MenuDocument fresh;
    ClearDocument(fresh);
    records.header = fresh.header;
    return records;
  }
  records.header = DecodeHeader(RecordAt(bytes, 0));
  for (size_t n = 1; n < whole; ++n) records.commands.push_back(DecodeCommand(RecordAt(bytes, n)));
  return records;
}

std::string EncodeRecords(const MenuRecords& records) {
  std::string out;
  out.reserve(kRecordSize * (records.commands.size() + 1));
  AppendRecord(out, EncodeHeader(records.header));
  for (const MenuCommand& c : records.commands) AppendRecord(out, EncodeCommand(c));
  return out;
}

std::vector<MenuDamage> InspectMenuBytes(std::string_view bytes, std::uintmax_t fileSize) {
  std::vector<MenuDamage> damage;
  // Takes the larger figure, so a fileSize below the bytes at hand cannot make the file look
  // shorter than it is.
  const std::uintmax_t size = std::max<std::uintmax_t>(fileSize, bytes.size());
  const std::uintmax_t whole = size / kRecordSize, rest = size % kRecordSize;
  // "the 3 bytes ... are", "the byte ... is".
  const auto bytesAre = [](std::uintmax_t n, const std::string& what) {
    return n == 1 ? "byte" + what + " is" : std::to_string(n) + " bytes" + what + " are";
  };
  const std::string record = std::to_string(kRecordSize);
  if (whole == 0) {
    damage.push_back({0, "the file is not a menu: it is shorter than one record (" + std::to_string(size) +
                             (size == 1 ? " byte" : " bytes") + " of " + record +
                             "); the editor opens it as an empty menu"});
    return damage;
  }
  const std::uintmax_t most = kRecordSize * static_cast<std::uintmax_t>(kMaxRecords);
  if (size > most) {
    damage.push_back({0, "the file holds more than the header and 50 commands: the " +
                             bytesAre(size - most, " after record " + std::to_string(kMaxRecords)) +
                             " not read, and a save drops them"});
  } else if (rest > 0) {
    // The header counts as a whole record, so whole is also the number of the command cut short:
    // in 400 bytes, the header and command 1 are complete and 66 bytes of command 2 remain.
    damage.push_back({0, "the file ends in a partial record: its last " +
                             bytesAre(rest, " (the start of command " + std::to_string(whole) + ")") +
                             " not read, and a save drops them"});
  }

  struct Field {
    size_t at, room;
    const char* command;  // its name in a command record
    const char* header;   // and in the header
  };
  static constexpr Field kStrings[] = {{kTextAt, kDisplayTextMax, "display text", "prompt"},
                                       {kDataAt, kDataMax, "data", "header's data string"}};
  // Counted from the bytes at hand rather than from size, since only these can be indexed when
  // fileSize is larger.
  const size_t records = std::min(bytes.size() / kRecordSize, static_cast<size_t>(kMaxRecords));
  for (size_t n = 0; n < records; ++n) {
    for (const Field& field : kStrings) {
      // The cast keeps a length of 128 or more from turning negative where char is signed. For the
      // data field 80 passes and 81 is reported.
      const auto length = static_cast<std::uint8_t>(bytes[n * kRecordSize + field.at]);
      if (length <= field.room) continue;
      damage.push_back({static_cast<int>(n), std::string("the ") + (n == 0 ? field.header : field.command) +
                                                 "'s length byte is " + std::to_string(length) + ", past the " +
                                                 std::to_string(field.room) +
                                                 " characters of its field: it is read as " +
                                                 std::to_string(field.room) + " characters"});
    }
  }
  return damage;
}

Result<std::string> ReadMenuBytes(const Dos& dos, std::string_view path) {
  // One byte past the last record tells whether the file holds more.
  return dos.ReadFile(path, kRecordSize * kMaxRecords + 1);
}

// Makes no check for changes by another program, as WriteMenuFile does, and writes however many
// commands the list holds.
Result<void> WriteMenuRecords(const Dos& dos, std::string_view path, const MenuRecords& records) {
  return dos.WriteFileAtomic(path, EncodeRecords(records));
}

std::string WithCommandData(std::string bytes, int command, std::string_view data) {
  const std::size_t at = static_cast<std::size_t>(command) * kRecordSize + kDataAt;
  // The header is record 0, so command 1 has its data at 167 + 84 = 251 and needs at least 332
  // bytes. A command below 1 or beyond the bytes gives the input back unchanged.
  if (command < 1 || at + 1 + kDataMax > bytes.size()) return bytes;
  PutLengthPrefixed(bytes, at, kDataMax, data);
  return bytes;
}

std::string_view WholeRecords(std::string_view bytes) {
  // Integer division rounds down: 400 bytes give 2 * 167 = 334, and fewer than 167 give an empty
  // view.
  return bytes.substr(0, bytes.size() / kRecordSize * kRecordSize);
}

Result<std::vector<std::string>> ReadMenuFile(Dos& dos, MenuDocument& doc) {
  auto opened = dos.Open(doc.fileName);
  if (!opened) return Error{opened.error()};
  return ReadMenuFile(*opened, doc);
}

Result<std::vector<std::string>> ReadMenuFile(const OpenedFile& file, MenuDocument& doc) {
  // One byte past the last record tells whether the file holds more.
  auto bytes = file.Read(kRecordSize * kMaxRecords + 1);
  if (!bytes) return Error{bytes.error()};
  // Fetched before decoding, so that a failure here still leaves the document untouched.
  auto onDisk = file.OnDisk();
  if (!onDisk) return Error{onDisk.error()};
  std::vector<std::string> notes = DecodeMenu(*bytes, doc);
  // Set after DecodeMenu, which resets onDisk when the file is shorter than one record.
  doc.onDisk = std::move(*onDisk);
  return notes;
}

Result<CheckedWrite> WriteMenuFile(Dos& dos, MenuDocument& doc, const std::string& name,
                                   const std::string& menuDirectory, IfChanged ifChanged) {
  // This changes doc itself, and the joined texts and any larger commandCount remain even when the
  // write fails. The text buffer is only read, and doc.saved is not set here.
  JoinDisplayText(doc);
  // Done before the write, because name is looked up from the current directory. The change of
  // directory stays in force afterwards, also when the write fails.
  if (!menuDirectory.empty()) {
    if (auto entered = dos.SetCurrentDirectory(menuDirectory); !entered)
      return Error{"cannot write " + name + ": " + entered.error()};
  }
  // With Overwrite, or for a menu that has no file yet, no expected state is passed on.
  const std::optional<FileOnDisk> expected = ifChanged == IfChanged::Keep ? doc.onDisk : std::nullopt;
  auto written = dos.WriteFileChecked(name, EncodeMenu(doc), expected);
  // After a refused write the old state is kept, so another try with Keep is still compared with
  // the file this document last read or wrote.
  if (written && !written->changedOnDisk) doc.onDisk = written->written;
  return written;
}

}  // namespace kestrel

