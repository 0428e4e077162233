#include "screen/Cp437Literal.h"

#include <gtest/gtest.h>

#include "screen/Cp437.h"

namespace kestrel {
namespace {

// The conversion runs at compile time: these hold or the tests do not build.
static_assert("┌─┬┐"_pc.View() == "\xDA\xC4\xC2\xBF");
static_assert("Key ║ é"_pc.View() == "Key \xBA \x82");
static_assert("☺♦\x1B⌂\u00A0"_pc.View() == "\x01\x04\x1B\x7F\xFF");  // the control codes' glyphs, 0xFF
static_assert(""_pc.size() == 0);
static_assert("░▒▓"_pc[2] == 0xB2);

#define KESTREL_UPPER_HALF                                                  \
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" \
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"

TEST(Cp437Literal, TheUpperHalfAsItLooksGivesItsBytesAndTheTableShowsItBack) {
  constexpr auto upper = KESTREL_UPPER_HALF ""_pc;
  ASSERT_EQ(upper.size(), 128u);
  for (std::size_t i = 0; i < upper.size(); ++i) EXPECT_EQ(upper[i], 0x80 + i) << i;
  EXPECT_EQ(Cp437ToUtf8(upper.Str()), KESTREL_UPPER_HALF);
}

}  // namespace
}  // namespace kestrel
