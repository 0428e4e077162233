#include "menu/CommandTypes.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "support/ScreenFixture.h"

namespace kestrel {
namespace {

std::string Padded(std::string name) {
  name.resize(23, ' ');
  return name;
}

TEST(CommandTypeCatalogue, NamesAreTwentyThreeCharactersWithBlanksPastTheCatalogue) {
  for (int code = 0; code <= 255; ++code) {
    const auto type = static_cast<CommandType>(code);
    EXPECT_EQ(TypeName(type).size(), 23u) << "code " << code;
    // Without the blanks: the name itself, which ends in none.
    EXPECT_EQ(Padded(std::string(CatalogueName(type))), TypeName(type)) << "code " << code;
    EXPECT_FALSE(CatalogueName(type).ends_with(' ')) << "code " << code;
  }

  EXPECT_EQ(TypeName(0), Padded("Text Line"));
  EXPECT_EQ(TypeName(8), Padded("Vertion Information"));
  EXPECT_EQ(TypeName(37), Padded("List New Files on Sys."));
  EXPECT_EQ(TypeName(40), "Display .A?? , Hot Keys");
  EXPECT_EQ(TypeName(45), "Display + \"Press <CR>\" ");
  const std::string blanks(23, ' ');
  EXPECT_EQ(TypeName(43), blanks);
  EXPECT_EQ(TypeName(46), blanks);
  EXPECT_EQ(TypeName(47), blanks);
  EXPECT_EQ(TypeName(51), blanks);
  EXPECT_EQ(TypeName(kEmptySlotType), blanks);
  EXPECT_EQ(TypeName(255), blanks);
}

TEST(CommandTypeCatalogue, PromptsByTypeAndByNumber) {
  EXPECT_EQ(TypePromptIndex(40), kDisplayFilePrompt);
  EXPECT_EQ(DataPromptText(TypePromptIndex(40)), "Enter Ans/Asc text file name");
  EXPECT_EQ(DataPromptText(TypePromptIndex(1)), "Enter a Menu Name");
  EXPECT_EQ(DataPromptText(TypePromptIndex(23)), "Enter Message Area");
  EXPECT_EQ(DataPromptText(TypePromptIndex(6)), "Enter menu name");
  EXPECT_EQ(DataPromptText(TypePromptIndex(12)), "Enter Questionairre file name");

  for (CommandType code : {0, 3, 9, 28, 42, 43, 44, 46, 51, 52, 255})
    EXPECT_EQ(TypePromptIndex(code), kNoData) << "code " << int(code);

  for (int code = 0; code <= 255; ++code) {
    const int prompt = TypePromptIndex(static_cast<CommandType>(code));
    ASSERT_GE(prompt, 0);
    ASSERT_LE(prompt, 8);
    if (prompt != kNoData) {
      EXPECT_LE(DataPromptText(prompt).size(), 30u);
    }
  }
  EXPECT_THROW(DataPromptText(0), std::out_of_range);
  EXPECT_THROW(DataPromptText(9), std::out_of_range);
  EXPECT_THROW(DataPromptText(-1), std::out_of_range);
}

// The built picker and TypePickerPosition must agree: each entry of the picker
// picks the code whose position it stands at, and every position is taken once.
TEST(CommandTypeCatalogue, PickerEntriesStandAtTheirCodesPositions) {
  PullDownMenu picker = BuildTypePicker();
  const MenuLevel& root = picker.Root();
  ASSERT_EQ(root.items.size(), 9u);

  std::set<std::pair<int, int>> seen;
  int entries = 0;
  for (size_t t = 0; t < root.items.size(); ++t) {
    const MenuItem& top = root.items[t];
    EXPECT_EQ(top.place, static_cast<int>(t) + 1);
    if (!top.submenu) {
      const CommandType code = top.code == kPickerTextLine ? kTextLineType : static_cast<CommandType>(top.code);
      EXPECT_EQ(TypePickerPosition(code).topEntry, static_cast<int>(t) + 1) << top.text;
      EXPECT_EQ(TypePickerPosition(code).subEntry, 0) << top.text;
      ++entries;
      continue;
    }
    EXPECT_EQ(top.code, 0) << top.text;
    for (size_t s = 0; s < top.submenu->items.size(); ++s) {
      const MenuItem& entry = top.submenu->items[s];
      EXPECT_EQ(entry.place, static_cast<int>(s) + 1);
      const PickerPosition at = TypePickerPosition(static_cast<CommandType>(entry.code));
      EXPECT_EQ(at.topEntry, static_cast<int>(t) + 1) << entry.text;
      EXPECT_EQ(at.subEntry, static_cast<int>(s) + 1) << entry.text;
      EXPECT_TRUE(seen.insert({at.topEntry, at.subEntry}).second) << entry.text;
      ++entries;
    }
  }
  EXPECT_EQ(entries, kCatalogueTypes - 2);  // all but End and the blank type

  for (int code = 0; code <= 255; ++code) {
    if (code < kCatalogueTypes && code != 42 && code != 43) continue;
    const PickerPosition at = TypePickerPosition(static_cast<CommandType>(code));
    EXPECT_EQ(at.topEntry, 0) << "code " << code;
    EXPECT_EQ(at.subEntry, 0) << "code " << code;
  }
}

class TypePickerTest : public test::ScreenFixture {
 protected:
  PullDownMenu picker = BuildTypePicker();

  std::optional<CommandType> Choose(CommandType current, std::string_view keys) {
    Type(keys);
    return ChooseType(ui, picker, current);
  }
  // Opens the picker on `current` and stops at the first wait for a key.
  const TextScreen& OpenedOn(CommandType current, std::string_view keys = "") {
    Type(keys);
    EXPECT_THROW(ChooseType(ui, picker, current), KeyScriptExhausted);
    return AtWait();
  }
  static Attr AttrOf(const TextScreen& s, int col, int row) { return s.At(col, row).attr; }
  // What FillPattern left at a cell.
  static std::string Pattern(int col, int row) { return std::string(1, char('a' + (col + row) % 26)); }
};

TEST_F(TypePickerTest, TopLevelAndSubMenusAtTheirPlacesInTheirColours) {
  FillPattern();
  const TextScreen& top = OpenedOn(47);  // a fresh picker: the first entry, nothing open

  EXPECT_EQ(test::TextOf(top, 25, 6, 2), "╔═");
  EXPECT_EQ(AttrOf(top, 25, 6), 0x0F);
  EXPECT_EQ(test::TextOf(top, 25, 7, 32), "║ Gosub & Goto                 ║");
  EXPECT_EQ(test::TextOf(top, 25, 10, 32), "║ Information about the System ║");
  EXPECT_EQ(test::TextOf(top, 25, 15, 32), "║ Text line                    ║");
  EXPECT_EQ(test::TextOf(top, 25, 16, 32), "╚══════════════════════════════╝");
  EXPECT_EQ(test::TextOf(top, 57, 7, 1), Pattern(57, 7));  // beside the frame
  for (int col = 26; col <= 55; ++col) EXPECT_EQ(AttrOf(top, col, 7), 0x70) << col;  // highlighted
  EXPECT_EQ(AttrOf(top, 26, 8), 0x07);
  EXPECT_EQ(AttrOf(top, 27, 8), 0x0F);  // D of Display & Questionnaire
  EXPECT_EQ(AttrOf(top, 28, 8), 0x07);
  EXPECT_EQ(AttrOf(top, 27, 15), 0x0F);  // T of Text line
  EXPECT_EQ(test::TextOf(top, 57, 8, 6), Pattern(57, 8) + Pattern(58, 8) + Pattern(59, 8) + Pattern(60, 8) +
                                             Pattern(61, 8) + Pattern(62, 8));  // no sub-menu

  // Gosub & Goto's sub-menu at 35,8; GoSub New Menu's letter is its S.
  const TextScreen& gosub = OpenedOn(1);
  EXPECT_EQ(test::TextOf(gosub, 35, 8, 28), "╔══════════════════════════╗");
  EXPECT_EQ(test::TextOf(gosub, 35, 10, 28), "║ GoSub New Menu           ║");
  EXPECT_EQ(test::TextOf(gosub, 35, 13, 28), "╚══════════════════════════╝");
  EXPECT_EQ(AttrOf(gosub, 36, 9), 0x70);  // Goto New Menu highlighted
  EXPECT_EQ(AttrOf(gosub, 37, 10), 0x07);
  EXPECT_EQ(AttrOf(gosub, 39, 10), 0x0F);  // S, the 3rd character
  EXPECT_EQ(AttrOf(gosub, 40, 10), 0x07);
  EXPECT_EQ(AttrOf(gosub, 26, 7), 0x70);  // Gosub & Goto stays highlighted

  // Message Base's sub-menu at 35,13, over the lower part of the top level.
  const TextScreen& messages = OpenedOn(22);
  EXPECT_EQ(AttrOf(messages, 26, 12), 0x70);  // Message Base highlighted
  EXPECT_EQ(test::TextOf(messages, 35, 13, 1), "╔");
  EXPECT_EQ(test::TextOf(messages, 35, 21, 30), "║ Clear Combined board marks ║");
  EXPECT_EQ(test::TextOf(messages, 58, 21, 1), "m");
  EXPECT_EQ(AttrOf(messages, 58, 21), 0x0F);  // its 22nd character
  EXPECT_EQ(AttrOf(messages, 37, 21), 0x07);
  EXPECT_EQ(AttrOf(messages, 46, 20), 0x0F);  // B of Combined Boards Selection
  EXPECT_EQ(AttrOf(messages, 37, 20), 0x07);
  EXPECT_EQ(test::TextOf(messages, 35, 22, 1), "╚");
}

TEST_F(TypePickerTest, OpensOnTheCurrentTypesEntry) {
  const TextScreen& post = OpenedOn(27);
  EXPECT_EQ(AttrOf(post, 26, 12), 0x70);  // Message Base
  EXPECT_EQ(test::TextOf(post, 36, 19, 18), " Post New Message ");
  EXPECT_EQ(AttrOf(post, 36, 19), 0x70);
  EXPECT_EQ(AttrOf(post, 38, 18), 0x07);
  EXPECT_EQ(Choose(27, "<Enter>"), CommandType{27});

  EXPECT_EQ(Choose(0, "<Enter>"), kTextLineType);  // on Text line
  EXPECT_EQ(Choose(9, "<Enter>"), CommandType{9});  // on Log off
  EXPECT_EQ(Choose(11, "<Up><Enter>"), CommandType{9});
  EXPECT_EQ(Choose(45, "<Enter>"), CommandType{45});
  EXPECT_EQ(Choose(39, "<Up><Enter>"), CommandType{38});
}

TEST_F(TypePickerTest, AnEmptySlotOpensOnGotoNewMenu) {
  EXPECT_EQ(Choose(3, "<Enter>"), CommandType{3});   // Gosub & Goto left on its 3rd entry
  EXPECT_EQ(Choose(27, "<Enter>"), CommandType{27});  // and the top level on Message Base

  const TextScreen& empty = OpenedOn(kEmptySlotType);
  EXPECT_EQ(AttrOf(empty, 26, 7), 0x70);  // Gosub & Goto
  EXPECT_EQ(test::TextOf(empty, 35, 8, 1), "╔");
  EXPECT_EQ(test::TextOf(empty, 36, 9, 15), " Goto New Menu ");
  EXPECT_EQ(AttrOf(empty, 36, 9), 0x70);
  EXPECT_EQ(AttrOf(empty, 36, 11), 0x07);  // Return from Gosub no longer
  EXPECT_EQ(picker.SelectedPath(), (std::vector<int>{1, 1}));
  EXPECT_EQ(Choose(kEmptySlotType, "<Enter>"), CommandType{1});

  // Every sub-menu went back to its first entry.
  EXPECT_EQ(Choose(kEmptySlotType, "<Esc>m<Enter>"), CommandType{22});
}

TEST_F(TypePickerTest, TextLineIsStoredAsTypeZero) {
  EXPECT_EQ(Choose(5, "<Esc>t"), kTextLineType);
  EXPECT_EQ(Choose(47, "<Enter>"), kTextLineType);  // remembered, still given as 0
  EXPECT_EQ(TypeName(*Choose(kEmptySlotType, "<Esc><End><Enter>")), Padded("Text Line"));
}

TEST_F(TypePickerTest, SelectionLettersPick) {
  EXPECT_EQ(Choose(22, "m"), CommandType{44});
  EXPECT_EQ(Choose(22, "r"), CommandType{23});
  EXPECT_EQ(Choose(22, "M"), CommandType{44});
  EXPECT_EQ(Choose(1, "<Esc>fo"), CommandType{30});   // MS-DOS Directory by its O
  EXPECT_EQ(Choose(1, "<Esc>sw"), CommandType{17});   // Change PassWord by its W
  EXPECT_EQ(Choose(1, "<Esc>dp"), CommandType{45});   // Display + "Press Enter" by its P
  EXPECT_EQ(Choose(1, "<Esc>p"), CommandType{11});    // Page Sysop, a direct entry
  EXPECT_EQ(Choose(1, "g"), CommandType{1});          // G inside the open Gosub sub-menu
}

// No two entries of one menu share a letter: every entry's own letter picks it
// at once, from the top, and ends on the code placed there.
TEST_F(TypePickerTest, EveryEntrysLetterPicksItAtOnce) {
  const MenuLevel& root = picker.Root();
  auto letterOf = [](const MenuItem& item) {
    return std::string(1, item.text.at(static_cast<size_t>(item.letterPos - 1)));
  };
  for (size_t t = 0; t < root.items.size(); ++t) {
    const MenuItem& top = root.items[t];
    if (!top.submenu) {
      picker.ResetSelection();
      const auto picked = Choose(47, letterOf(top));
      ASSERT_TRUE(picked) << top.text;
      EXPECT_EQ(TypePickerPosition(*picked).topEntry, static_cast<int>(t) + 1) << top.text;
      continue;
    }
    for (size_t s = 0; s < top.submenu->items.size(); ++s) {
      const MenuItem& entry = top.submenu->items[s];
      picker.ResetSelection();
      const auto picked = Choose(47, letterOf(top) + letterOf(entry));
      ASSERT_TRUE(picked) << entry.text;
      const PickerPosition at = TypePickerPosition(*picked);
      EXPECT_EQ(at.topEntry, static_cast<int>(t) + 1) << entry.text;
      EXPECT_EQ(at.subEntry, static_cast<int>(s) + 1) << entry.text;
    }
  }
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(TypePickerTest, EndAndBlankTypesOpenOnTheFirstEntryWithNothingOpen) {
  EXPECT_EQ(Choose(27, "<Enter>"), CommandType{27});
  FillPattern();
  for (CommandType code : {42, 43}) {
    const TextScreen& end = OpenedOn(code);
    EXPECT_EQ(AttrOf(end, 26, 7), 0x70) << int(code);
    EXPECT_EQ(AttrOf(end, 26, 12), 0x07) << int(code);
    EXPECT_EQ(test::TextOf(end, 35, 8, 1), "&") << int(code);  // the top level's text, no frame
    EXPECT_EQ(test::TextOf(end, 60, 8, 1), Pattern(60, 8)) << int(code);
    EXPECT_EQ(test::TextOf(end, 60, 13, 1), Pattern(60, 13)) << int(code);
    EXPECT_EQ(picker.SelectedPath(), (std::vector<int>{1})) << int(code);
  }
  EXPECT_EQ(Choose(42, "<Enter><Enter>"), CommandType{1});
}

TEST_F(TypePickerTest, OtherCodesOpenOnTheLastSelection) {
  EXPECT_EQ(Choose(5, "<Down><Down><Enter>"), CommandType{6});
  const TextScreen& again = OpenedOn(47);
  EXPECT_EQ(test::TextOf(again, 36, 12, 16), " Selection Menu ");
  EXPECT_EQ(AttrOf(again, 36, 12), 0x70);
  EXPECT_EQ(picker.SelectedPath(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Choose(47, "<Enter>"), CommandType{6});
  EXPECT_EQ(Choose(51, "<Down><Enter>"), CommandType{12});
  EXPECT_EQ(Choose(200, "<Enter>"), CommandType{12});
}

TEST_F(TypePickerTest, EscapeGivesNothingAndKeepsTheSelection) {
  EXPECT_EQ(Choose(27, "<Esc><Esc>"), std::nullopt);
  EXPECT_EQ(Choose(47, "<Enter><Enter>"), CommandType{27});  // Message Base, Post New Message
  // List/Search User File, down to Time Statistics, out of the sub-menu,
  // down to Setup, out: the picker remembers both moves.
  EXPECT_EQ(Choose(13, "<Down><Esc><Down><Esc>"), std::nullopt);
  EXPECT_EQ(picker.SelectedPath(), (std::vector<int>{5}));
  EXPECT_EQ(Choose(47, "<Up><Enter><Enter>"), CommandType{14});
}

TEST_F(TypePickerTest, ThePickerIsOffTheScreenAfterwards) {
  FillPattern();
  const auto before = Snapshot();
  EXPECT_EQ(Choose(27, "<Enter>"), CommandType{27});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Choose(kEmptySlotType, "<Esc><Esc>"), std::nullopt);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
  EXPECT_FALSE(picker.Shown());

  Type("<Down>");  // the keys run out: the picker still comes off the screen
  EXPECT_THROW(ChooseType(ui, picker, 3), KeyScriptExhausted);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TypePickerTest, AClickHighlightsATypeAndADoubleClickPicksIt) {
  // On an empty slot: Gosub & Goto open, its entries on rows 9..12 from
  // column 36; the top level's on rows 7..15 from column 26.
  const TextScreen& clicked = OpenedOn(kEmptySlotType, "<Click 40,10>");
  EXPECT_EQ(AttrOf(clicked, 36, 10), 0x70);  // GoSub New Menu highlighted, nothing picked
  EXPECT_EQ(AttrOf(clicked, 36, 9), 0x07);
  EXPECT_EQ(Choose(kEmptySlotType, "<Click 40,10><DoubleClick 40,11>"), CommandType{3});
  // A top-level entry beside the open sub-menu closes it; a double click there picks.
  const TextScreen& beside = OpenedOn(kEmptySlotType, "<Click 30,13>");
  EXPECT_EQ(test::TextOf(beside, 35, 8, 1), "&");  // Display & Questionnaire, no sub-menu over it
  EXPECT_EQ(AttrOf(beside, 26, 13), 0x70);
  EXPECT_EQ(AttrOf(beside, 26, 7), 0x07);
  EXPECT_EQ(Choose(kEmptySlotType, "<DoubleClick 30,13>"), CommandType{9});  // Log off
  EXPECT_EQ(Choose(kEmptySlotType, "<DoubleClick 30,8><Enter>"), CommandType{5});  // Display's first
  // The wheel moves the highlight; a click outside closes the sub-menu, then the picker.
  EXPECT_EQ(Choose(kEmptySlotType, "<WheelDown 40,10><WheelDown 40,10><Enter>"), CommandType{3});
  EXPECT_EQ(Choose(kEmptySlotType, "<Click 70,20><Click 70,20>"), std::nullopt);
  EXPECT_EQ(windows.Depth(), 0u);
}

}  // namespace
}  // namespace kestrel
