// MenuFile: the .MNU file format. A menu file is a flat run of 167-byte
// records: the header, then the commands; integers little-endian, strings a
// length byte and room for their characters. This is the only code that
// reads or writes .MNU bytes.
#pragma once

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

// The whole 167-byte records at the start of a menu file's bytes: a last
// record cut short is no record.
std::string_view WholeRecords(std::string_view bytes);

// Reads the file named by doc.fileName from the current directory.
// On failure the document is unchanged; on success the notes of DecodeMenu.
Result<std::vector<std::string>> ReadMenuFile(Dos& dos, MenuDocument& doc);
// The same from a file already opened (its name found once, by Dos::Open).
Result<std::vector<std::string>> ReadMenuFile(const OpenedFile& file, MenuDocument& doc);

// Joins the display lines into the commands, makes `menuDirectory` the
// current directory (when it is not empty) and writes the menu to `name`
// there, atomically: a failed write leaves the old file as it was.
Result<void> WriteMenuFile(Dos& dos, MenuDocument& doc, const std::string& name,
                           const std::string& menuDirectory);

}  // namespace kestrel
