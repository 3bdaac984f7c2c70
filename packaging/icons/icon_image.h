#pragma once
// The icon's picture: a square cut from the screen's dots, and its PNG file.

#include <cstdint>
#include <string>
#include <vector>

#include "console/picture/text_renderer.h"

namespace eir {

// Rows of RGB pixels, `size` x `size`.
struct RgbImage {
  int size = 0;
  std::vector<std::uint8_t> rgb;
};

// Nine cells of the board with their frame lines, cut so that they show
// square as on the 4:3 screen, averaged down to `size` x `size` pixels.
RgbImage BoardIcon(const DotImage& dots, int size);

// False when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace eir
