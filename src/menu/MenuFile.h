// MenuFile: the .MNU file format. A menu file is a flat run of 167-byte
// records: the header, then the commands; integers little-endian, strings a
// length byte and room for their characters. This is the only code that
// reads or writes .MNU bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/Dos.h"
#include "dos/Result.h"
#include "menu/MenuDocument.h"

namespace kestrel {

inline constexpr int kMaxRecords = 51;

// One record's bytes to fields and back. A length byte larger than its
// field's room is taken as the room; encoding writes the fields over the
// record's raw bytes.
MenuCommand DecodeCommand(const RecordBytes& bytes);
RecordBytes EncodeCommand(const MenuCommand& command);
MenuHeader DecodeHeader(const RecordBytes& bytes);
RecordBytes EncodeHeader(const MenuHeader& header);

// Fills the document from the bytes of a menu file (the header, at most 50
// commands, the display lines split out) and marks it saved; the file name
// is left alone. Returns what the operator should be told about a damaged
// file (empty for a sound one).
std::vector<std::string> DecodeMenu(std::string_view bytes, MenuDocument& doc);
// The bytes of the header and commands 1..commandCount as they stand.
std::string EncodeMenu(const MenuDocument& doc);

// A menu file's bytes with the data of command `command` (1..50, a whole
// record of `bytes`) set to `data` (cut to the field's 80 characters): its
// length byte and characters, and nothing else; the field's bytes after the
// new data stay as they were, as the editor leaves them.
std::string WithCommandData(std::string bytes, int command, std::string_view data);

// The whole 167-byte records at the start of a menu file's bytes: a last
// record cut short is no record.
std::string_view WholeRecords(std::string_view bytes);

// Every record of a menu file as it is stored: the header and the command
// records after it (at most 50), text-only records at the end included,
// which the document's view drops from its command list. Tools that must
// give back a file field for field (the TOML form of a menu) work on these.
struct MenuRecords {
  MenuHeader header;
  std::vector<MenuCommand> commands;
};

// The whole records of `bytes`, at most kMaxRecords of them. A file shorter
// than one record gives the header of a new menu and no commands.
MenuRecords DecodeRecords(std::string_view bytes);
// The header, then every command record in order.
std::string EncodeRecords(const MenuRecords& records);

// What keeps a file from being a whole menu, record by record: a file
// shorter than one record, a partial last record, records past the 51st,
// and string lengths past their fields. `record` is 0 for the header and
// for the file as a whole, j for command j; `text` says what is wrong and
// what reading the file loses, for a report line. `fileSize` is the file's
// real size when `bytes` are only its first part.
struct MenuDamage {
  int record = 0;
  std::string text;
};
std::vector<MenuDamage> InspectMenuBytes(std::string_view bytes, std::uintmax_t fileSize);

// The bytes of a menu file as far as a menu can reach (one byte more, so
// that a longer file shows as longer); `path` as Dos resolves it.
Result<std::string> ReadMenuBytes(const Dos& dos, std::string_view path);

// Writes records as they are, atomically, to `path` as Dos resolves it.
Result<void> WriteMenuRecords(const Dos& dos, std::string_view path, const MenuRecords& records);

// Reads the file named by doc.fileName from the current directory.
// On failure the document is unchanged; on success the notes of DecodeMenu,
// and doc.onDisk is the file as it was read.
Result<std::vector<std::string>> ReadMenuFile(Dos& dos, MenuDocument& doc);
// The same from a file already opened (its name found once, by Dos::Open).
Result<std::vector<std::string>> ReadMenuFile(const OpenedFile& file, MenuDocument& doc);

// Whether a save may replace a menu file that changed since the document
// read it.
enum class IfChanged { Keep, Overwrite };

// Joins the display lines into the commands, makes `menuDirectory` the
// current directory (when it is not empty) and writes the menu to `name`
// there, atomically: a failed write leaves the old file as it was. When
// `name` is the file the document was read from (or last written to) and
// another program changed it since, it is kept unless `ifChanged` says
// otherwise: nothing is written and the outcome says so. After a write
// doc.onDisk is the file written.
Result<CheckedWrite> WriteMenuFile(Dos& dos, MenuDocument& doc, const std::string& name,
                                   const std::string& menuDirectory, IfChanged ifChanged = IfChanged::Keep);

}  // namespace kestrel
