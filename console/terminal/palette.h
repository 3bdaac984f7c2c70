#pragma once
// The text screen's 16 colours, independent of the user's terminal theme.

#include <array>
#include <cstdint>

namespace eir {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// The standard RGB values of the text mode's colours 0..15.
inline constexpr std::array<Rgb, 16> kTextModeColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The nearest entry of the xterm 256-colour palette's 6 x 6 x 6 cube and
// grey ramp (indexes 16..255, which themes do not change).
int Nearest256(Rgb colour);

// The ANSI colour (0..15) that shows text-mode colour 0..15: their orders
// differ (text mode 1 is blue, ANSI 1 is red).
int AnsiColourOf(int text_mode_colour);

}  // namespace eir
