#pragma once
// Golden screens for the window's tests: the hand-written text goldens
// read into a screen, and what the text mode shows for each cell of it,
// dot by dot, from the font's glyphs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/picture/embedded_font.h"
#include "console/picture/font.h"
#include "console/screen.h"
#include "support/screen_test_support.h"
#include "text/cp866.h"

namespace eir::testing {

inline Attribute AttributeOfLetter(char letter) {
  for (const auto& [value, legend_letter] : GoldenLegend()) {
    if (legend_letter == letter) {
      return Attribute{value};
    }
  }
  ADD_FAILURE() << "no colour for the golden letter '" << letter << "'";
  return {};
}

// Rows of a golden pair (`name`.chars and `name`.colours) written into
// `screen` from `first_row` on.
inline void PutGolden(Screen& screen, const std::string& name, int first_row = 1) {
  const std::vector<std::string> chars = GoldenLines(name + ".chars");
  const std::vector<std::string> colours = GoldenLines(name + ".colours");
  EXPECT_EQ(chars.size(), colours.size()) << name;
  for (std::size_t i = 0; i < chars.size() && i < colours.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    const std::u32string glyphs = DecodeUtf8(chars[i]);
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto at = static_cast<std::size_t>(column - 1);
      const char32_t glyph = at < glyphs.size() ? glyphs[at] : U' ';
      const auto code = Cp866CodeOf(glyph);
      EXPECT_TRUE(code.has_value()) << name << " row " << row << " column " << column;
      screen.at(row, column) = Cell{code.value_or(32), AttributeOfLetter(colours[i][at])};
    }
  }
}

inline Screen GoldenScreen(const std::string& name) {
  Screen screen;
  PutGolden(screen, name);
  return screen;
}

inline const Font& EmbeddedFont() {
  static const Font font = Font::FromPsf1(EmbeddedFontFile()).value();
  return font;
}

// Whether the text mode lights dot `x` (0..8) of line `line` of a cell
// showing `code`: the glyph's 8 dots, and a 9th that repeats the 8th only
// for the box-drawing codes 192 to 223.
inline bool CellDotLit(std::uint8_t code, int line, int x) {
  const std::uint8_t dots = EmbeddedFont().GlyphLine(code, line);
  if (x < 8) {
    return (dots & (0x80U >> static_cast<unsigned>(x))) != 0;
  }
  return code >= 192 && code <= 223 && (dots & 1U) != 0;
}

// The colour number of dot (x 0..17, y 0..15) of a cell in the 40-column
// mode, where every font dot is two dots wide; blinking characters in
// their hidden phase show only the background.
inline int ExpectedCellDot(const Cell& cell, int x, int y, bool blink_shown = true) {
  const bool glyph_shown = blink_shown || !cell.attribute.blinking();
  const bool lit = glyph_shown && CellDotLit(cell.code, y, x / 2);
  return lit ? cell.attribute.foreground() : cell.attribute.background();
}

}  // namespace eir::testing
