#pragma once
// Where the 720 x 400 dots go in a window of any size: the largest 4:3
// frame that fits, centred, as the text mode filled a monitor, with black
// bars for the rest; each window pixel shows the dot it falls on, so that
// glyph edges stay sharp. Pure.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/picture/text_renderer.h"

namespace eir {

// Window pixels: columns [x, x + width), rows [y, y + height).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

PixelRect FrameIn(int window_width, int window_height);

// Window pixel colours of the 16 colour numbers, in the window's format.
using PixelColours = std::array<std::uint32_t, 16>;

class FrameScaler {
 public:
  explicit FrameScaler(PixelRect frame);

  const PixelRect& frame() const { return frame_; }

  // The window pixels that show the dots of `dots`.
  PixelRect Cover(const DotRect& dots) const;

  // Paints the window pixels that show `area` of the image into `pixels`,
  // a window of 32-bit pixels whose rows are `pitch_pixels` apart.
  // Returns those pixels.
  PixelRect Paint(const DotImage& image, const DotRect& area, const PixelColours& colours,
                  std::span<std::uint32_t> pixels, int pitch_pixels) const;

 private:
  PixelRect frame_;
  std::vector<int> dot_column_;  // the dot each frame column shows
  std::vector<int> dot_row_;     // the dot row each frame row shows
};

}  // namespace eir
