#include "console/picture/font.h"

namespace eir {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;  // 512 glyphs instead of 256
constexpr std::size_t kPsf1HeaderBytes = 4;

}  // namespace

std::optional<Font> Font::FromPsf1(std::span<const std::uint8_t> file) {
  if (file.size() < kPsf1HeaderBytes || file[0] != kPsf1Magic0 || file[1] != kPsf1Magic1) {
    return std::nullopt;
  }
  const std::uint8_t mode = file[2];
  const std::uint8_t bytes_per_glyph = file[3];
  // A 512-glyph font would still start with the 256 we need, but it is not
  // the code page's font; nor is one of another height.
  if ((mode & kPsf1Mode512) != 0 || bytes_per_glyph != kGlyphLines ||
      file.size() < kPsf1HeaderBytes + 256 * kGlyphLines) {
    return std::nullopt;
  }
  Font font;
  for (std::size_t code = 0; code < 256; ++code) {
    for (std::size_t line = 0; line < kGlyphLines; ++line) {
      font.glyphs_[code][line] = file[kPsf1HeaderBytes + code * kGlyphLines + line];
    }
  }
  return font;
}

std::uint16_t Font::CellLine(std::uint8_t code, int line) const {
  const std::uint8_t dots = GlyphLine(code, line);
  const bool box_drawing = code >= 192 && code <= 223;
  const unsigned ninth = box_drawing ? (dots & 1U) : 0U;
  return static_cast<std::uint16_t>((static_cast<unsigned>(dots) << 1U) | ninth);
}

}  // namespace eir
