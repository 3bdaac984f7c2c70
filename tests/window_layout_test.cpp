/*
 * Checks the geometry between a window, the picture frame inside it and the dots of the text
 * screen. One test feeds window sizes to FrameIn; the others build a FrameScaler on a given frame
 * and need no real window. Cover's tiling is checked first, and the painting test then holds
 * Paint's result against Cover and against the pixels written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/picture/frame_layout.h"

namespace eir {
namespace {

// The frame keeps 4:3 and the spare pixels are halved, rounding down: 1920 x 1080 allows 1080 * 4
// / 3 = 1440 across, leaving 480, so x is 240. At 641 x 480 the one spare pixel goes to the right,
// and an empty window gives an empty frame.
TEST(WindowFrame, TheLargest43FrameFitsCentredWithBarsForTheRest) {
  const struct {
    int width;
    int height;
    PixelRect frame;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the default window: no bars
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},    // tall: bars above and below
      {800, 800, {0, 100, 800, 600}},     {641, 480, {0, 0, 640, 480}}, {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameIn(c.width, c.height), c.frame) << c.width << " x " << c.height;
  }
}

// The window pixels of every cell tile the frame exactly: no gaps, no
// overlaps, whatever the scale.
class WindowScaler : public ::testing::TestWithParam<PixelRect> {};

TEST_P(WindowScaler, CellsTileTheFrame) {
  const FrameScaler scaler(GetParam());
  const PixelRect frame = GetParam();
  // The left edge expected next. In the 333-wide frame a cell averages 8.325 pixels, so widths
  // must vary, and summing them shows a gap or overlap at once.
  int x = frame.x;
  for (int column = 0; column < 40; ++column) {
    const PixelRect cover = scaler.Cover({column * 18, 0, 18, 16});
    EXPECT_EQ(cover.x, x) << "column " << column + 1;
    EXPECT_GT(cover.width, 0);
    x += cover.width;
  }
  EXPECT_EQ(x, frame.x + frame.width);
  int y = frame.y;
  for (int row = 0; row < 25; ++row) {
    const PixelRect cover = scaler.Cover({0, row * 16, 18, 16});
    EXPECT_EQ(cover.y, y) << "row " << row + 1;
    y += cover.height;
  }
  EXPECT_EQ(y, frame.y + frame.height);
}

TEST_P(WindowScaler, PaintsExactlyTheCoverOfAnAreaWithTheDotsItShows) {
  const PixelRect frame = GetParam();
  const FrameScaler scaler(frame);
  // Each dot's colour tells its column and row apart from its neighbours'.
  DotImage image{};
  for (int y = 0; y < kScreenDotsHigh; ++y) {
    for (int x = 0; x < kScreenDotsWide; ++x) {
      image[static_cast<std::size_t>(y * kScreenDotsWide + x)] =
          static_cast<std::uint8_t>((x % 4) + 4 * (y % 4));
    }
  }
  PixelColours colours{};
  // No colour is 0, so a painted pixel differs from an untouched one.
  for (std::uint32_t i = 0; i < 16; ++i) {
    colours[i] = 0x100U + i;
  }
  // Rows are 3 pixels longer than the frame's right edge, so pitch and width differ and stray
  // writes there show up.
  const int pitch = frame.x + frame.width + 3;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * (frame.y + frame.height)), 0);
  const DotRect area{5 * 18, 7 * 16, 3 * 18, 2 * 16};
  const PixelRect painted = scaler.Paint(image, area, colours, pixels, pitch);
  EXPECT_EQ(painted, scaler.Cover(area));
  int previous_column = -1;
  for (int py = 0; py < frame.y + frame.height; ++py) {
    for (int px = 0; px < pitch; ++px) {
      const std::uint32_t value = pixels[static_cast<std::size_t>(py * pitch + px)];
      const bool inside = px >= painted.x && px < painted.x + painted.width && py >= painted.y &&
                          py < painted.y + painted.height;
      if (!inside) {
        ASSERT_EQ(value, 0U) << px << "," << py;
        continue;
      }
      // Nearest neighbour: the dot under the pixel's left and top edge.
      const int dot_x = (px - frame.x) * kScreenDotsWide / frame.width;
      const int dot_y = (py - frame.y) * kScreenDotsHigh / frame.height;
      ASSERT_GE(dot_x, area.x);
      ASSERT_LT(dot_x, area.x + area.width);
      ASSERT_EQ(value, 0x100U + static_cast<std::uint32_t>((dot_x % 4) + 4 * (dot_y % 4)))
          << px << "," << py;
      if (py == painted.y) {
        ASSERT_GE(dot_x, previous_column);
        previous_column = dot_x;
      }
    }
  }
}

// The last frame has fewer pixels than dots, so some dots are skipped, and its odd offsets
// exercise the origin.
INSTANTIATE_TEST_SUITE_P(Frames, WindowScaler,
                         ::testing::Values(PixelRect{0, 0, 960, 720}, PixelRect{240, 0, 1440, 1080},
                                           PixelRect{0, 32, 1280, 960}, PixelRect{0, 0, 720, 540},
                                           PixelRect{3, 1, 333, 250}));

}  // namespace
}  // namespace eir
