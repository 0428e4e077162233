// PictureSource: the readable sources of the pictures (ui/pictures/*.pic)
// and the C++ file of their bytes that kestrel_make_pictures writes from
// them (ui/PictureData.cpp).
//
// A source shows the 80x25 screen as it looks, in UTF-8:
//   # a comment                (and empty lines: skipped)
//   colour Y 0E                the mask letter Y is the attribute 0x0E
//   05|The cursor line ...     row 5, the cells from column 1
//     |.YYYYC                  the colour letter of each cell of that row
// The mask line follows its row at once. Its last letter goes on to the
// end of the row's text; letters past the text colour blanks. Rows that are
// not given stay blank (kPictureBlank), and so do the cells after a row.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dos/Result.h"
#include "screen/TextScreen.h"
#include "ui/Pictures.h"

namespace kestrel {

// The 2000 cells of a source, row by row, or what is wrong with it, as
// "line N: ...".
Result<std::vector<Cell>> ParsePictureSource(std::string_view source);

struct PictureSourceFile {
  Picture which;
  const char* fileName;  // in ui/pictures/
  const char* name;      // its Picture's name; its bytes are k<name>
};
inline constexpr std::array<PictureSourceFile, 3> kPictureSources{{
    {Picture::Title, "title.pic", "Title"},
    {Picture::CommandHelp, "command-help.pic", "CommandHelp"},
    {Picture::TextHelp, "text-help.pic", "TextHelp"},
}};

// The text of ui/PictureData.cpp for the sources' texts, in the order of
// kPictureSources; fails naming the file of a faulty source.
Result<std::string> PictureDataFile(const std::array<std::string, 3>& sources);

}  // namespace kestrel
