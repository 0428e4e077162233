/*
 * Checks that a menu survives the trip from its binary records to TOML text and back, first
 * through direct calls and then through the export and import commands. The direct tests decode
 * bytes with DecodeRecords, write them with MenuToToml, read them with MenuFromToml and compare
 * the EncodeRecords result with the starting bytes. Unusual and DottedKey build the extreme menus
 * and overlong keys these tests share. The refusal tests pin the exact message, with its file and
 * line, since that text is what a user has to go by. The command tests work in the fixture's
 * directory tree and also check that a refused or failed run leaves the files there as they were.
 */
#include "cli/MenuToml.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/DemoInstallation.h"
#include "cli/CliFixture.h"
#include "menu/CommandTypes.h"
#include "support/PipeWriter.h"

namespace kestrel::test {
namespace {

// The path serves only as the document's name here: the bytes compared are the ones the demo
// installation carries in memory, so no file is read or written.
TEST(MenuToml, EveryDemoMenuComesBackByteForByte) {
  int menus = 0;
  for (const DemoFile& file : DemoInstallationFiles()) {
    // The demo also holds files that are not menus. Without this filter their bytes would be
    // decoded as menu records.
    if (file.path.find("/MENUS/") == std::string::npos) continue;
    ++menus;
    const std::string toml = MenuToToml(DecodeRecords(file.bytes), file.path);
    auto back = MenuFromToml(toml, file.path + ".toml");
    ASSERT_TRUE(back.ok()) << back.error() << "\n" << toml;
    EXPECT_EQ(EncodeRecords(*back), file.bytes) << file.path;
  }
  // The count keeps the test from passing on nothing: if the demo's paths changed so that the
  // filter matched no file, the loop would check no menu and report no failure.
  EXPECT_EQ(menus, 4);
}

// Every field at values the editor never writes: the header's own bytes,
// control characters, the ends of every range, trailing text-only records,
// bytes after the strings' lengths.
MenuRecords Unusual() {
  // Each odd value sits at a fixed command number j, counted from 1, and the tests below look for
  // the TOML those numbers give. Moving one of them here means changing the expected text there.
  MenuRecords r;
  r.header.highlightForeground = 15;
  r.header.highlightBackground = 7;
  r.header.flagBytes = {1, 2, 128, 255};
  // The zero byte is added as a char because a string built from a literal ends at the first zero.
  // The bytes after it are characters of the PC character set, among them 0x7F and 0xFF, which
  // have to come back from their Unicode forms.
  r.header.promptText = std::string("Say \"hi\" \\ ") + '\0' + "\x01\xC9\xCD\xBB\x7F\xFF";
  r.header.keyByte = 0x01;
  r.header.dataString = "header data";
  r.header.promptForeground = 0;
  r.header.promptBackground = 7;
  for (int j = 1; j <= kMaxCommands; ++j) {
    MenuCommand c;
    // The last command gets the empty slot's type, so the list ends in one. The remainder keeps
    // the other types below kCatalogueTypes, where the reader knows them.
    c.type = static_cast<CommandType>(j == kMaxCommands ? kEmptySlotType : (j * 7) % kCatalogueTypes);
    // Commands 1 and 2 take the two ends of a signed 16-bit number. The rest run from 300 to 5000,
    // which also fits.
    c.security = static_cast<std::int16_t>(j == 1 ? -32768 : j == 2 ? 32767 : j * 100);
    c.SetFlags({static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(255 - j), 0x81, 0});
    // Command 3 fills the text field to its 75 characters. The others have j % 20 characters, so
    // commands 20 and 40 have an empty text; the characters 0xB0 to 0xB2 lie outside ASCII.
    c.displayText = std::string(j == 3 ? 75 : j % 20, static_cast<char>(0xB0 + j % 3));
    // Each special key needs its own spelling in TOML: 0 has no character to show, the quote must
    // be escaped, and 0x82 is é in the PC character set. The rest are letters from A to Z.
    c.hotKey = static_cast<std::uint8_t>(j == 4 ? 0 : j == 5 ? 0x7F : j == 6 ? '"' : j == 7 ? 0x82 : 'A' + j % 26);
    // Command 3 fills the data field to its 80 characters. Elsewhere the length is j % 9, so every
    // ninth command has empty data.
    c.data = std::string(j == 3 ? 80 : j % 9, static_cast<char>('a' + j % 26));
    // Colour bytes past the colours too (a foreground of 16 and up blinks).
    c.foreground = static_cast<std::uint8_t>(j == 8 ? 20 : j == 9 ? 255 : j % 16);
    // Command 8 gets background 9, past the last named background, 7. With its foreground of 20 it
    // has no name on either side, while command 9 has a foreground of 255 beside the named
    // background 1.
    c.background = static_cast<std::uint8_t>(j == 8 ? 9 : j % 8);
    r.commands.push_back(c);
  }
  return r;
}

TEST(MenuToml, EveryFieldOfTheFormatComesBack) {
  MenuRecords records = Unusual();
  // Taken before the raw bytes are filled with junk, so the comparison below holds only if none of
  // that junk comes back through the document.
  const std::string expected = EncodeRecords(records);
  // What follows a string's length in the file is no field: it may be anything.
  records.header.raw.fill(0x5A);
  // The filler differs from the header's 0x5A, so that bytes straying from one kind of record into
  // the other would show up as well.
  for (MenuCommand& c : records.commands) c.raw.fill(0xA5);
  const std::string toml = MenuToToml(DecodeRecords(EncodeRecords(records)), "ODD.MNU");
  auto back = MenuFromToml(toml, "ODD.toml");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(EncodeRecords(*back), expected);
  EXPECT_NE(toml.find("prompt = \"Say \\\"hi\\\" \\\\ \\u0000☺╔═╗⌂\u00A0\""), std::string::npos) << toml;
  EXPECT_NE(toml.find("hot_key = 0\n"), std::string::npos);
  EXPECT_NE(toml.find("key_byte = 1  # automatic"), std::string::npos);
  // This is command 7, whose key byte 0x82 is written as the character it shows. Command 4's key
  // of 0 is written as a number instead.
  EXPECT_NE(toml.find("hot_key = \"é\""), std::string::npos);
  // Colours by name; the bytes past the colours by number.
  EXPECT_NE(toml.find("prompt_color = [\"black\", \"light grey\"]\n"), std::string::npos);
  EXPECT_NE(toml.find("highlight_color = [\"white\", \"light grey\"]\n"), std::string::npos);
  // Command 12 gives this line: 12 % 16 is 12 and 12 % 8 is 4.
  EXPECT_NE(toml.find("color = [\"light red\", \"red\"]\n"), std::string::npos);  // 12 on 4
  EXPECT_NE(toml.find("color = [20, 9]\n"), std::string::npos);
  // Command 9 shows that the two sides are chosen separately: the number 255 stands beside a name
  // in the same pair.
  EXPECT_NE(toml.find("color = [255, \"blue\"]\n"), std::string::npos);
}

TEST(MenuToml, ColoursAndTypesAreTakenByNameIgnoringCase) {
  // Names and numbers are mixed on purpose, within one pair and between header and commands, and
  // the upper and lower case differs from what the writer gives.
  auto read = MenuFromToml(R"(
[header]
prompt_color = ["Light Cyan", "BLUE"]
highlight_color = [15, "red"]

[[command]]
type = "display .asc/.ans FILE"
color = ["yellow", 1]

[[command]]
type = "Vertion Information"
color = [20, "light grey"]
)",
                           "names.toml");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->header.promptForeground, 11);
  EXPECT_EQ(read->header.promptBackground, 1);
  EXPECT_EQ(read->header.highlightForeground, 15);
  EXPECT_EQ(read->header.highlightBackground, 4);
  // This has to stop the test on failure, because the lines below index the commands.
  ASSERT_EQ(read->commands.size(), 2u);
  EXPECT_EQ(read->commands[0].type, 5);
  EXPECT_EQ(read->commands[0].foreground, 14);
  EXPECT_EQ(read->commands[0].background, 1);
  EXPECT_EQ(read->commands[1].type, 8);
  EXPECT_EQ(read->commands[1].foreground, 20);
  EXPECT_EQ(read->commands[1].background, 7);

  // Every name the writer gives is taken back as its number.
  for (int f = 0; f < 16; ++f) {
    // The loops cover all 128 pairs of 16 foregrounds and 8 backgrounds, each of which must be
    // written by name and read back as the same numbers.
    for (int b = 0; b < 8; ++b) {
      MenuRecords records;
      MenuCommand c;
      c.type = 0;
      c.foreground = static_cast<std::uint8_t>(f);
      c.background = static_cast<std::uint8_t>(b);
      records.commands.push_back(c);
      const std::string toml = MenuToToml(records, "C.MNU");
      // The search text also occurs inside prompt_color and highlight_color, so a header colour
      // written as the number f would fail here too.
      EXPECT_EQ(toml.find("color = [" + std::to_string(f)), std::string::npos) << toml;
      auto back = MenuFromToml(toml, "c.toml");
      ASSERT_TRUE(back.ok()) << back.error();
      EXPECT_EQ(back->commands[0].foreground, f);
      EXPECT_EQ(back->commands[0].background, b);
    }
  }
}

// A command put in changes no line of the others: the diff of the two
// exports is that command's lines alone.
TEST(MenuToml, ACommandPutInChangesOnlyItsOwnLines) {
  MenuRecords records = Unusual();
  // Unusual fills the menu to kMaxCommands. Cutting it to ten leaves room for the added command
  // and still keeps several on either side of it.
  records.commands.resize(10);
  const std::string before = MenuToToml(records, "ODD.MNU");
  MenuCommand added;
  added.type = 1;
  added.data = "NEW";
  added.hotKey = 'N';
  added.displayText = "  ^N^ew";
  // An offset of 4 puts the new command fifth, with four unchanged commands before it and six
  // after it.
  records.commands.insert(records.commands.begin() + 4, added);
  const std::string after = MenuToToml(records, "ODD.MNU");

  // The fifth [[command]] and what follows it up to the sixth.
  std::size_t at = 0;
  // Each search starts one past the last hit, so five rounds stop at the fifth command's header.
  // The leading newline in the pattern keeps to headers that begin a line.
  for (int i = 0; i < 5; ++i) at = after.find("\n[[command]]", at + 1);
  const std::size_t end = after.find("\n[[command]]", at + 1);
  // The block runs from the newline before the fifth header up to, but not including, the newline
  // before the sixth, so it can be set into the older text without a line lost or doubled.
  const std::string block = after.substr(at, end - at);
  EXPECT_EQ(block.rfind("\n[[command]]\ntype = 1  # Goto New Menu\n", 0), 0u) << block;
  EXPECT_NE(block.find("data = \"NEW\""), std::string::npos) << block;
  // The first four commands are the same in both exports, so the offset found in the new text is
  // also where the old fifth command begins. A command's number written anywhere in its lines
  // would break this, as the six later ones would all be renumbered.
  EXPECT_EQ(after, before.substr(0, at) + block + before.substr(at));
}

TEST(MenuToml, AHandWrittenDocumentTakesNamesAndDefaults) {
  // Keys are left out on purpose: the second command has just a type and a text, and there is no
  // header table at all, so what is checked below for them comes from the defaults.
  auto read = MenuFromToml(R"(
[[command]]
type = "goto new menu"
data = "MAIN"
hot_key = "m"
flags = "X------- -------x -------- --------"

[[command]]
type = 0
text = "  Welcome"
)",
                           "hand.toml");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->commands.size(), 2u);
  const MenuCommand& go = read->commands[0];
  EXPECT_EQ(go.type, 1);
  EXPECT_EQ(go.data, "MAIN");
  EXPECT_EQ(go.hotKey, 'm');
  // The leftmost place of a set is the lowest bit: an X there gives 0x01, and one in the eighth
  // place gives 0x80. The lower-case x of the second set counts as well.
  EXPECT_EQ(go.Flags(), (std::array<std::uint8_t, 4>{0x01, 0x80, 0, 0}));
  EXPECT_EQ(go.security, 0);
  EXPECT_EQ(go.foreground, 7);
  EXPECT_EQ(read->commands[1].hotKey, ' ');
  EXPECT_EQ(read->commands[1].displayText, "  Welcome");
  EXPECT_EQ(read->header.promptText, "Command : ");  // a new menu's header
  EXPECT_EQ(read->header.highlightBackground, 7);
}

TEST(MenuToml, WrongFieldsAreRefusedWithFileLineAndWhat) {
  // A message that ends in a blank is compared as a beginning only; any other must match in full.
  struct Case {
    std::string toml;
    std::string message;
  };
  const std::string cmd = "[[command]]\ntype = 1\n";
  const Case cases[] = {
      {"[[command]]\ntype = 99\n", "m.toml:2: command 1: type 99 is unknown (the types are 0..45, and 52 for an empty slot)"},
      {"[[command]]\ntype = 47\n", "m.toml:2: command 1: type 47 is unknown (the types are 0..45, and 52 for an empty slot)"},
      {"[[command]]\ntype = \"Goto Nowhere\"\n",
       "m.toml:2: command 1: there is no command type named \"Goto Nowhere\"; did you mean \"Goto New Menu\" or "
       "\"Clear Gosub and Goto\"?"},
      {"[[command]]\ntype = \"Display ANSI/ASCII File\"\n",
       "m.toml:2: command 1: there is no command type named \"Display ANSI/ASCII File\"; did you mean \"Display "
       ".ASC/.ANS File\"?"},
      {"[[command]]\ntype = \"Frobnicate\"\n", "m.toml:2: command 1: there is no command type named \"Frobnicate\""},
      {cmd + "color = [\"light gray\", \"black\"]\n",
       "m.toml:3: command 1: the foreground \"light gray\" is no colour; did you mean \"light grey\"?"},
      {cmd + "color = [\"white\", \"yellow\"]\n",
       "m.toml:3: command 1: the background \"yellow\" is no background: the backgrounds are \"black\", \"blue\", "
       "\"green\", \"cyan\", \"red\", \"magenta\", \"brown\" and \"light grey\""},
      {cmd + "color = [\"purple\", \"black\"]\n",
       "m.toml:3: command 1: the foreground \"purple\" is no colour: the names are \"black\", \"blue\", \"green\", "
       "\"cyan\", \"red\", \"magenta\", \"brown\", \"light grey\", \"dark grey\", \"light blue\", \"light green\", "
       "\"light cyan\", \"light red\", \"light magenta\", \"yellow\" and \"white\", or give a number"},
      {cmd + "color = [true, 0]\n", "m.toml:3: command 1: the foreground must be a colour's name or a number"},
      {"[header]\nprompt_color = [\"white\", \"bleu\"]\n",
       "m.toml:2: header: the background \"bleu\" is no colour; did you mean \"blue\"?"},
      {"[[command]]\ndata = \"MAIN\"\n", "m.toml:1: command 1: it has no type"},
      {cmd + "security = 40000\n", "m.toml:3: command 1: the security 40000 is outside -32768..32767"},
      {cmd + "security = \"10\"\n", "m.toml:3: command 1: the security must be a whole number"},
      {cmd + "text = \"" + std::string(76, '-') + "\"\n", "m.toml:3: command 1: the text is 76 characters long; its field holds 75"},
      {cmd + "data = \"" + std::string(81, 'x') + "\"\n", "m.toml:3: command 1: the data is 81 characters long; its field holds 80"},
      {cmd + "text = \"5 €\"\n", "m.toml:3: command 1: the text: the character € (U+20AC) is not in the PC character set"},
      {cmd + "flags = \"X------ -------- -------- --------\"\n",
       "m.toml:3: command 1: the flags must be four sets of eight X or - separated by blanks, as in \"X------- "
       "-------- -------- --------\""},
      {cmd + "flags = \"X------- -------- --------\"\n",
       "m.toml:3: command 1: the flags must be four sets of eight X or - separated by blanks, as in \"X------- "
       "-------- -------- --------\""},
      {cmd + "flags = \"Y------- -------- -------- --------\"\n",
       "m.toml:3: command 1: the flags must be four sets of eight X or - separated by blanks, as in \"X------- "
       "-------- -------- --------\""},
      {cmd + "color = [256, 0]\n", "m.toml:3: command 1: the foreground 256 is outside 0..255"},
      {cmd + "color = [7, -1]\n", "m.toml:3: command 1: the background -1 is outside 0..255"},
      {cmd + "color = 7\n", "m.toml:3: command 1: the color must be [foreground, background]"},
      {cmd + "hot_key = \"AB\"\n", "m.toml:3: command 1: the hot key must be one character (or its number)"},
      {cmd + "hot_key = 256\n", "m.toml:3: command 1: the hot key 256 is outside 0..255"},
      {cmd + "colour = [7, 0]\n",
       "m.toml:3: command 1: there is no key \"colour\" (the keys are type, data, hot_key, security, flags, color, "
       "text)"},
      {"[header]\nprompt = \"" + std::string(80, 'p') + "\"\n",
       "m.toml:2: header: the prompt is 80 characters long; its field holds 75"},
      {"[header]\nflag_bytes = [1, 2, 3]\n", "m.toml:2: header: flag_bytes must be four numbers 0..255"},
      {"[header]\nkey_byte = -1\n", "m.toml:2: header: the key byte -1 is outside 0..255"},
      {"header = 3\n", "m.toml:1: header must be a table: [header]"},
      {"[menu]\n", "m.toml:1: there is no key \"menu\" (the keys are header, command)"},
      {"[[command]]\ntype = \n", "m.toml:2: "},  // TOML that does not parse: toml++'s words follow
  };
  for (const Case& c : cases) {
    auto read = MenuFromToml(c.toml, "m.toml");
    ASSERT_FALSE(read.ok()) << c.toml;
    // The parser's own wording follows the file and line, so it is not pinned. The check below
    // still asks for more than five further characters, so that an error without a reason would
    // fail.
    if (c.message.back() == ' ') {
      EXPECT_EQ(read.error().substr(0, c.message.size()), c.message) << read.error();
      EXPECT_GT(read.error().size(), c.message.size() + 5) << read.error();
    } else {
      EXPECT_EQ(read.error(), c.message) << c.toml;
    }
  }

  std::string full;
  // Each command takes two lines, so the 51st, the first one too many, begins at 50 * 2 + 1 = 101,
  // the line the message names.
  for (int j = 1; j <= kMaxCommands + 1; ++j) full += cmd;
  auto tooMany = MenuFromToml(full, "m.toml");
  ASSERT_FALSE(tooMany.ok());
  EXPECT_EQ(tooMany.error(), "m.toml:101: a menu holds at most 50 commands");
}

// Gives a key of that many parts joined by dots: 3 gives a.a.a. The text is 2 * parts - 1
// characters long, so 40000 parts make 79,999. Since the first part is there from the start, 0
// gives the same key as 1.
std::string DottedKey(std::size_t parts) {
  std::string key = "a";
  for (std::size_t i = 1; i < parts; ++i) key += ".a";
  return key;
}

TEST(MenuToml, AKeyOfManyPartsIsRefusedBeforeItCanExhaustTheStack) {
  // Each part is a table, nested in the one before: 40,000 of them in an
  // 80 KB line went deeper than the parser's stack reaches.
  const std::string deep = DottedKey(40000);
  // The number of parts comes before this text in each message, which is why it begins with a
  // blank.
  const std::string refused = " parts: keys of more than 16 parts are refused (a menu's have one or two)";
  struct Case {
    std::string toml;
    std::string message;
  };
  const Case cases[] = {
      {deep + " = 1\n", "m.toml:1: a key of 40000" + refused},
      {"[header]\n[" + deep + "]\n", "m.toml:2: a key of 40000" + refused},
      {"[[command]]\ntype = 1\n[[" + deep + "]]\n", "m.toml:3: a key of 40000" + refused},
      {"[header]\nx = {" + deep + " = 1}\n", "m.toml:2: a key of 40000" + refused},
      {"[header]\nx = {y = 1, \"q\".'r'.s.t . u.v.w.x.y.z.a.b.c.d.e.f.g = 2}\n", "m.toml:2: a key of 17" + refused},
      // Strings and comments before it, however they are quoted, hold no key.
      {R"(prompt = """x
\"""
y"""")" "\n# a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r\nz = 'a.\"b'\n" +
           DottedKey(17) + " = 1\n",
       "m.toml:6: a key of 17" + refused},
      // As many parts as are taken: the key is read, and is no menu's.
      {DottedKey(16) + " = 1\n", "m.toml:1: there is no key \"a\" (the keys are header, command)"},
  };
  for (const Case& c : cases) {
    auto read = MenuFromToml(c.toml, "m.toml");
    // The documents run to 80 KB, so a failure prints just their first 200 characters.
    ASSERT_FALSE(read.ok()) << c.toml.substr(0, 200);
    EXPECT_EQ(read.error(), c.message) << c.toml.substr(0, 200);
  }

  // Dots in strings and comments are text, whatever their number.
  const std::string dots(70, '.');
  // The 40,000-part key stands in a comment here, and the 70 dots are short enough for both
  // fields. The literal string holds its line break as text, so the data read back ends in a
  // newline.
  auto dotted =
      MenuFromToml("[header] # " + deep + "\nprompt = \"" + dots + "\"\ndata = '''" + dots + "\n'''\n", "m.toml");
  ASSERT_TRUE(dotted.ok()) << dotted.error();
  EXPECT_EQ(dotted->header.promptText, dots);
  EXPECT_EQ(dotted->header.dataString, dots + "\n");

  // The longest keys taken, nested in arrays and inline tables as deep as
  // the parser allows, stay within the stack: refused all the same.
  std::string nested = "x = [\n";
  // Each level adds a table for each of its 16 key parts and an array, about 3,200 nested key
  // tables over the 200 levels. None of the brackets is closed, so the document can't be valid;
  // what matters is that an error comes back instead of a crash.
  for (int level = 0; level < 200; ++level) nested += "{" + DottedKey(16) + " = [\n";
  auto tooDeep = MenuFromToml(nested, "m.toml");
  ASSERT_FALSE(tooDeep.ok());
  // Only the start is compared, because this test doesn't settle which line or reason is given.
  EXPECT_EQ(tooDeep.error().rfind("m.toml:", 0), 0u) << tooDeep.error();
}

// toml++ tests a character outside quotes for being a blank, and for most
// characters outside ASCII (é, U+FEEF) that test reaches a point its code
// marks unreachable: such a character is refused with its line before
// toml++ reads the document. In strings and comments, and a byte order mark
// at the start, they are read as ever.
TEST(MenuToml, ACharacterOutsideAsciiOutsideQuotesIsRefusedWithItsLine) {
  const std::string refused = ": a character outside ASCII outside quotes: TOML takes them only in strings and comments";
  // The four place the character in a bare key, alone where a key should begin, after a closed
  // string, and inside quotes that open no string because they follow the start of a number.
  for (const std::string& toml : {std::string("caf\xC3\xA9 = 1\n"), std::string("[header]\n\xEF\xBB\xAF = 1\n"),
                                  std::string("[header]\nprompt = \"x\" \xC2\xA0\n"),
                                  // A value it cannot read is named up to a blank, quotes and all.
                                  std::string("[header]\nprompt = 1'caf\xC3\xA9'\n")}) {
    auto read = MenuFromToml(toml, "m.toml");
    ASSERT_FALSE(read.ok()) << toml;
    EXPECT_EQ(read.error(), std::string("m.toml:") + (toml[0] == 'c' ? "1" : "2") + refused) << toml;
  }
  // Nor after a backslash, which has toml++ test the next character (or,
  // for one that ends a line, the first of the next line that is no blank).
  const std::string escaped = ": a character outside ASCII after a backslash that escapes it or ends a line: the TOML "
                              "reader cannot take it there";
  for (const std::string& toml : {std::string("[header]\nprompt = \"a\\\xC3\xA9\"\n"),
                                  std::string("[header]\nprompt = \"\"\"a \\\n  \xC3\xA9\"\"\"\n")}) {
    auto read = MenuFromToml(toml, "m.toml");
    ASSERT_FALSE(read.ok()) << toml;
    EXPECT_EQ(read.error(), "m.toml:2" + escaped) << toml;
  }
  // The C++ literal gives the document two backslashes and then a blank, that is, one escaped
  // backslash. It must be read as a pair, so that the second one is not taken for the start of
  // another escape.
  auto read = MenuFromToml("\xEF\xBB\xBF[header] # caf\xC3\xA9\nprompt=\"caf\xC3\xA9 \\\\ \"\n", "m.toml");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->header.promptText, "caf\x82 \\ ");
}

// Adds nothing to CliFixture; it gives the tests of the export and import commands a suite of
// their own.
class Transfer : public CliFixture {};

TEST_F(Transfer, ExportThenImportWritesTheSameMenu) {
  Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M', "^M^ain"), FixtureCommand(0, "", ' ', "text only")});
  const CliRun exported = Run({"export", "top"});
  ASSERT_EQ(exported.status, kExitDone) << exported.err;
  EXPECT_EQ(exported.out.rfind("# TOP.MNU as text", 0), 0u) << exported.out;
  // The commands run with KESTREL as their current directory, so the file put there is named below
  // without a path.
  dir.File("KESTREL/top.toml", exported.out);
  // A bare name means a menu in the menu directory: copy becomes COPY.MNU there. The path further
  // down keeps its case and its own directory, and gets just the extension.
  const CliRun imported = Run({"import", "top.toml", "copy"});
  ASSERT_EQ(imported.status, kExitDone) << imported.err;
  EXPECT_EQ(imported.out, "wrote ../QBBS/MENUS/COPY.MNU: the header and 2 commands\n");
  EXPECT_EQ(dir.Read("QBBS/MENUS/COPY.MNU"), dir.Read("QBBS/MENUS/TOP.MNU"));

  // Paths are taken from the current directory, as shells give them.
  EXPECT_EQ(Run({"export", "../QBBS/MENUS/top.mnu"}).out, exported.out);
  dir.Dir("KESTREL/copies");
  const CliRun there = Run({"import", "top.toml", "copies/top"});
  ASSERT_EQ(there.status, kExitDone) << there.err;
  EXPECT_EQ(there.out, "wrote copies/top.MNU: the header and 2 commands\n");
  EXPECT_EQ(dir.Read("KESTREL/copies/top.MNU"), dir.Read("QBBS/MENUS/TOP.MNU"));
}

TEST_F(Transfer, ARefusedDocumentWritesNothing) {
  Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M')});
  const std::string before = dir.Read("QBBS/MENUS/TOP.MNU");
  dir.File("KESTREL/bad.toml", "[[command]]\ntype = 1\nsecurity = 99999\n");
  const CliRun run = Run({"import", "bad.toml", "TOP"});
  // A document that was read and found wrong gives this status. One that can't be opened, as with
  // none.toml below, gives kExitCannotRun, so a script can tell the two apart.
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.err,
            "kestrel import: bad.toml:3: command 1: the security 99999 is outside -32768..32767; nothing was written\n");
  EXPECT_EQ(dir.Read("QBBS/MENUS/TOP.MNU"), before);
  EXPECT_EQ(dir.Names("QBBS/MENUS"), std::vector<std::string>{"TOP.MNU"});  // no temporary file left either

  EXPECT_EQ(Run({"import", "none.toml", "TOP"}).status, kExitCannotRun);
  // Four bytes are less than one record of 167, so there is no header to export. Standard output
  // must stay empty, or a redirected export would leave a piece of a document behind.
  dir.File("QBBS/MENUS/TINY.MNU", "tiny");
  const CliRun tiny = Run({"export", "TINY"});
  EXPECT_EQ(tiny.status, kExitFindings);
  EXPECT_EQ(tiny.out, "");
  EXPECT_EQ(tiny.err, "kestrel export: ../QBBS/MENUS/TINY.MNU: the file is not a menu: it is shorter than one record "
                      "(4 bytes of 167); the editor opens it as an empty menu\n");
}

// As in `kestrel export TOP | sed ... | kestrel import - TOP`, or a FIFO
// named on the command line: the document comes as the writer gives it.
TEST_F(Transfer, ImportReadsStandardInputAndNamedPipes) {
  Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M', "^M^ain"), FixtureCommand(0, "", ' ', "text only")});
  // Kept from before TOP is overwritten, because the unedited export imported through the FIFO
  // further down must give exactly these bytes.
  const std::string original = dir.Read("QBBS/MENUS/TOP.MNU");
  const std::string exported = Run({"export", "top"}).out;
  std::string edited = exported;
  // The quotes in the search text pick out the data field's value, and the replacement is just as
  // long, 6 characters with its quotes.
  edited.replace(edited.find("\"MAIN\""), 6, "\"MIAN\"");
  {
    // The writer has to live as long as the run that reads from it. The block ends it before the
    // next writer is made.
    PipeWriter writer = PipeWriter::ToStandardInput(edited);
    const CliRun run = Run({"import", "-", "TOP"});
    ASSERT_EQ(run.status, kExitDone) << run.err;
    EXPECT_EQ(run.out, "wrote ../QBBS/MENUS/TOP.MNU: the header and 2 commands\n");
  }
  EXPECT_NE(dir.Read("QBBS/MENUS/TOP.MNU").find("MIAN"), std::string::npos);

  ASSERT_EQ(::mkfifo(dir.Path("KESTREL/menu.fifo").c_str(), 0600), 0);
  {
    PipeWriter writer = PipeWriter::ToFifo(dir.Path("KESTREL/menu.fifo"), exported);
    const CliRun run = Run({"import", "menu.fifo", "COPY"});
    ASSERT_EQ(run.status, kExitDone) << run.err;
  }
  EXPECT_EQ(dir.Read("QBBS/MENUS/COPY.MNU"), original);

  // Standard input is named as compilers name it; what is past the bound is
  // not read to its end, and nothing is written.
  const std::string before = dir.Read("QBBS/MENUS/TOP.MNU");
  struct Case {
    std::string document;
    int status;
    std::string err;
  };
  // The second document is valid TOML, with a comment of 3 << 20 = 3,145,728 characters at its
  // end, so its size alone can be the reason it is refused.
  const Case cases[] = {
      {"[[command]]\ntype = 1\nsecurity = 99999\n", kExitFindings,
       "kestrel import: <stdin>:3: command 1: the security 99999 is outside -32768..32767; nothing was written\n"},
      {exported + "# " + std::string(3 << 20, 'x') + "\n", kExitFindings,
       "kestrel import: standard input is larger than any menu's document; nothing was written\n"},
  };
  for (const Case& c : cases) {
    PipeWriter writer = PipeWriter::ToStandardInput(c.document);
    const CliRun run = Run({"import", "-", "TOP"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
  // TOP still holds the edited menu from the first import, so neither refused document may have
  // replaced it.
  EXPECT_EQ(dir.Read("QBBS/MENUS/TOP.MNU"), before);

  // A device is no document, named on the command line or not.
  ASSERT_EQ(::symlink("/dev/zero", dir.Path("KESTREL/zero.toml").c_str()), 0);
  // The link has an ordinary name, so the refusal must come from what it leads to. That device
  // gives bytes without end, and reading it to the end would never finish.
  const CliRun device = Run({"import", "zero.toml", "TOP"});
  EXPECT_EQ(device.status, kExitCannotRun);
  EXPECT_EQ(device.err, "kestrel import: cannot read zero.toml: it is a character device, not a regular file\n");
}

TEST_F(Transfer, ExportToAFileWritesItWholeOrNotAtAll) {
  Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M', "^M^ain")});
  const std::string document = Run({"export", "top"}).out;
  // With an output file named, standard output stays empty, and the file gets the very text that
  // was printed without the option.
  CliRun run = Run({"export", "top", "-o", "top.toml"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Read("KESTREL/top.toml"), document);
  dir.File("KESTREL/top.toml", "older");
  // The long option with an equals sign, placed before the menu's name, does the same and replaces
  // the older file. A dash as the output below means standard output.
  EXPECT_EQ(Run({"export", "--output=top.toml", "top"}).status, kExitDone);
  EXPECT_EQ(dir.Read("KESTREL/top.toml"), document);
  EXPECT_EQ(Run({"export", "top", "--output", "-"}).out, document);

  // A file that cannot be written keeps what it held; no temporary file is left.
  dir.File("KESTREL/kept.toml", "kept");
  ASSERT_EQ(::chmod(dir.Path("KESTREL/kept.toml").c_str(), 0444), 0);
  run = Run({"export", "top", "-o", "kept.toml"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err, "kestrel export: kept.toml is read-only\n");
  EXPECT_EQ(dir.Read("KESTREL/kept.toml"), "kept");
  // The directory gone does not exist. The system's reason ends the message, so only the part
  // before it is compared.
  run = Run({"export", "top", "-o", "gone/top.toml"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err.rfind("kestrel export: cannot write gone/top.toml: ", 0), 0u) << run.err;
  // The whole listing is compared, so a temporary file left by either failed export would show up
  // here.
  EXPECT_EQ(dir.Names("KESTREL"), (std::vector<std::string>{"KESTREL.CTL", "kept.toml", "top.toml"}));
}

TEST_F(Transfer, ADocumentTooDeepForTheParserIsRefusedWithItsLine) {
  dir.File("KESTREL/deep.toml", "[header]\n" + DottedKey(40000) + " = 1\n");
  const CliRun run = Run({"import", "deep.toml", "TOP"});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.err, "kestrel import: deep.toml:2: a key of 40000 parts: keys of more than 16 parts are refused (a "
                     "menu's have one or two); nothing was written\n");
  // This test makes no TOP.MNU beforehand, so if one were there, the refused import would have
  // created it.
  EXPECT_FALSE(dir.Has("QBBS/MENUS/TOP.MNU"));
}

}  // namespace
}  // namespace kestrel::test
