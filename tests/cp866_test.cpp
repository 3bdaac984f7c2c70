#include "text/cp866.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/screen_dump.h"

namespace eir {
namespace {

TEST(Cp866, GlyphsTheScreensDrawByNumber) {
  const struct {
    int code;
    const char* glyph;
  } cases[] = {
      {4, "♦"},   {16, "►"},  {17, "◄"},  {24, "↑"},  {25, "↓"},  {26, "→"},  {27, "←"},
      {32, " "},  {176, "░"}, {177, "▒"}, {178, "▓"}, {179, "│"}, {182, "╢"}, {186, "║"},
      {187, "╗"}, {188, "╝"}, {196, "─"}, {197, "┼"}, {199, "╟"}, {200, "╚"}, {201, "╔"},
      {205, "═"}, {206, "╬"}, {207, "╧"}, {209, "╤"}, {219, "█"}, {254, "■"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp866ToUtf8(std::string(1, static_cast<char>(c.code))), c.glyph) << c.code;
  }
}

TEST(Cp866, LettersAndTheirLookAlikes) {
  EXPECT_EQ(Cp866CodeOf(U'X'), 88);  // Latin, as in the marks
  EXPECT_EQ(Cp866CodeOf(U'O'), 79);
  EXPECT_EQ(Cp866CodeOf(U'Х'), 149);  // Cyrillic, as in the mate messages
  EXPECT_EQ(Cp866CodeOf(U'О'), 142);
  EXPECT_EQ(Cp866CodeOf(U'x'), 120);
  EXPECT_EQ(Cp866CodeOf(U'ё'), 241);
  EXPECT_EQ(Cp866CodeOf(U'А'), 128);
  EXPECT_EQ(Cp866CodeOf(U'я'), 239);
  EXPECT_EQ(Cp866CodeOf(U'р'), 224);
  EXPECT_EQ(Cp866CodeOf(U'€'), std::nullopt);
}

TEST(Cp866, EveryCodeHasOneGlyphAndComesBack) {
  for (int code = 1; code < 256; ++code) {
    const auto back = Cp866CodeOf(GlyphOf(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(Cp866CodeOf(U' '), 32);  // code 0 shows blank too, but a blank is 32
}

TEST(Cp866, LiteralsAreConvertedAtCompileTime) {
  constexpr auto kText = " МАТ Х-ку ! "_cp866;
  static_assert(kText.size() == 12);
  static_assert(static_cast<unsigned char>(kText[1]) == 140);  // М
  static_assert(static_cast<unsigned char>(kText[5]) == 149);  // Cyrillic Х
  constexpr auto kMarker = "◄♦►"_cp866;
  static_assert(kMarker.view() == "\x11\x04\x10");
  EXPECT_EQ(Cp866ToUtf8(kText), " МАТ Х-ку ! ");
}

// Text typed into the window comes as UTF-8 that nobody checked: every
// malformed byte is passed over alone, and never takes a good character
// after it along.
TEST(Utf8, EachCharacterIsReadAndMalformedBytesArePassedOver) {
  const struct {
    std::string_view utf8;
    std::u32string glyphs;
  } cases[] = {
      {"Ab", U"Ab"},
      {"Ж╬", U"Ж╬"},                  // two and three bytes
      {"\xF0\x9F\x99\x82", U"🙂"},  // four
      {"\x80"
       "A",
       U"\uFFFDA"},  // a continuation byte alone
      {"\xD0"
       "A",
       U"\uFFFDA"},             // a lead byte whose sequence is broken off
      {"\xE2\x95", U"\uFFFD"},  // cut off at the end
      {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // no such lead
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.utf8), c.glyphs) << c.utf8;
  }
  static_assert(DecodeFirstGlyph("Ж").glyph == U'Ж' && DecodeFirstGlyph("Ж").length == 2);
}

}  // namespace
}  // namespace eir
