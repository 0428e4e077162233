// PictureSource: reads the sources line by line; rows are 1-based as on the
// screen, cells 0-based inside the row.
#include "PictureSource.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "dos/HostNames.h"
#include "ui/CrunchedScreen.h"

namespace kestrel {
namespace {

constexpr int kColumns = TextScreen::kColumns, kRows = TextScreen::kRows;

std::optional<int> HexByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// "NN|": the row number, when the line starts a row.
std::optional<int> RowNumber(std::string_view line) {
  if (line.size() < 3 || line[2] != '|' || line[0] < '0' || line[0] > '9' || line[1] < '0' || line[1] > '9')
    return std::nullopt;
  return (line[0] - '0') * 10 + (line[1] - '0');
}

// The cells' characters in the PC set: valid UTF-8 whose every character
// the set has; control characters (a tab, say) are no picture.
std::optional<std::string> PcCells(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  std::string cells = PcName(text);
  // PcName hands back what it cannot convert unchanged, and a conversion
  // always shortens text beyond ASCII.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && cells == text) return std::nullopt;
  return cells;
}

}  // namespace

Result<std::vector<Cell>> ParsePictureSource(std::string_view source) {
  std::vector<Cell> cells(static_cast<std::size_t>(kColumns * kRows), kPictureBlank);
  std::map<char, Attr> colours;
  std::vector<bool> given(kRows + 1, false);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < source.size();) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    auto fail = [&](std::size_t at, const std::string& problem) {
      return Error{"line " + std::to_string(at + 1) + ": " + problem};
    };
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("colour ")) {
      const std::optional<int> attr = line.size() == 11 && line[8] == ' ' ? HexByte(line.substr(9)) : std::nullopt;
      if (!attr || line[7] == ' ' || line[7] == '|') return fail(i, "a colour is \"colour LETTER HH\"");
      colours[line[7]] = static_cast<Attr>(*attr);
      continue;
    }
    const std::optional<int> row = RowNumber(line);
    if (!row) return fail(i, "neither a comment, a colour nor a row");
    if (*row < 1 || *row > kRows) return fail(i, "rows are 01 to 25");
    if (given[static_cast<std::size_t>(*row)]) return fail(i, "row " + std::to_string(*row) + " is given twice");
    given[static_cast<std::size_t>(*row)] = true;
    const std::optional<std::string> text = PcCells(line.substr(3));
    if (!text) return fail(i, "a character that is no PC character (or a control character)");
    if (text->size() > static_cast<std::size_t>(kColumns)) return fail(i, "more than 80 cells");

    if (i + 1 >= lines.size() || !lines[i + 1].starts_with("  |") || lines[i + 1].size() < 4)
      return fail(i, "the row's colour line (\"  |\" and letters) must follow it");
    const std::string_view mask = lines[++i].substr(3);
    if (mask.size() > static_cast<std::size_t>(kColumns)) return fail(i, "more than 80 colours");
    const std::size_t width = std::max(text->size(), mask.size());
    for (std::size_t col = 0; col < width; ++col) {
      const char letter = mask[std::min(col, mask.size() - 1)];
      const auto colour = colours.find(letter);
      if (colour == colours.end()) return fail(i, std::string("no colour is named ") + letter);
      const char ch = col < text->size() ? (*text)[col] : ' ';
      cells[static_cast<std::size_t>((*row - 1) * kColumns) + col] = Cell{static_cast<std::uint8_t>(ch), colour->second};
    }
  }
  return cells;
}

Result<std::string> PictureDataFile(const std::array<std::string, 3>& sources) {
  std::string out =
      "// PictureData: the bytes of the pictures. Made by kestrel_make_pictures\n"
      "// from ui/pictures/*.pic; do not edit: change the pictures there and run\n"
      "//   build/kestrel_make_pictures src/ui/pictures src/ui/PictureData.cpp\n"
      "#include \"ui/Pictures.h\"\n"
      "\n"
      "namespace kestrel {\n"
      "namespace {\n";
  for (std::size_t p = 0; p < kPictureSources.size(); ++p) {
    auto cells = ParsePictureSource(sources[p]);
    if (!cells) return Error{std::string(kPictureSources[p].fileName) + ", " + cells.error()};
    const std::string bytes = CrunchScreen(*cells);
    out += "\n// " + std::string(kPictureSources[p].fileName) + "\n";
    out += "constexpr unsigned char k" + std::string(kPictureSources[p].name) + "[" + std::to_string(bytes.size()) +
           "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X,", static_cast<unsigned char>(bytes[i]));
      out += i % 16 == 0 ? "\n    " : " ";
      out += hex;
    }
    out += "\n};\n";
  }
  out +=
      "\n"
      "std::string_view Bytes(const unsigned char* bytes, std::size_t size) {\n"
      "  return {reinterpret_cast<const char*>(bytes), size};\n"
      "}\n"
      "\n"
      "}  // namespace\n"
      "\n"
      "std::string_view PictureBytes(Picture which) {\n"
      "  switch (which) {\n";
  for (const PictureSourceFile& file : kPictureSources) {
    const std::string name = file.name;
    out += "    case Picture::" + name + ": return Bytes(k" + name + ", sizeof k" + name + ");\n";
  }
  out +=
      "  }\n"
      "  return {};\n"
      "}\n"
      "\n"
      "}  // namespace kestrel\n";
  return out;
}

}  // namespace kestrel
