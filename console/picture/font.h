#pragma once
// The text mode's character generator: 256 glyphs of 8 x 16 dots, shown in
// cells 9 dots wide.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace eir {

inline constexpr int kGlyphLines = 16;
inline constexpr int kGlyphDots = 8;
inline constexpr int kCellDots = 9;

class Font {
 public:
  // The glyphs of a PSF1 file with 256 glyphs of 16 lines; nothing when the
  // bytes are not such a file.
  static std::optional<Font> FromPsf1(std::span<const std::uint8_t> file);

  // Line 0..15 of a glyph: bit 7 is the leftmost dot.
  std::uint8_t GlyphLine(std::uint8_t code, int line) const {
    return glyphs_[code][static_cast<std::size_t>(line)];
  }

  // Line 0..15 of a cell as the text mode shows it, 9 dots: bit 8 is the
  // leftmost dot. The 9th dot repeats the 8th for the box-drawing codes
  // 192..223, so that their lines join the next cell's; for every other
  // code it is background.
  std::uint16_t CellLine(std::uint8_t code, int line) const;

 private:
  using Glyph = std::array<std::uint8_t, kGlyphLines>;
  std::array<Glyph, 256> glyphs_{};
};

}  // namespace eir
