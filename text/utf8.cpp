/*
 * Turns code points into UTF-8 bytes and back, the decoding loop leaning on DecodeFirstGlyph for
 * each step.
 */
#include "text/utf8.h"

#include <cstdint>

namespace eir {

void AppendUtf8(std::string& out, char32_t glyph) {
  const auto value = static_cast<std::uint32_t>(glyph);
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0U | (value >> 6U));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  } else if (value < 0x10000) {
    // U+20AC gives E2 82 AC: the top 4 bits go in the lead, then two groups of 6.
    out += static_cast<char>(0xE0U | (value >> 12U));
    out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (value >> 18U));
    out += static_cast<char>(0x80U | ((value >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((value >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (value & 0x3FU));
  }
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string glyphs;
  while (!utf8.empty()) {
    const FirstGlyph first = DecodeFirstGlyph(utf8);
    glyphs += first.glyph.value_or(U'\uFFFD');
    // The length is at least 1 even for malformed bytes, so the loop ends. E2 82 41 drops two
    // bytes for one U+FFFD, then reads 41 as 'A'.
    utf8.remove_prefix(first.length);
  }
  return glyphs;
}

}  // namespace eir
