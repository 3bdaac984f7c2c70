/*
 * Fits a 4:3 frame into the window and maps its pixels to the dots of the screen image. The scaler
 * works out once, for its frame, which dot each column and row shows, and painting then looks the
 * dots up. Finding the pixels of a dot rectangle inverts that mapping, so the two must agree in
 * their rounding.
 */
#include "console/picture/frame_layout.h"

#include <algorithm>

namespace eir {
namespace {

// The first of `pixels` frame pixels that shows dot `dot` of `dots`, or
// `pixels` for dot == dots: pixel p shows dot p * dots / pixels.
int FirstPixelOf(int dot, int dots, int pixels) {
  // Rounds up, to invert the tables' rounding down: with 720 dots on 1000 pixels, dot 1 starts at
  // pixel (1000 + 719) / 720 = 2, as pixel 1 still shows dot 0.
  return static_cast<int>((static_cast<std::int64_t>(dot) * pixels + dots - 1) / dots);
}

}  // namespace

PixelRect FrameIn(int window_width, int window_height) {
  window_width = std::max(window_width, 0);
  window_height = std::max(window_height, 0);
  // As high as the window allows at 4:3, and no wider than it.
  const int height = std::min(window_height, window_width * 3 / 4);
  // A 1000 x 600 window gives height min(600, 750) = 600 and width 800, which leaves bars of 100
  // at the sides.
  const int width = std::min(window_width, height * 4 / 3);
  return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

FrameScaler::FrameScaler(PixelRect frame) : frame_(frame) {
  dot_column_.resize(static_cast<std::size_t>(std::max(frame.width, 0)));
  for (int x = 0; x < frame.width; ++x) {
    dot_column_[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<std::int64_t>(x) * kScreenDotsWide / frame.width);
  }
  dot_row_.resize(static_cast<std::size_t>(std::max(frame.height, 0)));
  for (int y = 0; y < frame.height; ++y) {
    dot_row_[static_cast<std::size_t>(y)] =
        static_cast<int>(static_cast<std::int64_t>(y) * kScreenDotsHigh / frame.height);
  }
}

// Both edges follow the same rule, so rectangles that touch in dots touch in pixels, without gap
// or overlap. In a frame narrower than 720 pixels some dots get no pixel.
PixelRect FrameScaler::Cover(const DotRect& dots) const {
  const int left = FirstPixelOf(dots.x, kScreenDotsWide, frame_.width);
  const int right = FirstPixelOf(dots.x + dots.width, kScreenDotsWide, frame_.width);
  const int top = FirstPixelOf(dots.y, kScreenDotsHigh, frame_.height);
  const int bottom = FirstPixelOf(dots.y + dots.height, kScreenDotsHigh, frame_.height);
  return {frame_.x + left, frame_.y + top, right - left, bottom - top};
}

PixelRect FrameScaler::Paint(const DotImage& image, const DotRect& area,
                             const PixelColours& colours, std::span<std::uint32_t> pixels,
                             int pitch_pixels) const {
  const PixelRect cover = Cover(area);
  for (int y = cover.y; y < cover.y + cover.height; ++y) {
    // The tables count from the frame's corner, the pixel buffer from the window's.
    const std::uint8_t* dots =
        &image[static_cast<std::size_t>(dot_row_[static_cast<std::size_t>(y - frame_.y)]) *
               kScreenDotsWide];
    std::uint32_t* row =
        &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch_pixels)];
    for (int x = cover.x; x < cover.x + cover.width; ++x) {
      row[x] = colours[dots[dot_column_[static_cast<std::size_t>(x - frame_.x)]]];
    }
  }
  return cover;
}

}  // namespace eir
