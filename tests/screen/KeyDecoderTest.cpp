/*
 * Checks how terminal input becomes PC keys and mouse events. Input takes two paths: characters
 * and library codes go in through Feed, with codes looked up in the map BindKeyTable builds from a
 * FakeTerminal, while raw bytes go in through FeedBytes, where the decoder matches the sequences
 * itself. The kSequences table is run through both, so the two paths must agree. Time is passed in
 * with the input or through Advance, so waits after Escape are tested without sleeping. A further
 * group compares the help text with what the key table and decoder really do.
 */
#include "screen/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace kestrel {
namespace {

using namespace std::chrono_literals;

// A made-up terminal library: the capabilities of an entry, each bound to a
// code as ncurses binds the key capabilities it finds, and sequences taught
// later getting fresh codes.
class FakeTerminal : public TerminalKeySource {
 public:
  // Codes are handed out in the map's name order, so in XtermEntry kDC5 comes first and gets 1000.
  // If two names share a sequence, emplace keeps the first code and the other number is skipped;
  // no number is used twice.
  explicit FakeTerminal(std::map<std::string, std::string> capabilities)
      : capabilities_(std::move(capabilities)) {
    for (const auto& [name, sequence] : capabilities_) codes_.emplace(sequence, nextCode_++);
  }

  std::optional<std::string> Capability(std::string_view name) override {
    auto it = capabilities_.find(std::string(name));
    if (it == capabilities_.end()) return std::nullopt;
    return it->second;
  }
  // Gives 0 for a sequence that is neither in the entry nor taught. Real codes start at 1000, so 0
  // cannot be mistaken for one.
  int CodeOf(const std::string& sequence) override {
    auto it = codes_.find(sequence);
    return it == codes_.end() ? 0 : it->second;
  }
  // Notes the sequence as taught even when it already has a code, and then returns that old code.
  // This lets Taught show a needless call: a sequence the entry already binds must never come
  // through here.
  int Define(const std::string& sequence) override {
    taught_.insert(sequence);
    return codes_.emplace(sequence, nextCode_++).first->second;
  }

  bool Taught(const std::string& sequence) const { return taught_.count(sequence) > 0; }

 private:
  std::map<std::string, std::string> capabilities_;
  std::map<std::string, int> codes_;
  std::set<std::string> taught_;
  int nextCode_ = 1000;
};

// The key entries of xterm-256color (as infocmp -x shows them), cut to the
// keys Kestrel reads.
std::map<std::string, std::string> XtermEntry() {
  // The entry numbers modified function keys in blocks of twelve: kf13 is Shift-F1, kf25 is
  // Ctrl-F1 and kf49 is Alt-F1, so kf58 (48 + 10) is Alt-F10. Only some of them are listed, and
  // the cursor keys only in their "\x1bO" form, which leaves the rest for BindKeyTable to teach.
  return {
      {"kcuu1", "\x1bOA"},     {"kcud1", "\x1bOB"},     {"kcub1", "\x1bOD"},
      {"kcuf1", "\x1bOC"},     {"khome", "\x1bOH"},     {"kend", "\x1bOF"},
      {"kpp", "\x1b[5~"},      {"knp", "\x1b[6~"},      {"kich1", "\x1b[2~"},
      {"kdch1", "\x1b[3~"},    {"kbs", "\x7f"},         {"kent", "\x1bOM"},
      {"kcbt", "\x1b[Z"},      {"ka1", "\x1bOw"},       {"kc1", "\x1bOq"},
      {"ka3", "\x1bOy"},       {"kc3", "\x1bOs"},       {"kbeg", "\x1bOE"},
      {"kf1", "\x1bOP"},       {"kf2", "\x1bOQ"},       {"kf3", "\x1bOR"},
      {"kf4", "\x1bOS"},       {"kf5", "\x1b[15~"},     {"kf6", "\x1b[17~"},
      {"kf7", "\x1b[18~"},     {"kf8", "\x1b[19~"},     {"kf9", "\x1b[20~"},
      {"kf10", "\x1b[21~"},    {"kf13", "\x1b[1;2P"},   {"kf17", "\x1b[15;2~"},
      {"kf22", "\x1b[21;2~"},  {"kf25", "\x1b[1;5P"},   {"kf30", "\x1b[17;5~"},
      {"kf31", "\x1b[18;5~"},  {"kf34", "\x1b[21;5~"},  {"kf49", "\x1b[1;3P"},
      {"kf58", "\x1b[21;3~"},  {"kri", "\x1b[1;2A"},    {"kind", "\x1b[1;2B"},
      {"kLFT", "\x1b[1;2D"},   {"kRIT", "\x1b[1;2C"},   {"kLFT5", "\x1b[1;5D"},
      {"kRIT5", "\x1b[1;5C"},  {"kHOM5", "\x1b[1;5H"},  {"kEND5", "\x1b[1;5F"},
      {"kPRV5", "\x1b[5;5~"},  {"kNXT5", "\x1b[6;5~"},  {"kLFT3", "\x1b[1;3D"},
      {"kRIT3", "\x1b[1;3C"},  {"kPRV3", "\x1b[5;3~"},  {"kNXT3", "\x1b[6;3~"},
      {"kDC5", "\x1b[3;5~"},
  };
}

// screen-256color, the usual TERM inside tmux: no modified keys at all,
// though tmux sends them the xterm way.
std::map<std::string, std::string> ScreenEntry() {
  // Home and End are "\x1b[1~" and "\x1b[4~" here but "\x1bOH" and "\x1bOF" in XtermEntry. The
  // same key therefore reaches the table through a different sequence, and the form this entry
  // lacks has to be taught.
  return {
      {"kcuu1", "\x1bOA"}, {"kcud1", "\x1bOB"}, {"kcub1", "\x1bOD"},  {"kcuf1", "\x1bOC"},
      {"khome", "\x1b[1~"}, {"kend", "\x1b[4~"}, {"kpp", "\x1b[5~"},  {"knp", "\x1b[6~"},
      {"kich1", "\x1b[2~"}, {"kdch1", "\x1b[3~"}, {"kbs", "\x7f"},    {"kcbt", "\x1b[Z"},
      {"kf1", "\x1bOP"},   {"kf2", "\x1bOQ"},   {"kf3", "\x1bOR"},    {"kf4", "\x1bOS"},
      {"kf5", "\x1b[15~"}, {"kf6", "\x1b[17~"}, {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},
      {"kf9", "\x1b[20~"}, {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"},
  };
}

// The origin of all times in these tests. Inputs are stamped as offsets from it, and no real clock
// is read.
const InputClock::time_point t0{};

// Decodes what a terminal sends for one key, through the library's code.
Key KeyFor(FakeTerminal& terminal, const KeyCodeMap& map, const std::string& sequence) {
  // A fresh decoder for each call, so an Escape or a key left over from one sequence cannot change
  // the next.
  KeyDecoder decoder(map);
  const int code = terminal.CodeOf(sequence);
  // Key::Char(0) stands for "no key": the decoder drops character 0, so it never delivers this
  // value, and no row of kSequences expects it. A sequence without a code thus fails the caller's
  // comparison instead of being skipped.
  if (code <= 0) return Key::Char(0);
  decoder.Feed(TerminalInput::Code(code), t0);
  return decoder.HasKey() ? decoder.PopKey() : Key::Char(0);
}

// One row of kSequences: the bytes of a key press and the one PC key they must give, both by
// library code and by raw bytes.
struct SequenceCase {
  const char* sequence;
  Key key;
};

// What a PC program must receive for what the terminal sends, whatever the
// terminal's entry calls it.
const SequenceCase kSequences[] = {
    {"\x1bOA", keys::Up},              {"\x1b[A", keys::Up},
    {"\x1bOB", keys::Down},            {"\x1b[B", keys::Down},
    {"\x1bOD", keys::Left},            {"\x1b[D", keys::Left},
    {"\x1bOC", keys::Right},           {"\x1b[C", keys::Right},
    {"\x1bOH", keys::Home},            {"\x1b[H", keys::Home},
    {"\x1b[1~", keys::Home},           {"\x1b[7~", keys::Home},
    {"\x1bOF", keys::End},             {"\x1b[F", keys::End},
    {"\x1b[4~", keys::End},            {"\x1b[8~", keys::End},
    {"\x1b[5~", keys::PgUp},           {"\x1b[6~", keys::PgDn},
    {"\x1b[2~", keys::Ins},            {"\x1b[3~", keys::Del},
    {"\x1b[Z", Key::Extended(15)},     {"\x7f", keys::Backspace},
    // Function keys, both forms of F1..F4.
    {"\x1bOP", keys::F(1)},            {"\x1b[11~", keys::F(1)},
    {"\x1bOQ", keys::F(2)},            {"\x1b[12~", keys::F(2)},
    {"\x1bOR", keys::F(3)},            {"\x1b[13~", keys::F(3)},
    {"\x1bOS", keys::F(4)},            {"\x1b[14~", keys::F(4)},
    {"\x1b[15~", keys::F(5)},          {"\x1b[17~", keys::F(6)},
    {"\x1b[18~", keys::F(7)},          {"\x1b[19~", keys::F(8)},
    {"\x1b[20~", keys::F(9)},          {"\x1b[21~", keys::F(10)},
    {"\x1b[23~", Key::Extended(133)},  {"\x1b[24~", Key::Extended(134)},
    // Alt-F1..F10, and Ctrl-Fn and Shift-Fn standing in for them.
    {"\x1b[1;3P", keys::AltF(1)},      {"\x1b[1;3Q", keys::AltF(2)},
    {"\x1b[1;3R", keys::AltF(3)},      {"\x1b[1;3S", keys::AltF(4)},
    {"\x1b[15;3~", keys::AltF(5)},     {"\x1b[17;3~", keys::AltF(6)},
    {"\x1b[18;3~", keys::AltF(7)},     {"\x1b[19;3~", keys::AltF(8)},
    {"\x1b[20;3~", keys::AltF(9)},     {"\x1b[21;3~", keys::AltF(10)},
    {"\x1b[1;5P", keys::AltF(1)},      {"\x1b[1;5Q", keys::AltF(2)},
    {"\x1b[1;5R", keys::AltF(3)},      {"\x1b[1;5S", keys::AltF(4)},
    {"\x1b[15;5~", keys::AltF(5)},     {"\x1b[17;5~", keys::AltF(6)},
    {"\x1b[21;5~", keys::AltF(10)},    {"\x1b[18;5~", Key::Extended(100)},
    {"\x1b[1;2P", keys::AltF(1)},      {"\x1b[1;2Q", keys::AltF(2)},
    {"\x1b[1;2R", keys::AltF(3)},      {"\x1b[1;2S", keys::AltF(4)},
    {"\x1b[15;2~", keys::AltF(5)},     {"\x1b[17;2~", keys::AltF(6)},
    {"\x1b[21;2~", keys::AltF(10)},    {"\x1b[20;2~", Key::Extended(92)},
    // Ctrl keys, and Alt standing in for those desktops take.
    {"\x1b[1;5D", keys::CtrlLeft},     {"\x1b[1;5C", keys::CtrlRight},
    {"\x1b[1;5H", keys::CtrlHome},     {"\x1b[1;5F", keys::CtrlEnd},
    {"\x1b[5;5~", keys::CtrlPgUp},     {"\x1b[6;5~", keys::CtrlPgDn},
    {"\x1b[1;3D", keys::CtrlLeft},     {"\x1b[1;3C", keys::CtrlRight},
    {"\x1b[5;3~", keys::CtrlPgUp},     {"\x1b[6;3~", keys::CtrlPgDn},
    {"\x1b[3;5~", Key::Extended(147)}, {"\x1b[2;5~", Key::Extended(146)},
    {"\x1b[1;5A", keys::CtrlUp},       {"\x1b[1;5B", keys::CtrlDown},
    // The Alt arrows of the command list's moves, on their PC codes.
    {"\x1b[1;3A", keys::AltUp},        {"\x1b[1;3B", keys::AltDown},
    // Shifted grey keys are the plain keys, as on the PC, but for the
    // shifted Up and Down, which the command list marks with.
    {"\x1b[1;2A", keys::ShiftUp},      {"\x1b[1;2B", keys::ShiftDown},
    {"\x1b[1;2D", keys::Left},         {"\x1b[1;2C", keys::Right},
    {"\x1b[1;2H", keys::Home},         {"\x1b[1;2F", keys::End},
    {"\x1b[5;2~", keys::PgUp},         {"\x1b[3;2~", keys::Del},
};

// The parameter names the terminal entry to start from: "xterm" takes XtermEntry, and any other
// value takes ScreenEntry.
class KeyTableOnTerminal : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyTableOnTerminal, EverySequenceIsItsPcKey) {
  FakeTerminal terminal(GetParam() == "xterm" ? XtermEntry() : ScreenEntry());
  // The table must be bound before KeyFor asks for codes, because binding is what gives a code to
  // the sequences the entry lacks. Without it "\x1b[A", for one, would have code 0 under both
  // entries.
  const KeyCodeMap map = BindKeyTable(terminal);
  for (const auto& c : kSequences) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.sequence)));
    EXPECT_EQ(KeyFor(terminal, map, c.sequence), c.key);
  }
}

// The lambda uses the parameter itself as the end of the test's name, so a new value may hold only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Entries, KeyTableOnTerminal, ::testing::Values("xterm", "screen"),
                         [](const auto& info) { return info.param; });

// A sequence the entry already binds keeps the library's own code and must not be defined again.
// The two entries lack different sequences: "\x1b[1;5C" is bound in the xterm entry but has to be
// taught for the screen one.
TEST(KeyTable, TeachesOnlyWhatTheEntryLacks) {
  FakeTerminal xterm(XtermEntry());
  BindKeyTable(xterm);
  EXPECT_FALSE(xterm.Taught("\x1b[1;5C"));  // the entry's kRIT5
  EXPECT_FALSE(xterm.Taught("\x1b[1;3P"));  // its kf49
  EXPECT_TRUE(xterm.Taught("\x1b[A"));      // the form outside keypad mode

  FakeTerminal screen(ScreenEntry());
  BindKeyTable(screen);
  EXPECT_TRUE(screen.Taught("\x1b[1;5C"));
  EXPECT_TRUE(screen.Taught("\x1b[5;3~"));
  EXPECT_FALSE(screen.Taught("\x1b[1~"));   // its khome
  EXPECT_FALSE(screen.Taught("\x1bOP"));
}

// The entry's own sequence wins when it names a known capability. "\x1b[[A" appears in no row of
// kSequences, yet it gives F1 because the entry calls it kf1, and ka1, a corner of the keypad,
// gives Home.
TEST(KeyTable, AnEntrysOwnSequencesCountByCapability) {
  // The Linux console's F1 and keypad Enter differ from xterm's.
  FakeTerminal linux({{"kf1", "\x1b[[A"}, {"kent", "\x1bOM"}, {"ka1", "\x1b[1~"},
                      {"kRIT5", "\x1b[1;5C"}, {"kb2", "\x1b[G"}});
  const KeyCodeMap map = BindKeyTable(linux);
  EXPECT_EQ(KeyFor(linux, map, "\x1b[[A"), keys::F(1));
  EXPECT_EQ(KeyFor(linux, map, "\x1bOM"), keys::Enter);
  EXPECT_EQ(KeyFor(linux, map, "\x1b[1~"), keys::Home);
  EXPECT_EQ(KeyFor(linux, map, "\x1b[1;5C"), keys::CtrlRight);
  // A key the table does not know decodes to nothing.
  KeyDecoder decoder(map);
  // The fake entry has kb2, so this sequence does have a code; it is the map that has no key for
  // it. That differs from feeding a code the terminal never gave out.
  decoder.Feed(TerminalInput::Code(linux.CodeOf("\x1b[G")), t0);
  EXPECT_FALSE(decoder.HasKey());
}

// Keeps the table free of contradictions. A row needs a capability, a sequence or both; a
// capability may occur once only, while a sequence may be repeated as long as its rows give the
// same key and the same key after Escape. Otherwise the result would depend on which row is bound
// first.
TEST(KeyTable, RowsNeverDisagreeAboutASequenceOrName) {
  std::map<std::string_view, const KeyRow*> bySequence, byCapability;
  for (const KeyRow& row : KeyTable()) {
    EXPECT_FALSE(row.capability.empty() && row.sequence.empty());
    if (!row.capability.empty()) {
      EXPECT_TRUE(byCapability.emplace(row.capability, &row).second) << row.capability;
    }
    if (row.sequence.empty()) continue;
    // Sequences in the table start with Escape. A key that sends a single other byte, such as
    // "\x7f" for Backspace, can therefore be in the table by capability only.
    EXPECT_EQ(row.sequence[0], '\x1b');
    // When the sequence is already there, emplace inserts nothing and the iterator points at the
    // earlier row, which the checks below compare with this one.
    auto [it, fresh] = bySequence.emplace(row.sequence, &row);
    if (!fresh) {
      EXPECT_EQ(it->second->key, row.key) << testing::PrintToString(std::string(row.sequence));
      EXPECT_EQ(it->second->alt, row.alt);
    }
  }
}

// A limit of 76 leaves four of the eighty columns for an indent, and the lines must not bring
// leading spaces of their own.
TEST(KeyAlternatives, HelpFitsEightyColumnsWhenIndented) {
  const auto lines = KeyAlternativesHelp();
  ASSERT_GE(lines.size(), 5u);
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 76u) << line;
    EXPECT_NE(line.front(), ' ') << line;
  }
}

// The name a terminal gives the key of an xterm-style sequence: "\x1b[1;5P"
// is Ctrl-F1, "\x1b[6;3~" Alt-PgDn, "\x1bOD" Left; nothing for another form.
std::optional<std::string> TerminalKeyName(std::string_view sequence) {
  // Three bytes is the shortest form, as in "\x1bOD": Escape, the introducer and a final letter
  // with nothing between them.
  if (sequence.size() < 3 || sequence[0] != '\x1b' || (sequence[1] != '[' && sequence[1] != 'O'))
    return std::nullopt;
  const char last = sequence.back();
  // The part between the two-byte introducer and the final byte. For "\x1b[1;5P" that is "1;5",
  // which splits into first = "1" and modifier = "5"; with the final P this becomes "Ctrl-" +
  // "F1". Without a semicolon the whole part is first and the modifier stays empty.
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  const size_t semicolon = parameters.find(';');
  const std::string first(parameters.substr(0, semicolon));
  const std::string modifier(semicolon == std::string_view::npos ? "" : parameters.substr(semicolon + 1));
  // Two numbers may name one key: 1 and 7 are both Home, 4 and 8 both End. Numbers outside the
  // map, such as 16 or 22, leave the sequence without a name.
  static const std::map<std::string, std::string> kByNumber = {
      {"1", "Home"}, {"2", "Ins"},  {"3", "Del"},  {"4", "End"},  {"5", "PgUp"}, {"6", "PgDn"},
      {"7", "Home"}, {"8", "End"},  {"11", "F1"},  {"12", "F2"},  {"13", "F3"},  {"14", "F4"},
      {"15", "F5"},  {"17", "F6"},  {"18", "F7"},  {"19", "F8"},  {"20", "F9"},  {"21", "F10"},
      {"23", "F11"}, {"24", "F12"}};
  static const std::map<char, std::string> kByLetter = {
      {'A', "Up"},  {'B', "Down"}, {'C', "Right"}, {'D', "Left"}, {'H', "Home"},
      {'F', "End"}, {'P', "F1"},   {'Q', "F2"},    {'R', "F3"},   {'S', "F4"}};
  static const std::map<std::string, std::string> kModifiers = {
      {"", ""}, {"2", "Shift-"}, {"3", "Alt-"}, {"5", "Ctrl-"}};
  std::string base;
  if (last == '~') {
    auto it = kByNumber.find(first);
    if (it == kByNumber.end()) return std::nullopt;
    base = it->second;
  } else {
    auto it = kByLetter.find(last);
    // Before a letter the first number carries no key, so only an absent one or the filler 1 of
    // "\x1b[1;5D" is accepted. A letter outside the map, like the Z of "\x1b[Z", gives no name
    // either.
    if (it == kByLetter.end() || (first != "" && first != "1")) return std::nullopt;
    base = it->second;
  }
  // Only a plain key, Shift, Alt and Ctrl have names. A combined modifier gives nothing, so such a
  // row takes no part in the comparison with the help.
  auto m = kModifiers.find(modifier);
  if (m == kModifiers.end()) return std::nullopt;
  return m->second + base;
}

bool SameName(std::string_view a, std::string_view b) {
  // With both end iterators given, std::equal is false for texts of different length, so "F1" does
  // not match "F10". The casts are needed because tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                std::tolower(static_cast<unsigned char>(y)); });
}

// A PC key (by name) and a terminal key that gives it.
using StandIn = std::pair<std::string, std::string>;

// What the key table and the decoder make of keys a terminal names
// otherwise: Ctrl-F1 giving Alt-F1, Escape then 1 (Alt-1) giving F1. A
// shifted key giving the plain key, as on the PC, stands in for nothing.
std::set<StandIn> StandInsTheProgramKnows() {
  std::set<StandIn> found;
  // Keeps a pair only when the terminal's name for the key differs from the PC's. Left out are
  // keys without a terminal name, PC keys whose name begins with "Scan-", names equal but for case
  // (Alt-X from Alt-x) and a shifted key that gives the plain one. The set drops pairs that
  // several rows produce.
  auto note = [&](const Key& key, const std::optional<std::string>& terminal) {
    const std::string pc = key.Name();
    if (!terminal || pc.rfind("Scan-", 0) == 0 || SameName(pc, *terminal) || *terminal == "Shift-" + pc) return;
    found.emplace(pc, *terminal);
  };
  for (const KeyRow& row : KeyTable()) {
    if (row.sequence.empty()) continue;
    const std::optional<std::string> name = TerminalKeyName(row.sequence);
    note(row.key, name);
    // The row's alt is the key given when an Escape comes just before the sequence, so its
    // terminal name is "Alt-" and the plain name: the row for Left adds Alt-Left here.
    if (row.alt && name) note(*row.alt, "Alt-" + *name);
  }
  // Goes through the printable ASCII characters after the space. Its default decoder has no key
  // map, so what comes out is due to the Escape rule alone.
  for (char c = '!'; c <= '~'; ++c) {
    KeyDecoder decoder;
    decoder.Feed(TerminalInput::Char(27), t0);
    decoder.Feed(TerminalInput::Char(static_cast<char32_t>(c)), t0);
    // Escape followed by O or [ may be the start of a sequence, so it gives no key until its wait
    // is over. Advancing well past the window settles it: O becomes Alt-O, and [ is dropped.
    decoder.Advance(t0 + 1s);
    std::vector<Key> keys;
    while (decoder.HasKey()) keys.push_back(decoder.PopKey());
    // Characters with no Alt meaning give no key at all and are not noted, as with the minus sign.
    // Alt-1 gives F1 and is noted as the pair F1 and Alt-1.
    if (keys.size() == 1) note(keys[0], std::string("Alt-") + c);
  }
  return found;
}

// "Alt-1 .. Alt-9, Alt-0" as its keys one by one.
std::vector<std::string> ExpandKeys(std::string_view text) {
  std::vector<std::string> keys;
  size_t start = 0;
  // On the last item comma is text.size(), so start becomes size + 2 and the loop ends. The test
  // is <= so that an empty text still gives one empty item.
  while (start <= text.size()) {
    size_t comma = text.find(", ", start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = text.substr(start, comma - start);
    const size_t dots = item.find(" .. ");
    if (dots == std::string_view::npos) {
      keys.emplace_back(item);
    } else {
      const std::string_view from = item.substr(0, dots), to = item.substr(dots + 4);
      // Splits the first name before its final number. For "Alt-1 .. Alt-9" the last non-digit is
      // at index 3, so digits is 4, the shared prefix is "Alt-" and n runs from 1 to 9. With
      // "Alt-0" as a second item that makes ten keys, as many as "F1 .. F10" has. Both ends of a
      // range must end in a number, or stoi throws.
      const size_t digits = from.find_last_not_of("0123456789") + 1;
      EXPECT_EQ(from.substr(0, digits), to.substr(0, digits)) << item;
      for (int n = std::stoi(std::string(from.substr(digits))); n <= std::stoi(std::string(to.substr(digits))); ++n)
        keys.push_back(std::string(from.substr(0, digits)) + std::to_string(n));
    }
    start = comma + 2;
  }
  return keys;
}

// The table's rows as pairs: "Alt-F10" / "Ctrl-F10 or Shift-F10" is two.
std::set<StandIn> StandInsTheHelpNames() {
  std::set<StandIn> named;
  for (const KeyAlternative& row : KeyAlternatives()) {
    const std::vector<std::string> keys = ExpandKeys(row.keys);
    std::string_view also = row.also;
    while (!also.empty()) {
      // Cuts the text at each " or ", four characters long, which is the step used below to move
      // on. A comma written before the "or" stays on the group and has to be removed, or it would
      // become part of the last key's name.
      size_t or_ = also.find(" or ");
      std::string_view group = also.substr(0, or_);
      if (group.ends_with(',')) group.remove_suffix(1);
      const std::vector<std::string> standIns = ExpandKeys(group);
      // Each group is paired with the row's keys by position, so it must have just as many. The
      // loop stops at the shorter list, so that a mismatch is reported here without reading past
      // an end.
      EXPECT_EQ(standIns.size(), keys.size()) << row.keys << " / " << group;
      for (size_t i = 0; i < std::min(keys.size(), standIns.size()); ++i) named.emplace(keys[i], standIns[i]);
      also = or_ == std::string_view::npos ? std::string_view{} : also.substr(or_ + 4);
    }
  }
  return named;
}

TEST(KeyAlternatives, TheHelpNamesExactlyTheStandInsTheKeysHave) {
  const std::set<StandIn> known = StandInsTheProgramKnows();
  const std::set<StandIn> named = StandInsTheHelpNames();
  // Two empty sets would pass both loops, so this makes sure the help was really taken apart.
  ASSERT_FALSE(named.empty());
  for (const auto& [pc, terminal] : known) EXPECT_TRUE(named.count({pc, terminal})) << terminal << " gives " << pc;
  for (const auto& [pc, terminal] : named)
    EXPECT_TRUE(known.count({pc, terminal})) << "the help says " << terminal << " gives " << pc;
}

TEST(KeyAlternatives, HelpLinesComeFromTheTable) {
  const auto lines = KeyAlternativesHelp();
  const auto rows = KeyAlternatives();
  // The help has one line for each row of the table, in the table's order, and then at least one
  // line of the note. Checking this first also keeps lines[i] in range below.
  ASSERT_GT(lines.size(), rows.size());
  EXPECT_EQ(lines[0], "F1 .. F10              Alt-1 .. Alt-9, Alt-0");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(rows[i].keys)) << lines[i];
    EXPECT_TRUE(lines[i].ends_with(rows[i].also)) << lines[i];
  }
  // Joins the remaining lines with single spaces. The result must be the note unchanged, so
  // wrapping may only replace a space by a line break and may not lose or add a word.
  std::string note;
  for (size_t i = rows.size(); i < lines.size(); ++i) note += (note.empty() ? "" : " ") + lines[i];
  EXPECT_EQ(note, kAltKeyNote);
}

// ---- The decoder ----------------------------------------------------------

class KeyDecoderTest : public ::testing::Test {
 protected:
  KeyDecoderTest() : terminal_(XtermEntry()), decoder_(BindKeyTable(terminal_)) {}

  void Char(char32_t c, InputClock::duration at = 0ms) {
    decoder_.Feed(TerminalInput::Char(c), t0 + at);
  }
  void Text(std::u32string_view text, InputClock::duration at = 0ms) {
    for (char32_t c : text) Char(c, at);
  }
  // Takes the key by its sequence and feeds the code the fake library has for it, as if the
  // library had already recognised the bytes.
  void Code(const std::string& sequence, InputClock::duration at = 0ms) {
    decoder_.Feed(TerminalInput::Code(terminal_.CodeOf(sequence)), t0 + at);
  }
  // Empties the queue, so each check sees just the keys that came since the one before.
  std::vector<Key> Keys() {
    std::vector<Key> out;
    while (decoder_.HasKey()) out.push_back(decoder_.PopKey());
    return out;
  }

  // terminal_ must stay declared before decoder_: members are built in this order, and the
  // decoder's initialiser binds the key table through the terminal.
  FakeTerminal terminal_;
  KeyDecoder decoder_;
};

TEST_F(KeyDecoderTest, CharactersBecomePcCharacters) {
  struct Case {
    char32_t typed;
    std::optional<Key> key;  // nothing: not delivered
  };
  // Control codes 1 to 26 are Ctrl with a letter (3 is Ctrl-C), apart from those that are keys
  // themselves: 8, 9, 10 and 13. Other characters go to their code page 437 byte, é to 0x82; those
  // the page lacks, such as €, give no key.
  const Case cases[] = {
      {U'a', Key::Char('a')},    {U'Z', Key::Char('Z')},    {U'~', Key::Char('~')},
      {U' ', keys::Space},       {9, keys::Tab},            {13, keys::Enter},
      {10, keys::Enter},         {8, keys::Backspace},      {127, keys::Backspace},
      {3, keys::Ctrl('c')},      {19, keys::Ctrl('s')},     {17, keys::Ctrl('q')},
      {26, keys::Ctrl('z')},     {28, Key::Char(28)},       {0, std::nullopt},
      {U'é', Key::Char(0x82)},   {U'Ç', Key::Char(0x80)},   {U'╔', Key::Char(0xC9)},
      {U'░', Key::Char(0xB0)},   {U'ß', Key::Char(0xE1)},   {U'€', std::nullopt},
      {U'中', std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.typed));
    Char(c.typed);
    const auto keys = Keys();
    if (c.key) {
      EXPECT_EQ(keys, std::vector<Key>{*c.key});
    } else {
      EXPECT_TRUE(keys.empty());
    }
  }
}

// Refusing a character does not disturb its neighbours: the a between the two still arrives.
// Taking the count sets it back to zero, so one refusal is reported once.
TEST_F(KeyDecoderTest, RefusedCharactersAreCountedForTheBeep) {
  Text(U"€a中");
  EXPECT_EQ(Keys(), std::vector<Key>{Key::Char('a')});
  EXPECT_EQ(decoder_.TakeRefused(), 2);
  EXPECT_EQ(decoder_.TakeRefused(), 0);
  Char(0);  // Ctrl-Space is dropped quietly
  EXPECT_EQ(decoder_.TakeRefused(), 0);
}

// The window includes its start but not its end: one millisecond before the deadline nothing is
// delivered, and exactly at it the Escape is.
TEST_F(KeyDecoderTest, LoneEscapeWaitsOutItsWindow) {
  Char(27);
  EXPECT_FALSE(decoder_.HasKey());
  ASSERT_TRUE(decoder_.Deadline());
  EXPECT_EQ(*decoder_.Deadline(), t0 + KeyDecoder::kAltWindow);
  decoder_.Advance(t0 + KeyDecoder::kAltWindow - 1ms);
  EXPECT_FALSE(decoder_.HasKey());
  decoder_.Advance(t0 + KeyDecoder::kAltWindow);
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
  EXPECT_FALSE(decoder_.Deadline());
}

TEST_F(KeyDecoderTest, WhatFollowsEscapeAtOnceIsOneAltKey) {
  struct Case {
    const char* name;
    std::u32string after;
    std::vector<Key> keys;
  };
  // Digits 1 to 9 give F1 to F9 and 0 gives F10. A character without an Alt meaning is swallowed
  // together with its Escape. An unknown sequence is dropped up to its final character, so in
  // "[1;9Cb" only the b is left. A Tab cannot continue Escape O, so the O settles as Alt-O and the
  // Tab stays a key.
  const Case cases[] = {
      {"letter", U"x", {keys::Alt('x')}},
      {"capital letter", U"X", {keys::Alt('x')}},
      {"digit 1", U"1", {keys::F(1)}},
      {"digit 9", U"9", {keys::F(9)}},
      {"digit 0", U"0", {keys::F(10)}},
      {"Backspace as DEL", U"\x7f", {keys::AltBackspace}},
      {"Backspace as Ctrl-H", U"\b", {keys::AltBackspace}},
      {"no PC meaning", U"-a", {Key::Char('a')}},
      {"Escape", U"\x1bx", {keys::Escape, keys::Alt('x')}},
      {"unknown CSI", U"[1;9Cb", {Key::Char('b')}},
      {"unknown SS3", U"Oxb", {Key::Char('b')}},
      {"SS3 with parameters", U"O2Pb", {Key::Char('b')}},
      {"Alt-O then a control", U"O\t", {keys::Alt('o'), keys::Tab}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decoder_.Clear();
    Char(27);
    Text(c.after, 5ms);
    // Advances only to the moment of the last character. The keys must be complete from the input
    // alone, with no help from the window running out.
    decoder_.Advance(t0 + 5ms);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_FALSE(decoder_.Deadline());
  }
}

TEST_F(KeyDecoderTest, AKeyAfterTheWindowIsEscapeAndItself) {
  Char(27);
  // Arrives exactly at the deadline with no Advance in between, so Feed itself must settle the old
  // Escape before it looks at the new character. A library code has to do the same, as the second
  // half shows.
  Char(U'x', KeyDecoder::kAltWindow);
  EXPECT_EQ(Keys(), (std::vector<Key>{keys::Escape, Key::Char('x')}));
  Char(27, 100ms);
  Code("\x1bOA", 100ms + KeyDecoder::kAltWindow);
  EXPECT_EQ(Keys(), (std::vector<Key>{keys::Escape, keys::Up}));
}

TEST_F(KeyDecoderTest, EscapeThenATableKeyIsItsAltVariant) {
  struct Case {
    const char* sequence;
    std::optional<Key> key;
  };
  // The key delivered is the row's alt. When the row has none, as for Ctrl-Right or Del, nothing
  // is delivered: neither the plain key nor the Escape, and no wait is left open.
  const Case cases[] = {
      {"\x1bOD", keys::CtrlLeft},   {"\x1bOC", keys::CtrlRight}, {"\x1b[5~", keys::CtrlPgUp},
      {"\x1b[6~", keys::CtrlPgDn},  {"\x1bOP", keys::AltF(1)},   {"\x1b[21~", keys::AltF(10)},
      {"\x1bOA", keys::AltUp},      {"\x1bOB", keys::AltDown},  {"\x7f", keys::AltBackspace},
      {"\x1b[1;5C", std::nullopt},  {"\x1b[3~", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.sequence)));
    Char(27);
    Code(c.sequence, 1ms);
    const auto keys = Keys();
    if (c.key) {
      EXPECT_EQ(keys, std::vector<Key>{*c.key});
    } else {
      EXPECT_TRUE(keys.empty());
    }
    EXPECT_FALSE(decoder_.Deadline());
  }
}

// On this path the second Escape settles the first at once, since the library hands over known
// sequences as codes. Raw bytes behave differently: there both Escapes wait, as
// ALoneEscapeTakesOneWait shows.
TEST_F(KeyDecoderTest, EscapesInARowEachStandAlone) {
  Text(U"\x1b\x1b");
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
  decoder_.Advance(t0 + KeyDecoder::kAltWindow);
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
}

TEST_F(KeyDecoderTest, ASecondEscapeStartsItsOwnWindow) {
  // The first Escape stands alone once the second arrives; the second's
  // window runs from its own arrival, so a letter past the first window but
  // inside the second is still Alt and that letter.
  const auto second = KeyDecoder::kAltWindow / 2;
  Char(27);
  Char(27, second);
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
  ASSERT_TRUE(decoder_.Deadline());
  EXPECT_EQ(*decoder_.Deadline(), t0 + second + KeyDecoder::kAltWindow);
  decoder_.Advance(t0 + KeyDecoder::kAltWindow + 1ms);
  EXPECT_TRUE(Keys().empty());
  Char(U'x', KeyDecoder::kAltWindow + 1ms);
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Alt('x')});
}

// Nothing arrives after these starts, so only time can end them. Escape O is a full Alt key by
// itself and is delivered; a begun CSI sequence stands for no key and goes, parameters included.
TEST_F(KeyDecoderTest, PendingSequencesSettleWithTime) {
  struct Case {
    const char* name;
    std::u32string sent;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"Escape O is Alt-O", U"\x1bO", {keys::Alt('o')}},
      {"a cut-off CSI is dropped", U"\x1b[1;", {}},
      {"Escape [ alone is dropped", U"\x1b[", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decoder_.Clear();
    Text(c.sent, 1s);
    EXPECT_TRUE(Keys().empty());
    decoder_.Advance(t0 + 1s + KeyDecoder::kAltWindow);
    EXPECT_EQ(Keys(), c.keys);
  }
}

// Characters, library codes and Alt pairs share one queue. The Up at the end follows a c and not
// an Escape, so it stays the plain key and does not become its Alt variant.
TEST_F(KeyDecoderTest, KeysKeepTheirOrder) {
  Text(U"ab");
  Code("\x1b[1;5C");
  Text(U"\x1bxc");
  Code("\x1bOA", 1s);
  EXPECT_EQ(Keys(), (std::vector<Key>{Key::Char('a'), Key::Char('b'), keys::CtrlRight,
                                      keys::Alt('x'), Key::Char('c'), keys::Up}));
}

TEST_F(KeyDecoderTest, ClearDropsKeysAndAWaitingEscape) {
  Text(U"ab\x1b");
  decoder_.Clear();
  EXPECT_FALSE(decoder_.HasKey());
  EXPECT_FALSE(decoder_.Deadline());
  Char(U'x', 1ms);  // no longer an Alt key
  EXPECT_EQ(Keys(), std::vector<Key>{Key::Char('x')});
}

TEST_F(KeyDecoderTest, CodesOutsideTheTableAreDropped) {
  // The fake terminal counts up from 1000 by one for each sequence, so it never reaches this
  // number.
  decoder_.Feed(TerminalInput::Code(99999), t0);
  EXPECT_FALSE(decoder_.HasKey());
}

// ---- Bytes as the terminal sends them ----------------------------------------
// The decoder matches the sequences itself, with one wait after Escape.

class ByteDecoderTest : public ::testing::Test {
 protected:
  ByteDecoderTest() : decoder_(Make(KeyDecoder::kAltWindow)) {}

  static KeyDecoder Make(std::chrono::milliseconds window) {
    // Static, so the lambda needs no capture and its data outlives any decoder made from it. The
    // entry is asked for capabilities only; there are no library codes on this path.
    static const std::map<std::string, std::string> entry = XtermEntry();
    return DecoderForTerminal(
        [](std::string_view name) -> std::optional<std::string> {
          auto it = entry.find(std::string(name));
          if (it == entry.end()) return std::nullopt;
          return it->second;
        },
        window);
  }
  // Each call stands for one read from the terminal. How bytes are split over calls matters, as a
  // sequence may be cut between two reads.
  void Bytes(std::string_view bytes, InputClock::duration at = 0ms) { decoder_.FeedBytes(bytes, t0 + at); }
  std::vector<Key> Keys() {
    std::vector<Key> out;
    while (decoder_.HasKey()) out.push_back(decoder_.PopKey());
    return out;
  }

  KeyDecoder decoder_;
};

TEST_F(ByteDecoderTest, EverySequenceIsItsPcKey) {
  // The cases share one decoder without a Clear, so a sequence that left bytes behind would spoil
  // the one after it.
  for (const auto& c : kSequences) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.sequence)));
    Bytes(c.sequence);
    EXPECT_EQ(Keys(), std::vector<Key>{c.key});
    EXPECT_FALSE(decoder_.Deadline()) << "nothing waits after a whole sequence";
  }
}

// The bytes of one call are matched before time is looked at, which is why Down and Alt-X come out
// with no window at all. The lone Escape needs just a later Advance, here by ten microseconds.
TEST_F(ByteDecoderTest, WithNoWindowBytesReadTogetherStillMakeOneSequence) {
  // ESCDELAY=0: nothing is waited for, but a sequence that came in one read
  // is the key it stands for; a lone Escape is Escape at once.
  decoder_ = Make(std::chrono::milliseconds(0));
  Bytes("\x1b[B\x1bx");
  EXPECT_EQ(Keys(), (std::vector<Key>{keys::Down, keys::Alt('x')}));
  Bytes("\x1b", 1ms);
  decoder_.Advance(t0 + 1ms + std::chrono::microseconds(10));
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
}

TEST_F(ByteDecoderTest, AnEscapeLeftPastItsWindowSettlesBeforeTheNextBytes) {
  // Even when they begin with a character cut short, which reaches the
  // matcher only once it is whole: the Escape stands alone, nothing waits on
  // a time gone by, and the character follows it.
  Bytes("\x1b");
  Bytes("\xc3", KeyDecoder::kAltWindow + 10ms);
  // The byte 0xC3 is only the first half of é and gives no key yet, but its arrival time is enough
  // to release the Escape. The half character sets no deadline; it waits for its second byte,
  // 0xA9.
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
  EXPECT_FALSE(decoder_.Deadline());
  Bytes("\xa9", KeyDecoder::kAltWindow + 11ms);
  EXPECT_EQ(Keys(), std::vector<Key>{Key::Char(0x82)});
}

TEST_F(ByteDecoderTest, MixedInputDecodesInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // one read after another, 1 ms apart
    std::vector<Key> keys;
  };
  // In the last case 0xFF can begin no character, and 0xC3 is cut off by the z after it. Each is
  // refused alone and both z's survive, which makes the two refusals counted after the loop.
  const Case cases[] = {
      {"a sequence cut between reads", {"\x1bO", "A"}, {keys::Up}},
      {"a character cut between reads", {"\xc3", "\xa9"}, {Key::Char(0x82)}},
      {"keys and text in one read", {"a\x1b[5~\xe2\x95\x94\x7f\r"},
       {Key::Char('a'), keys::PgUp, Key::Char(0xC9), keys::Backspace, keys::Enter}},
      {"Alt and a letter", {"\x1bx"}, {keys::Alt('x')}},
      {"Alt and a key of the table", {"\x1b\x1bOC"}, {keys::CtrlRight}},
      {"Alt and a digit", {"\x1b" "5"}, {keys::F(5)}},
      {"an unknown CSI sequence is dropped", {"\x1b[1;9Cb"}, {Key::Char('b')}},
      {"bytes that are not UTF-8 are refused", {"\xffz\xc3z"}, {Key::Char('z'), Key::Char('z')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decoder_.Clear();
    int ms = 0;
    for (const std::string& read : c.reads) Bytes(read, std::chrono::milliseconds(ms++));
    // The loop has left ms one past the time of the last read, so this advances by a single
    // millisecond. The cases must be settled by their bytes, not by the window.
    decoder_.Advance(t0 + std::chrono::milliseconds(ms));
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_FALSE(decoder_.Deadline());
  }
  EXPECT_EQ(decoder_.TakeRefused(), 2);
}

TEST_F(ByteDecoderTest, ALoneEscapeTakesOneWait) {
  Bytes("\x1b");
  EXPECT_FALSE(decoder_.HasKey());
  ASSERT_TRUE(decoder_.Deadline());
  EXPECT_EQ(*decoder_.Deadline(), t0 + KeyDecoder::kAltWindow);
  decoder_.Advance(t0 + KeyDecoder::kAltWindow - 1ms);
  EXPECT_FALSE(decoder_.HasKey());
  // At the one deadline the Escape is settled: no second window opens.
  decoder_.Advance(*decoder_.Deadline());
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Escape});
  EXPECT_FALSE(decoder_.Deadline());

  // Two in a row (the second might begin Alt and a key): both after one wait.
  Bytes("\x1b\x1b", 1s);
  EXPECT_TRUE(Keys().empty());
  ASSERT_TRUE(decoder_.Deadline());
  EXPECT_EQ(*decoder_.Deadline(), t0 + 1s + KeyDecoder::kAltWindow);
  decoder_.Advance(*decoder_.Deadline());
  EXPECT_EQ(Keys(), (std::vector<Key>{keys::Escape, keys::Escape}));
  EXPECT_FALSE(decoder_.Deadline());

  // A key after the wait is Escape and itself.
  Bytes("\x1b", 2s);
  Bytes("x", 2s + KeyDecoder::kAltWindow);
  EXPECT_EQ(Keys(), (std::vector<Key>{keys::Escape, Key::Char('x')}));
}

TEST_F(ByteDecoderTest, TheWaitIsTheOneGiven) {
  decoder_ = Make(100ms);  // ESCDELAY=100
  Bytes("\x1b");
  ASSERT_TRUE(decoder_.Deadline());
  EXPECT_EQ(*decoder_.Deadline(), t0 + 100ms);
  Bytes("x", 60ms);  // inside the longer window: still Alt
  EXPECT_EQ(Keys(), std::vector<Key>{keys::Alt('x')});
}

// ---- Mouse reports --------------------------------------------------------------
// xterm's SGR form "ESC [ < b ; x ; y M" (m for a release) and the older
// X10 form "ESC [ M" with three bytes, each 32 above its value.

class MouseDecoderTest : public ByteDecoderTest {
 protected:
  std::vector<InputEvent> Events() {
    std::vector<InputEvent> out;
    while (decoder_.HasEvent()) out.push_back(decoder_.PopEvent());
    return out;
  }
  // The arguments do not follow MouseEvent's order: clicks comes before modifiers here, as most
  // cases need only the former, and the two are swapped when the event is built.
  static MouseEvent Event(MouseAction action, MouseButton button, int column, int row, std::uint8_t clicks = 0,
                          std::uint8_t modifiers = 0) {
    return MouseEvent{action, button, column, row, modifiers, clicks};
  }
  // An X10 report of button byte b at (column, row).
  static std::string X10(int b, int column, int row) {
    // Cell (12, 5) with button byte 0 becomes the bytes 32, 44 and 37. Column 223 gives 255, the
    // largest value one byte holds, so this form cannot name a column beyond it.
    return std::string("\x1b[M") + static_cast<char>(32 + b) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
  }
};

using enum MouseAction;
using enum MouseButton;

TEST_F(MouseDecoderTest, ReportsBecomeMouseEvents) {
  struct Case {
    std::string sent;
    std::vector<InputEvent> events;
  };
  // The button number is a sum: 0 to 2 pick the button, 4, 8 and 16 add Shift, Alt and Ctrl, 32
  // marks a drag and 64 the wheel. So 34 is a drag with the right button, and 81 = 64 + 16 + 1 is
  // wheel down with Ctrl. Cells count from 1, so a 0 makes a report impossible. A wrong final
  // letter belongs to the dropped report, which is why only the y of "1xy" is left.
  const Case cases[] = {
      {"\x1b[<0;12;5M", {Event(Press, Left, 12, 5, 1)}},
      {"\x1b[<0;12;5m", {Event(Release, Left, 12, 5)}},
      {"\x1b[<1;3;4M", {Event(Press, Middle, 3, 4, 1)}},
      {"\x1b[<2;80;25M", {Event(Press, Right, 80, 25, 1)}},
      {"\x1b[<2;80;25m", {Event(Release, Right, 80, 25)}},
      {"\x1b[<32;13;5M", {Event(Drag, Left, 13, 5)}},
      {"\x1b[<34;13;6M", {Event(Drag, Right, 13, 6)}},
      {"\x1b[<64;30;8M", {Event(WheelUp, None, 30, 8)}},
      {"\x1b[<65;30;8M", {Event(WheelDown, None, 30, 8)}},
      {"\x1b[<66;30;8M\x1b[<67;30;8M", {Event(WheelLeft, None, 30, 8), Event(WheelRight, None, 30, 8)}},
      {"\x1b[<4;2;2M", {Event(Press, Left, 2, 2, 1, kMouseShift)}},
      {"\x1b[<8;2;3M", {Event(Press, Left, 2, 3, 1, kMouseAlt)}},
      {"\x1b[<16;2;4M", {Event(Press, Left, 2, 4, 1, kMouseCtrl)}},
      {"\x1b[<81;2;5M", {Event(WheelDown, None, 2, 5, 0, kMouseCtrl)}},
      {"\x1b[<0;200;100M", {Event(Press, Left, 200, 100, 1)}},  // beyond the screen, on a larger terminal
      {X10(0, 12, 5), {Event(Press, Left, 12, 5, 1)}},
      {X10(2, 1, 1), {Event(Press, Right, 1, 1, 1)}},
      {X10(3, 12, 5), {Event(Release, None, 12, 5)}},  // X10 does not say which button
      {X10(32, 14, 5), {Event(Drag, Left, 14, 5)}},
      {X10(65, 40, 20), {Event(WheelDown, None, 40, 20)}},
      {X10(0, 223, 1), {Event(Press, Left, 223, 1, 1)}},  // a byte above 127 is no UTF-8 here
      {X10(0, 100, 2) + X10(3, 100, 2), {Event(Press, Left, 100, 2, 1), Event(Release, None, 100, 2)}},
      // Keys on either side, in their order.
      {"a\x1b[<0;1;1M\x1b[Bb", {Key::Char('a'), Event(Press, Left, 1, 1, 1), keys::Down, Key::Char('b')}},
      {X10(0, 1, 2) + "\x1bOA", {Event(Press, Left, 1, 2, 1), keys::Up}},
      // Reports that cannot be: dropped whole, and what follows is itself.
      {"\x1b[<0;0;5Mx", {Key::Char('x')}},
      {"\x1b[<0;12Mx", {Key::Char('x')}},
      {"\x1b[<0;1;2;3Mx", {Key::Char('x')}},
      {"\x1b[<128;1;1Mx", {Key::Char('x')}},  // buttons past the wheel's
      {"\x1b[<0;1;1xy", {Key::Char('y')}},
      {"\x1b[<0;99999;1Mx", {Key::Char('x')}},
      {"\x1b[<" + std::string(40, '1') + ";1;1Mx", {Key::Char('x')}},
      {X10(0, 0, 5) + "x", {Key::Char('x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    // Clear forgets the last press too, so the expected click counts do not hang on the order of
    // the cases, which are all sent at the same time.
    decoder_.Clear();
    Bytes(c.sent);
    EXPECT_EQ(Events(), c.events);
    EXPECT_FALSE(decoder_.Deadline());
  }
}

TEST_F(MouseDecoderTest, TwoPressesOnOneCellWithinHalfASecondAreADoubleClick) {
  struct Pressed {
    int ms, column, row, button;
    std::uint8_t clicks;
  };
  // A press counts 2 when the press just before it counted 1, had the same cell and button, and
  // was at most 500 ms earlier: 1100 - 600 is in time, 2501 - 2000 is not. Only that last press
  // matters. At 2900 the left button starts again, although it was pressed on this cell at 2700,
  // because a right press came between.
  const std::vector<Pressed> presses = {
      {0, 5, 5, 0, 1},     {300, 5, 5, 0, 2},   // the second press
      {600, 5, 5, 0, 1},   {1100, 5, 5, 0, 2},  // a third starts again; 500 ms is still in time
      {2000, 5, 5, 0, 1},  {2501, 5, 5, 0, 1},  // too late
      {2600, 6, 5, 0, 1},  {2700, 6, 6, 0, 1},  // another cell
      {2800, 6, 6, 2, 1},  {2900, 6, 6, 0, 1},  // another button
      {3000, 6, 6, 0, 2},
  };
  for (const Pressed& p : presses) {
    SCOPED_TRACE(p.ms);
    const std::string cell = std::to_string(p.column) + ";" + std::to_string(p.row);
    Bytes("\x1b[<" + std::to_string(p.button) + ";" + cell + "M", std::chrono::milliseconds(p.ms));
    // The release and a move between do not count.
    Bytes("\x1b[<" + std::to_string(p.button) + ";" + cell + "m", std::chrono::milliseconds(p.ms + 1));
    const std::vector<InputEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    ASSERT_TRUE(events[0].mouse);
    EXPECT_EQ(events[0].mouse->clicks, p.clicks);
    EXPECT_EQ(events[1].mouse->clicks, 0);
  }
  // A Clear forgets the first press.
  Bytes("\x1b[<0;9;9M", 5s);
  decoder_.Clear();
  // Only 10 ms after the same press, so without the Clear this would be the second click of a
  // double click.
  Bytes("\x1b[<0;9;9M", 5s + 10ms);
  EXPECT_EQ(Events(), std::vector<InputEvent>{Event(Press, Left, 9, 9, 1)});
}

TEST_F(MouseDecoderTest, AReportCutShortWaitsTheOneWait) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    InputClock::duration gap;  // between the reads
    std::vector<InputEvent> events;
  };
  // The bytes of both reads form one report: "0;1" and "2;5M" together give column 12, and in the
  // X10 form + is 43 - 32 = 11 and % is 37 - 32 = 5. When the gap is longer than the window, the
  // first part is gone and the same bytes are four or two typed characters.
  const Case cases[] = {
      {"SGR cut in its parameters", {"\x1b[<0;1", "2;5M"}, 5ms, {Event(Press, Left, 12, 5, 1)}},
      {"SGR cut after its CSI", {"\x1b[", "<65;3;4M"}, 5ms, {Event(WheelDown, None, 3, 4)}},
      {"SGR cut after its Escape", {"\x1b", "[<0;3;4m"}, 5ms, {Event(Release, Left, 3, 4)}},
      {"X10 cut in its bytes", {"\x1b[M ", "+%"}, 5ms, {Event(Press, Left, 11, 5, 1)}},
      {"X10 cut before its bytes", {"\x1b[M", " \xff%"}, 5ms, {Event(Press, Left, 223, 5, 1)}},
      // Past the wait the start is dropped; what comes later is typing.
      {"SGR cut too long", {"\x1b[<0;1", "2;5M"}, KeyDecoder::kAltWindow + 5ms,
       {Key::Char('2'), Key::Char(';'), Key::Char('5'), Key::Char('M')}},
      {"X10 cut too long", {"\x1b[M ", "+%"}, KeyDecoder::kAltWindow + 5ms, {Key::Char('+'), Key::Char('%')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decoder_.Clear();
    Bytes(c.reads[0], 10s);
    EXPECT_TRUE(decoder_.Deadline()) << "the report waits for its rest";
    EXPECT_FALSE(decoder_.HasEvent());
    Bytes(c.reads[1], 10s + c.gap);
    // Runs a second past the last read, so whatever could still be waiting would show up as an
    // extra event or an open deadline.
    decoder_.Advance(t0 + 10s + c.gap + 1s);
    EXPECT_EQ(Events(), c.events);
    EXPECT_FALSE(decoder_.Deadline());
  }
}

TEST_F(MouseDecoderTest, AReaderOfKeysAloneNeverSeesTheMouse) {
  Bytes("\x1b[<0;1;1M\x1b[<0;1;1ma\x1b[<65;1;1M");
  // HasKey passes over mouse events to look for a key. The press and release before the a are gone
  // once it is popped, while the wheel event behind it stays in the queue although HasKey is then
  // false.
  EXPECT_TRUE(decoder_.HasKey());
  EXPECT_EQ(decoder_.PopKey(), Key::Char('a'));
  EXPECT_FALSE(decoder_.HasKey());
  EXPECT_TRUE(decoder_.HasEvent());  // the wheel, for a reader of events
  EXPECT_EQ(Events(), std::vector<InputEvent>{Event(WheelDown, None, 1, 1)});
}

}  // namespace
}  // namespace kestrel
