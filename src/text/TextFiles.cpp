#include "text/TextFiles.h"

#include <algorithm>

#include "dos/HostNames.h"
#include "dos/LengthPrefixed.h"
#include "dos/TextLines.h"

namespace kestrel {
namespace {

constexpr std::size_t kTextRoom = kDisplayTextMax;  // offset 1..75
// The length byte is at offset 0 and the text room ends at 75, so these two bytes complete the
// 78-byte record.
constexpr std::size_t kForegroundAt = 76, kBackgroundAt = 77;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";  // what some editors put first

}  // namespace

std::string EncodeColorRecord(const ColorFileRecord& record) {
  std::string bytes(kColorRecordSize, '\0');
  PutLengthPrefixed(bytes, 0, kTextRoom, record.text);
  bytes[kForegroundAt] = static_cast<char>(record.color.foreground);
  bytes[kBackgroundAt] = static_cast<char>(record.color.background);
  return bytes;
}

ColorFileRecord DecodeColorRecord(std::string_view bytes) {
  ColorFileRecord record;
  record.text = GetLengthPrefixed(bytes.substr(0, kColorRecordSize), 0, kTextRoom);
  // In a shorter record offsets 76 and 77 may lie past the end, so it keeps the pair
  // ColorFileRecord starts with.
  if (bytes.size() >= kColorRecordSize) {
    record.color.foreground = static_cast<std::uint8_t>(bytes[kForegroundAt]);
    record.color.background = static_cast<std::uint8_t>(bytes[kBackgroundAt]);
  }
  return record;
}

std::vector<ColorFileRecord> DecodeColorFile(std::string_view bytes) {
  // The division drops a last record cut short: 200 bytes give 2 records, and the 44 bytes left
  // over are ignored.
  const std::size_t count = std::min<std::size_t>(bytes.size() / kColorRecordSize, kFileLinesMax);
  std::vector<ColorFileRecord> records;
  records.reserve(count);
  for (std::size_t k = 0; k < count; ++k) records.push_back(DecodeColorRecord(bytes.substr(k * kColorRecordSize)));
  return records;
}

std::string EncodeColorFile(const TextBuffer& text) {
  std::string bytes;
  const int last = LastTextLine(text);
  for (int i = 1; i <= last; ++i) bytes += EncodeColorRecord({text.Line(i).text, text.Line(i).color});
  return bytes;
}

TextFileLines DecodeTextFile(std::string_view bytes) {
  TextFileLines read;
  // Without a Ctrl-Z, find gives npos and the whole file is taken. Bytes after a Ctrl-Z have no
  // say in the UTF-8 test below.
  std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  read.fromUtf8 = !IsAscii(text) && IsValidUtf8(text);
  if (read.fromUtf8 && text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  // Lines are split before the characters are converted: the PC forms of
  // some (a note, an arrow) are the bytes of CR, LF and Ctrl-Z.
  TextReadOptions options;
  options.ctrlZEndsText = false;  // cut off above
  options.maxLines = kFileLinesMax;
  read.lines = SplitTextLines(text, options);
  if (read.lines.empty()) read.lines.emplace_back();
  for (std::string& line : read.lines) {
    // The limit goes into the conversion instead of being applied to the bytes: 75 two-byte
    // characters are 150 bytes, and a cut at 75 bytes would lose half the line.
    if (read.fromUtf8) {
      LossyPcText pc = Utf8ToPc(line, kDisplayTextMax);
      line = std::move(pc.text);
      read.unmatched += pc.unmatched;
    } else if (line.size() > kDisplayTextMax) {
      line.resize(kDisplayTextMax);
    }
  }
  return read;
}

std::string EncodeTextFile(const TextBuffer& text) {
  std::vector<std::string> lines;
  const int last = LastTextLine(text);
  for (int i = 1; i <= last; ++i) lines.push_back(text.Line(i).text);
  return JoinTextLines(lines, LineEnd::CrLf);
}

void PutTextLines(TextBuffer& text, const std::vector<std::string>& lines) {
  const int count = std::min<int>(static_cast<int>(lines.size()), kFileLinesMax);
  // Only the text is assigned, so the line keeps its colours; PutColorRecords replaces both.
  for (int i = 1; i <= count; ++i) text.Line(i).text = lines[static_cast<std::size_t>(i) - 1].substr(0, kDisplayTextMax);
}

void PutColorRecords(TextBuffer& text, const std::vector<ColorFileRecord>& records) {
  const int count = std::min<int>(static_cast<int>(records.size()), kFileLinesMax);
  for (int i = 1; i <= count; ++i) {
    const ColorFileRecord& record = records[static_cast<std::size_t>(i) - 1];
    text.Line(i) = TextLine{record.text.substr(0, kDisplayTextMax), record.color};
  }
}

}  // namespace kestrel
