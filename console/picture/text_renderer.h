#pragma once
// Draws the text screen as the display adapter did: 40 x 25 cells of 9 x 16
// dots, each dot twice as wide in the 40-column mode, so 720 x 400 dots of
// the 16 colours. Pure: the window scales the dots to the screen.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/display/blink.h"
#include "console/display/cursor_shape.h"
#include "console/picture/font.h"
#include "console/screen.h"

namespace eir {

inline constexpr int kDotsPerCellColumn = 2 * kCellDots;                     // 18: double width
inline constexpr int kDotsPerCellRow = kGlyphLines;                          // 16
inline constexpr int kScreenDotsWide = kScreenColumns * kDotsPerCellColumn;  // 720
inline constexpr int kScreenDotsHigh = kScreenRows * kDotsPerCellRow;        // 400

// The whole screen as colour numbers 0..15, a row of dots after another.
using DotImage = std::array<std::uint8_t, static_cast<std::size_t>(kScreenDotsWide) *
                                              static_cast<std::size_t>(kScreenDotsHigh)>;

// A rectangle of dots: columns [x, x + width), rows [y, y + height).
struct DotRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DotRect&) const = default;
};

class TextRenderer {
 public:
  explicit TextRenderer(const Font& font);

  // Draws what differs between the screen in the phases as last drawn and
  // `screen` in `phases`: the changed cells, the blinking ones when their
  // phase turned, and the cursor's old and new cells. Gives the rectangles
  // drawn, one per run of cells in a row; nothing when nothing changed.
  std::vector<DotRect> Draw(const Screen& screen, BlinkPhases phases);

  const DotImage& dots() const { return dots_; }

 private:
  struct CursorPlace {
    int row = 0;
    int column = 0;
    CursorLines lines;
    bool operator==(const CursorPlace&) const = default;
  };
  static std::optional<CursorPlace> ShownCursor(const Screen& screen, BlinkPhases phases);
  void DrawCell(int row, int column, const Cell& cell, bool text_shown,
                const std::optional<CursorLines>& cursor);

  const Font& font_;
  DotImage dots_{};
  bool drawn_ = false;
  Screen shown_;
  BlinkPhases shown_phases_;
  std::optional<CursorPlace> shown_cursor_;
};

}  // namespace eir
