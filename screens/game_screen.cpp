/*
 * Paints the game screen in layers, later ones over earlier ones: background, banner bar, shaded
 * boxes, score labels, board frame and key legend. The box and frame helpers draw in whatever
 * colour is current, so the order of the colour changes matters as much as the order of drawing.
 * ShowScoresAndResult then writes on top of the finished screen, at the start of a game and again
 * at its end.
 */
#include "screens/game_screen.h"

#include "screens/background.h"
#include "screens/banner.h"
#include "text/cp866.h"
#include "text/glyphs.h"

namespace eir {
namespace {

constexpr Text<7> kXScoreLabel = " X:    "_cp866;
constexpr Text<7> kOScoreLabel = " O:    "_cp866;
constexpr Text<11> kLegendEnter = "     Enter "_cp866;
constexpr Text<11> kLegendBlank = "           "_cp866;
constexpr Text<11> kLegendEsc = "     Esc   "_cp866;

// A shaded box: ░ border, ▓ inside, from `top` to `bottom` at `column`.
void DrawShadedBox(Console& console, int top, int bottom, int column, int width) {
  // The width includes both borders and must be at least 2, since a negative difference would
  // become a huge count; 21 leaves 19 inside.
  const auto inside = static_cast<std::size_t>(width - 2);
  console.Locate(top, column);
  console.WriteLine(Repeat(glyph::kLightShade, static_cast<std::size_t>(width)));
  for (int row = top + 1; row < bottom; ++row) {
    console.Locate(row, column);
    console.Write(Repeat(glyph::kLightShade, 1));
    console.Write(Repeat(glyph::kDarkShade, inside));
    console.WriteLine(Repeat(glyph::kLightShade, 1));
  }
  console.Locate(bottom, column);
  console.WriteLine(Repeat(glyph::kLightShade, static_cast<std::size_t>(width)));
}

// One line of the board frame: the left edge, eight pairs of a fill and a
// joint, then the right edge over the eighth joint.
void DrawFrameLine(Console& console, int row, std::uint8_t left, std::uint8_t fill,
                   std::uint8_t joint, std::uint8_t right) {
  console.Locate(row, 17);
  console.Write(Repeat(left, 1));
  // The fills fall on columns 18, 20, ... 32, where the marks of board columns 1 to 8 are shown;
  // the eighth joint lands on column 33.
  for (int i = 0; i < 8; ++i) {
    console.Write(Repeat(fill, 1));
    console.Write(Repeat(joint, 1));
  }
  console.Locate(row, 33);
  console.WriteLine(Repeat(right, 1));
}

void DrawBoardFrame(Console& console) {
  console.SetColor(11, 1);
  using namespace glyph;
  // ╔═╤ … ╗
  DrawFrameLine(console, 4, kDoubleTopLeft, kDoubleHorizontal, kDoubleHorizontalSingleDown,
                kDoubleTopRight);
  // Board row r is shown on screen row 2r + 3, so rows 5 to 19 are the eight cell rows, each
  // followed by its separator.
  for (int row = 5; row <= 19; row += 2) {
    // ║ │ … ║
    DrawFrameLine(console, row, kDoubleVertical, kBlank, kLightVertical, kDoubleVertical);
    // ╟─┼ … ╢
    DrawFrameLine(console, row + 1, kDoubleVerticalSingleRight, kLightHorizontal, kLightCross,
                  kDoubleVerticalSingleLeft);
  }
  // ╚═╧ … ╝, over the separator that the last pass drew on row 20.
  DrawFrameLine(console, 20, kDoubleBottomLeft, kDoubleHorizontal, kDoubleHorizontalSingleUp,
                kDoubleBottomRight);
}

void DrawKeyLegend(Console& console) {
  console.SetColor(9, 1);
  console.Locate(19, 3);
  console.WriteLine(kLegendEnter);
  console.Locate(20, 3);
  console.WriteLine(kLegendBlank);
  console.Locate(21, 3);
  console.WriteLine(kLegendEsc);
  // Stored after the legend lines, which would blank them; they keep the
  // legend's colour.
  console.PokeChar(19, 5, glyph::kArrowUp);
  console.PokeChar(20, 4, glyph::kArrowLeft);
  console.PokeChar(20, 5, glyph::kSquare);
  console.PokeChar(20, 6, glyph::kArrowRight);
  console.PokeChar(21, 5, glyph::kArrowDown);
}

void DrawResultBox(Console& console, std::string_view message) {
  console.SetColor(4, 2);
  console.Locate(10, 2);
  // Columns 2 to 17 of rows 10 to 14: this covers most of the turn box and reaches the left edge
  // of the board frame.
  console.WriteLine(Repeat(glyph::kFullBlock, 16));
  for (int row = 11; row <= 13; ++row) {
    console.Locate(row, 2);
    console.SetColor(4, 2);
    console.Write(Repeat(glyph::kFullBlock, 1));
    console.Write(Repeat(glyph::kBlank, 14));
    console.WriteLine(Repeat(glyph::kFullBlock, 1));
    // The same 14 blanks again, now in 0 on 0, so that the inside does not keep the background
    // colour of the border.
    console.Locate(row, 3);
    console.SetColor(0, 0);
    console.WriteLine(Repeat(glyph::kBlank, 14));
  }
  console.SetColor(4, 2);
  console.Locate(14, 2);
  console.WriteLine(Repeat(glyph::kFullBlock, 16));
  console.SetColor(15, 0);
  // A 12-character message fills columns 4 to 15, which leaves one blank column on either side
  // inside the box.
  console.Locate(12, 4);
  console.WriteLine(message);
}

}  // namespace

void DrawGameScreen(Console& console) {
  FillBackground(console);
  // Takes the colour that FillBackground has just set; a colour change between the two calls would
  // show in the bar.
  DrawBannerBar(console);

  console.SetColor(10, 2);
  DrawShadedBox(console, 2, 22, 15, 21);  // board panel
  DrawShadedBox(console, 3, 9, 3, 11);    // score panel
  DrawShadedBox(console, 11, 15, 3, 11);  // turn box

  console.SetColor(14, 2);
  console.Locate(5, 5);
  console.WriteLine(kXScoreLabel);
  console.Locate(7, 5);
  console.WriteLine(kOScoreLabel);

  DrawBoardFrame(console);
  DrawKeyLegend(console);
}

void ShowScoresAndResult(Console& console, std::string_view message, std::int16_t x_score,
                         std::int16_t o_score) {
  console.SetColor(15, 2);
  // Column 8 is the first blank after the colon of the label drawn from column 5.
  console.Locate(5, 8);
  console.WriteNumber(x_score);
  console.Locate(7, 8);
  console.WriteNumber(o_score);
  // GamePlay passes an empty message when a game starts: the scores appear without tone or box.
  if (message.empty()) {
    return;
  }
  // Requested before the box is drawn: the box appears while it sounds.
  console.Tone(150, 2);
  DrawResultBox(console, message);
}

}  // namespace eir
