// MenuDocument: the one menu held in memory: the header record, commands
// 1..50 and the display lines, split out of the commands while the menu is
// open (TextBuffer). Indices count from 1 as the menu's own numbering does;
// the accessors check their bounds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dos/FileStamp.h"

namespace kestrel {

// A command's type byte; 0..45 are known types.
using CommandType = std::uint8_t;
inline constexpr CommandType kTextLineType = 0;
inline constexpr CommandType kEmptySlotType = 52;
// The menu links: Goto New Menu, Gosub New Menu, Return from Gosub, Clear
// Gosub and Goto.
inline constexpr CommandType kGotoMenuType = 1, kGosubMenuType = 2, kReturnFromGosubType = 3,
                             kClearGosubGotoType = 4;
// "Display .ASC/.ANS File".
inline constexpr CommandType kDisplayFileType = 5;
// "Logoff the System".
inline constexpr CommandType kLogoffType = 9;
// "Display .A?? , Hot Keys": its data names a menu's related text file.
inline constexpr CommandType kHotKeysDisplayType = 40;

inline constexpr int kMaxCommands = 50;
inline constexpr int kDisplayTextMax = 75;
inline constexpr int kDataMax = 80;
inline constexpr int kFileNameMax = 80;

// One 167-byte record as it stands in the file.
inline constexpr std::size_t kRecordSize = 167;
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

struct ColorPair {
  std::uint8_t foreground = 7;  // 0..15 (a file may hold more)
  std::uint8_t background = 0;  // 0..7
  bool operator==(const ColorPair&) const = default;
};

// Records 2 and later of a menu file. `raw` holds the record as it was read
// (zeros for a new one): writing puts the fields over it, so the bytes that
// no field uses come back unchanged.
struct MenuCommand {
  CommandType type = kEmptySlotType;
  std::int16_t security = 0;
  std::uint8_t flagsA = 0, flagsB = 0, flagsC = 0, flagsD = 0;  // flag 1 in bit 0
  std::string displayText;
  std::uint8_t hotKey = ' ';
  std::string data;
  std::uint8_t foreground = 7, background = 0;
  RecordBytes raw{};

  bool operator==(const MenuCommand&) const = default;

  std::array<std::uint8_t, 4> Flags() const { return {flagsA, flagsB, flagsC, flagsD}; }
  void SetFlags(const std::array<std::uint8_t, 4>& f) {
    flagsA = f[0];
    flagsB = f[1];
    flagsC = f[2];
    flagsD = f[3];
  }
};

// The first record of a menu file: the same 167 bytes, other meanings.
struct MenuHeader {
  std::uint8_t highlightForeground = 0;
  std::uint16_t highlightBackground = 7;     // the colour is the low byte
  std::array<std::uint8_t, 4> flagBytes{};   // not interpreted
  std::string promptText = "Command : ";
  std::uint8_t keyByte = ' ';                // not interpreted
  std::string dataString;                    // not interpreted
  std::uint8_t promptForeground = 7, promptBackground = 0;
  RecordBytes raw{};

  bool operator==(const MenuHeader&) const = default;
};

struct TextLine {
  std::string text;  // at most 75 characters
  ColorPair color;
  bool operator==(const TextLine&) const = default;
};

// Display lines 1..50 and a spare line 51; line i belongs to command i.
class TextBuffer {
 public:
  static constexpr int kLines = 51;
  TextLine& Line(int i);
  const TextLine& Line(int i) const;

 private:
  std::array<TextLine, kLines> lines_{};
};

// The last of lines 1..50 that holds text, 1 when none does: what a menu
// file, a text file and a colour file keep of the buffer.
int LastTextLine(const TextBuffer& text);

struct MenuDocument {
  MenuHeader header;
  int commandCount = 0;  // 0..50
  TextBuffer text;
  std::string fileName = "NONAME.MNU";
  std::string previousFileName;
  bool saved = true;  // no unsaved changes
  // The menu file as this document last read or wrote it; a save over it
  // first makes sure that nobody changed it since. None for a new menu.
  std::optional<FileOnDisk> onDisk;

  MenuCommand& Command(int j);  // 1..50
  const MenuCommand& Command(int j) const;

 private:
  std::array<MenuCommand, kMaxCommands> commands_{};
};

// Gives a record the empty-slot values: type 52, security 0, no flags, no
// display text, a blank hot key, no data. The colour bytes and the bytes
// read from a file are left alone.
void EmptySlot(MenuCommand& command);

// The empty new menu ("NONAME.MNU", no commands, prompt "Command : " in
// 7 on 0 with highlight 0 on 7, empty lines in 7 on 0, saved).
void ClearDocument(MenuDocument& doc);
// The same as at program start, before any file is read: the slots' colour
// bytes 15 on 0 and the prompt 0 on 7.
void StartupDocument(MenuDocument& doc);

// Moves the display lines out of the commands into the text buffer and
// drops trailing Text Line and empty records from the command list.
void SplitDisplayText(MenuDocument& doc);
// Moves the text buffer back into the commands; the command count grows to
// the last non-empty line, commands after the last line get ";".
void JoinDisplayText(MenuDocument& doc);

// The related text file: the data of the first type-40 command, or empty.
std::string RelatedTextFile(const MenuDocument& doc);

// The four flag sets A to D as "X" for a set flag and "-" for a clear one,
// flag 1 (bit 0) first, a blank between the sets: "X-X----- ..." (35).
std::string FlagsText(const std::array<std::uint8_t, 4>& flags);

}  // namespace kestrel
