// CommandTypes: the catalogue is one table, a row per code, and two small
// tables beside it (the data prompts, the picker's top-level entries). The
// picker is built from the positions in the catalogue, so the order of its
// entries is written down once; the static_asserts below check that the
// positions make a picker (one code per entry, entries numbered without gaps)
// and that every name and prompt fits its field.
#include "menu/CommandTypes.h"

#include <array>
#include <stdexcept>

namespace kestrel {
namespace {

// The width TypeName pads to. RowsInOrder refuses a longer name, so the padding never cuts one;
// "Toggle Full Screen Edit" fills all 23.
constexpr std::size_t kNameWidth = 23;
// The longest prompt in the table, "Enter Questionairre file name", takes 29 of these.
constexpr std::size_t kPromptMax = 30;

// One data prompt. `number` is what a catalogue row's `prompt` refers to, and it must be the row's
// place counted from 1, because DataPromptText takes the text at number - 1.
struct PromptRow {
  int number;
  std::string_view text;
};

constexpr std::array<PromptRow, 8> kPromptTable{{
    {kMenuNamePrompt, "Enter a Menu Name"},
    {kFilePathPrompt, "Enter a File Path"},
    {kMessageAreaPrompt, "Enter Message Area"},
    {kProgramPrompt, "Enter File Path,Name & Param"},
    {kDisplayFilePrompt, "Enter Ans/Asc text file name"},
    {kPageSysopPrompt, "Enter Page-Sysop prompt"},
    {kQuestionnairePrompt, "Enter Questionairre file name"},
    {kSelectionMenuPrompt, "Enter menu name"},
}};

// The picker's top-level entries. A group opens its sub-menu at column 35 and
// the given row; a direct entry (sub-menu row 0) picks the code placed there.
// Every top-level entry has its first character as selection letter.
struct TopRow {
  int number;
  std::string_view text;
  int subMenuRow;
};

// The numbers follow the order of the rows, since the checks below reach a top-level entry as
// element topEntry - 1. Turning a group into a direct entry, or the reverse, also means changing
// the catalogue positions under it, or a static_assert stops the build.
constexpr std::array<TopRow, 9> kTopEntries{{
    {1, "Gosub & Goto", 8},
    {2, "Display & Questionnaire", 9},
    {3, "Files & Dos", 10},
    {4, "Information about the System", 11},
    {5, "Setup", 12},
    {6, "Message Base", 13},
    {7, "Log off", 0},
    {8, "Page Sysop", 0},
    {9, "Text line", 0},
}};

// One row per code. `at` is the picker entry (top-level number, number inside
// its sub-menu); a direct top-level entry has sub-number 0 and no entry text
// of its own (its text is the top-level one); (0, 0) is no entry at all.
// `letter` is the 1-based place of the selection letter in `entry`.
// Names are written without the blanks that fill them to 23 characters.
struct CatalogueRow {
  // Equal to the row's index, because the lookups by code go straight to kCatalogue[code]. A row
  // can therefore not be moved or dropped: the nameless row 43 keeps 44 and 45 in their places.
  int code;
  std::string_view name;
  int prompt;
  PickerPosition at;
  std::string_view entry;
  // Not 1 where another entry of the same sub-menu has that letter: "Change PassWord" uses 12, the
  // W, as the P belongs to "Toggle Page Pausing".
  int letter;
};

// clang-format off
constexpr std::array<CatalogueRow, kCatalogueTypes> kCatalogue{{
  // code name                          prompt                 picker    entry                           letter
    {0,  "Text Line",                 kNoData,               {9, 0},   "",                             0},
    {1,  "Goto New Menu",             kMenuNamePrompt,       {1, 1},   "Goto New Menu",                1},
    {2,  "Gosub New Menu",            kMenuNamePrompt,       {1, 2},   "GoSub New Menu",               3},
    {3,  "Return from Gosub",         kNoData,               {1, 3},   "Return from Gosub",            1},
    {4,  "Clear Gosub and Goto",      kMenuNamePrompt,       {1, 4},   "Clear Gosub Stack & Goto",     1},
    {5,  "Display .ASC/.ANS File",    kDisplayFilePrompt,    {2, 1},   "Display .ANS/.ASC file",       1},
    {6,  "Selection Menu",            kSelectionMenuPrompt,  {2, 3},   "Selection Menu",               1},
    {7,  "Shell,Run Program",         kProgramPrompt,        {3, 1},   "Shell,Run Program",            7},
    {8,  "Vertion Information",       kNoData,               {4, 1},   "Version Information",          1},
    {9,  "Logoff the System",         kNoData,               {7, 0},   "",                             0},
    {10, "Disply Usage Graph",        kNoData,               {4, 2},   "Usage Graph",                  1},
    {11, "Page the Sysop for Chat",   kPageSysopPrompt,      {8, 0},   "",                             0},
    {12, "Execute Questionnaire",     kQuestionnairePrompt,  {2, 4},   "Execute Questionnaire",        1},
    {13, "List/Search User File",     kNoData,               {4, 3},   "List/Search User File",        1},
    {14, "Time Statistics",           kNoData,               {4, 4},   "Time Statistics",              1},
    {15, "Exit to Dos",               kNoData,               {3, 2},   "Exit to Dos",                  1},
    {16, "Change City and State",     kNoData,               {5, 1},   "Change City & State",          8},
    {17, "Change Password",           kNoData,               {5, 2},   "Change PassWord",              12},
    {18, "Change Length of Screen",   kNoData,               {5, 3},   "Change Length of Screen",      8},
    {19, "Toggle Screen Clearing",    kNoData,               {5, 4},   "Toggle Screen Clearing",       8},
    {20, "Toggle Page Pausing",       kNoData,               {5, 5},   "Toggle Page Pausing",          8},
    {21, "Toggle Graphics Mode",      kNoData,               {5, 6},   "Toggle Graphics Mode",         8},
    {22, "Check for Personal Mail",   kNoData,               {6, 1},   "Check for Personal Mail",      1},
    {23, "Read Messages",             kMessageAreaPrompt,    {6, 2},   "Read Messages",                1},
    {24, "Scan Messages",             kMessageAreaPrompt,    {6, 3},   "Scan Messages",                1},
    {25, "Quick-Scan Messages",       kMessageAreaPrompt,    {6, 4},   "Quick-Scan Messages",          1},
    {26, "Delete Selected Msges",     kMessageAreaPrompt,    {6, 5},   "Delete Selected Messages",     1},
    {27, "Post a New Message",        kMessageAreaPrompt,    {6, 6},   "Post New Message",             1},
    {28, "Select Combined Boards",    kNoData,               {6, 7},   "Combined Boards Selection",    10},
    {29, "Move a File",               kFilePathPrompt,       {3, 3},   "Move a File",                  1},
    {30, "MS-DOS Directory",          kFilePathPrompt,       {3, 4},   "MS-DOS Directory",             5},
    {31, "List FILES.BBS",            kFilePathPrompt,       {3, 5},   "List FILES.BBS",               1},
    {32, "Download a File",           kFilePathPrompt,       {3, 6},   "Download a File",              1},
    {33, "Upload a File",             kFilePathPrompt,       {3, 7},   "Upload a File",                1},
    {34, "List Archive",              kFilePathPrompt,       {3, 8},   "Archive List",                 1},
    {35, "Search File by Keyword",    kNoData,               {3, 9},   "Keyword File Search",          1},
    {36, "Search File by FileName",   kNoData,               {3, 10},  "Name File Search",             1},
    {37, "List New Files on Sys.",    kNoData,               {3, 11},  "New Files on System",          5},
    {38, "Download a Spe" "c. File",  kFilePathPrompt,       {3, 12},  "Download a Specific File",     12},
    {39, "Display a Text File",       kFilePathPrompt,       {3, 13},  "View a text file",             1},
    {40, "Display .A?? , Hot Keys",   kDisplayFilePrompt,    {2, 5},   "Hot Keys Display",             1},
    {41, "Toggle Full Screen Edit",   kNoData,               {5, 7},   "Toggle Full Screen Editor",    8},
    {42, "End",                       kNoData,               {0, 0},   "",                             0},
    {43, "",                          kNoData,               {0, 0},   "",                             0},
    {44, "Clear Combined Board",      kNoData,               {6, 8},   "Clear Combined board marks",   22},
    {45, "Display + \"Press <CR>\"",  kDisplayFilePrompt,    {2, 2},   "Display + \"Press Enter\"",    12},
}};
// clang-format on

// --- Checks on the tables -----------------------------------------------------

constexpr bool RowsInOrder() {
  // A table given fewer rows than its size is filled up with zeroed ones. Their number 0 never
  // equals i + 1, so a forgotten row fails here too.
  for (std::size_t i = 0; i < kPromptTable.size(); ++i)
    if (kPromptTable[i].number != static_cast<int>(i) + 1 || kPromptTable[i].text.size() > kPromptMax) return false;
  for (std::size_t i = 0; i < kTopEntries.size(); ++i)
    if (kTopEntries[i].number != static_cast<int>(i) + 1) return false;
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
    const CatalogueRow& row = kCatalogue[i];
    if (row.code != static_cast<int>(i) || row.name.size() > kNameWidth) return false;
    // A prompt number past the table would compile without this and throw only when DataPromptText
    // is asked for it.
    if (row.prompt < kNoData || row.prompt > static_cast<int>(kPromptTable.size())) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "a table row out of order, or a name or prompt too long");

// Sorts each row into one of three shapes by its position and checks that its text and letter suit
// it: no entry (0, 0), a direct entry (n, 0), or an entry inside a group (n, m).
constexpr bool EntriesFitTheirPositions() {
  for (const CatalogueRow& row : kCatalogue) {
    const bool none = row.at.topEntry == 0 && row.at.subEntry == 0;
    const bool direct = row.at.topEntry > 0 && row.at.subEntry == 0;
    // The range is tested first because the lines below use topEntry - 1 as an index into
    // kTopEntries.
    if (row.at.topEntry < 0 || row.at.topEntry > static_cast<int>(kTopEntries.size()) || row.at.subEntry < 0)
      return false;
    // With (0, m) refused here, the last branch below is reached only when both numbers are above
    // zero.
    if (row.at.topEntry == 0 && row.at.subEntry != 0) return false;
    if (none || direct) {
      if (!row.entry.empty() || row.letter != 0) return false;
      // A position (n, 0) under a group would name the group itself, which opens a sub-menu and
      // picks no code.
      if (direct && kTopEntries[static_cast<std::size_t>(row.at.topEntry - 1)].subMenuRow != 0) return false;
    } else {
      if (kTopEntries[static_cast<std::size_t>(row.at.topEntry - 1)].subMenuRow == 0) return false;
      if (row.letter < 1 || row.letter > static_cast<int>(row.entry.size())) return false;
      // The letter must be a visible character: for "GoSub New Menu" place 3 is the S, while place
      // 6 would be the blank and fail.
      if (row.entry[static_cast<std::size_t>(row.letter - 1)] == ' ') return false;
    }
  }
  return true;
}
static_assert(EntriesFitTheirPositions(),
              "a picker entry under a top-level entry without a sub-menu, or a letter outside its text");

// Counts the catalogue rows at exactly this position, each true comparison adding 1. CodesAt(7, 0)
// is 1, the row of code 9; a 0 means a gap and a 2 means two codes competing for one entry.
constexpr int CodesAt(int top, int sub) {
  int count = 0;
  for (const CatalogueRow& row : kCatalogue) count += row.at.topEntry == top && row.at.subEntry == sub;
  return count;
}

// Counts the rows inside a group, whatever their sub-numbers. This is also the highest sub-number,
// but only once OneCodePerEntryWithoutGaps holds; group 6 gives 8, from codes 22 to 28 and 44.
constexpr int SubEntryCount(int top) {
  int count = 0;
  for (const CatalogueRow& row : kCatalogue) count += row.at.topEntry == top && row.at.subEntry > 0;
  return count;
}

// Every direct entry picks one code, every group has entries 1..n, each
// holding one code, and nothing stands at a number past n.
constexpr bool OneCodePerEntryWithoutGaps() {
  for (const TopRow& top : kTopEntries) {
    if (top.subMenuRow == 0) {
      if (CodesAt(top.number, 0) != 1 || SubEntryCount(top.number) != 0) return false;
      continue;
    }
    const int n = SubEntryCount(top.number);
    if (n == 0 || CodesAt(top.number, 0) != 0) return false;
    // As n is the number of rows in the group, finding one at each of 1..n leaves none over for a
    // higher number. Rows at 1, 2 and 4 would give n = 3 and fail at 3.
    for (int sub = 1; sub <= n; ++sub)
      if (CodesAt(top.number, sub) != 1) return false;
  }
  return true;
}
static_assert(OneCodePerEntryWithoutGaps(), "picker positions must be unique and numbered 1..n without gaps");

// Finds the row for a picker position by a search through the catalogue. The checks above make the
// match unique for the positions BuildTypePicker asks for, so the throw is reached only if a
// caller asks for another one.
const CatalogueRow& RowAt(int top, int sub) {
  for (const CatalogueRow& row : kCatalogue)
    if (row.at.topEntry == top && row.at.subEntry == sub) return row;
  throw std::logic_error("type picker: no code at a position the tables promise");
}

// Static, because TypeName hands out a reference that must outlive the call.
const std::string& Blanks() {
  static const std::string blanks(kNameWidth, ' ');
  return blanks;
}

}  // namespace

// The name filled with blanks to 23 characters. The padded copies are made once, at the first
// call, and live until the program ends, so the reference may be kept. A code past the catalogue
// gives 23 blanks, the same text as the nameless code 43.
const std::string& TypeName(CommandType code) {
  static const auto names = [] {
    std::array<std::string, kCatalogueTypes> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = std::string(kCatalogue[i].name);
      out[i].resize(kNameWidth, ' ');
    }
    return out;
  }();
  return code < kCatalogueTypes ? names[code] : Blanks();
}

// The name without padding, as a view into the constant table, so it stays valid. It is empty for
// code 43 and for a code past the catalogue.
std::string_view CatalogueName(CommandType code) {
  return code < kCatalogueTypes ? kCatalogue[code].name : std::string_view();
}

int TypePromptIndex(CommandType code) { return code < kCatalogueTypes ? kCatalogue[code].prompt : kNoData; }

const std::string& DataPromptText(int prompt) {
  static const auto texts = [] {
    std::array<std::string, kPromptTable.size()> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::string(kPromptTable[i].text);
    return out;
  }();
  // The number counts from 1, so 4 gives element 3, "Enter File Path,Name & Param". Anything
  // outside 1 to 8 throws, so a caller has to deal with a type that takes no data before asking
  // for its text.
  if (prompt < 1 || prompt > static_cast<int>(texts.size()))
    throw std::out_of_range("DataPromptText: no prompt " + std::to_string(prompt));
  return texts[static_cast<std::size_t>(prompt - 1)];
}

PickerPosition TypePickerPosition(CommandType code) {
  return code < kCatalogueTypes ? kCatalogue[code].at : PickerPosition{};
}

// Builds the two-level menu from the tables: top-level entries in table order, and within each
// group the rows by sub-number, whatever their order in the catalogue. Code 45, at (2, 2), thus
// comes second in its group although it is the last row.
PullDownMenu BuildTypePicker() {
  constexpr MenuColours kColours{0x0F, 0x70, 0x07, 0x70, 0x0F, 0x0F};
  constexpr int kTopColumn = 25, kTopRow = 6, kSubMenuColumn = 35;

  MenuBuilder builder(MenuOrientation::Vertical, kTopColumn, kTopRow, FrameStyle::Double, kColours);
  for (const TopRow& top : kTopEntries) {
    if (top.subMenuRow == 0) {
      const int code = RowAt(top.number, 0).code;
      // Group items carry code 0, which is also the catalogue code of Text Line. A number of its
      // own keeps the two apart, and ChooseType turns it back.
      builder.Item(std::string(top.text), top.number, 1, code == kTextLineType ? kPickerTextLine : code);
      continue;
    }
    // Items added between Open and Close belong to this entry's sub-menu; without the Close the
    // next top-level entry would land inside it.
    builder.Item(std::string(top.text), top.number, 1, 0)
        .Open(kSubMenuColumn, top.subMenuRow, FrameStyle::Double, kColours);
    for (int sub = 1; sub <= SubEntryCount(top.number); ++sub) {
      const CatalogueRow& row = RowAt(top.number, sub);
      builder.Item(std::string(row.entry), sub, row.letter, row.code);
    }
    builder.Close();
  }
  PullDownMenu picker = builder.Build();
  picker.ResetSelection();
  picker.SetClicks(MenuClicks::HighlightFirst);  // a click highlights a type, a double click picks it
  return picker;
}

// Shows the picker with the current type highlighted and returns the type picked, or nothing after
// Escape. The caller owns the picker and passes the same one again, which is what lets it reopen
// where it was left. For code 17 the position is (5, 2), so it opens on "Change PassWord" under
// "Setup".
std::optional<CommandType> ChooseType(Ui& ui, PullDownMenu& picker, CommandType current) {
  if (current < kCatalogueTypes) {
    const PickerPosition at = TypePickerPosition(current);
    if (at.topEntry == 0)
      picker.Select({1});  // End and the blank type have no entry
    else if (at.subEntry == 0)
      picker.Select({at.topEntry});
    else
      picker.Select({at.topEntry, at.subEntry});
  } else if (current == kEmptySlotType) {
    // An empty slot has no type to point at, so the picker starts afresh on the first entry of the
    // first group, "Goto New Menu".
    picker.ResetSelection();
    picker.Select({1, 1});
  }
  // Any other code: the picker opens where it was left.

  PullDownMenu::Choice choice;
  try {
    choice = picker.Choose(ui);
  } catch (...) {
    // The menu is taken off the screen on this way out too, before the exception goes on to the
    // caller.
    picker.Erase(ui);
    throw;
  }
  picker.Erase(ui);
  // Escape is tested before the code is looked at, as only a real pick has a code to translate.
  if (choice.Escaped()) return std::nullopt;
  if (choice.code == kPickerTextLine) return kTextLineType;
  return static_cast<CommandType>(choice.code);
}

}  // namespace kestrel
