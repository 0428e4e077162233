// TextFiles: the two files the display lines are kept in outside a menu.
// A text file holds the lines' characters, each line ended by CR LF; a
// colour file (.CBT) holds one 78-byte record per line: a length byte, room
// for 75 characters and the line's foreground and background. Both are
// code page 437. Pure: the commands read and write the bytes through the
// DOS layer (TextFileCommands).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "menu/MenuDocument.h"

namespace kestrel {

inline constexpr int kFileLinesMax = 50;  // lines taken from either file
inline constexpr std::size_t kColorRecordSize = 78;

// One record of a colour file.
struct ColorFileRecord {
  std::string text;  // at most 75 characters
  ColorPair color;
  bool operator==(const ColorFileRecord&) const = default;
};

// The 78 bytes of a record; the room after the text is zeros.
std::string EncodeColorRecord(const ColorFileRecord& record);
// The first 78 bytes of `bytes` as a record; a length beyond 75 counts as 75.
ColorFileRecord DecodeColorRecord(std::string_view bytes);

// The records of a colour file: its whole records, 50 at the most (a last
// record cut short is not one).
std::vector<ColorFileRecord> DecodeColorFile(std::string_view bytes);
// Lines 1..LastTextLine of the buffer as records.
std::string EncodeColorFile(const TextBuffer& text);

// The lines of a text file: a line ends at CR, and an LF right after it
// belongs to that end (an LF alone ends a line too, as Linux writes them);
// a Ctrl-Z ends the file. At most 50 lines, each cut to 75 characters; an
// empty file is one empty line. A file that is valid UTF-8 and not plain
// ASCII was written on the host, and its characters become their PC forms.
struct TextFileLines {
  std::vector<std::string> lines;  // 1..50, PC characters
  bool fromUtf8 = false;           // the characters were converted
  std::size_t unmatched = 0;       // of those, the ones without a PC form, now "?"
};
TextFileLines DecodeTextFile(std::string_view bytes);
// Lines 1..LastTextLine of the buffer, each followed by CR LF.
std::string EncodeTextFile(const TextBuffer& text);

// An import into the buffer: line k takes text k (and, from a colour file,
// pair k); the lines after those given stay as they are.
void PutTextLines(TextBuffer& text, const std::vector<std::string>& lines);
void PutColorRecords(TextBuffer& text, const std::vector<ColorFileRecord>& records);

}  // namespace kestrel
