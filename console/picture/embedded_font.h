#pragma once
// The font file built into the window game and the page, so that neither
// needs files at run time. Generated at build time from
// console/picture/font/866_8x16.psf.

#include <cstdint>
#include <span>

#include "console/picture/font.h"

namespace eir {

// The bytes of 866_8x16.psf: PSF1, 256 glyphs of 8 x 16 dots in code page
// 866 order.
std::span<const std::uint8_t> EmbeddedFontFile();

// Those glyphs, for a front end that draws with them. Ends the program
// (ProgramEnd::CannotStart) when the bytes are damaged.
Font BuiltInFont();

}  // namespace eir
