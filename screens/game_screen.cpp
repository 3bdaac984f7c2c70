#include "screens/game_screen.h"

#include "console/cp866.h"
#include "screens/background.h"
#include "screens/banner.h"

namespace eir {
namespace {

constexpr Text<7> kXScoreLabel = " X:    "_cp866;
constexpr Text<7> kOScoreLabel = " O:    "_cp866;
constexpr Text<11> kLegendEnter = "     Enter "_cp866;
constexpr Text<11> kLegendBlank = "           "_cp866;
constexpr Text<11> kLegendEsc = "     Esc   "_cp866;

void One(Console& console, std::uint8_t code) {
  console.Write(Repeat(code, 1));
}

// A shaded box: ░ border, ▓ inside, from `top` to `bottom` at `column`.
void DrawShadedBox(Console& console, int top, int bottom, int column, int width) {
  const auto inside = static_cast<std::size_t>(width - 2);
  console.Locate(top, column);
  console.WriteLine(Repeat(176, static_cast<std::size_t>(width)));
  for (int row = top + 1; row < bottom; ++row) {
    console.Locate(row, column);
    One(console, 176);
    console.Write(Repeat(178, inside));
    console.WriteLine(Repeat(176, 1));
  }
  console.Locate(bottom, column);
  console.WriteLine(Repeat(176, static_cast<std::size_t>(width)));
}

// One line of the board frame: the left edge, eight pairs of a fill and a
// joint, then the right edge over the eighth joint.
void DrawFrameLine(Console& console, int row, std::uint8_t left, std::uint8_t fill,
                   std::uint8_t joint, std::uint8_t right) {
  console.Locate(row, 17);
  One(console, left);
  for (int i = 0; i < 8; ++i) {
    One(console, fill);
    One(console, joint);
  }
  console.Locate(row, 33);
  console.WriteLine(Repeat(right, 1));
}

void DrawBoardFrame(Console& console) {
  console.SetColor(11, 1);
  DrawFrameLine(console, 4, 201, 205, 209, 187);  // ╔═╤ … ╗
  for (int row = 5; row <= 19; row += 2) {
    DrawFrameLine(console, row, 186, 32, 179, 186);       // ║ │ … ║
    DrawFrameLine(console, row + 1, 199, 196, 197, 182);  // ╟─┼ … ╢
  }
  // Replaces the separator that the last pass drew on row 20.
  DrawFrameLine(console, 20, 200, 205, 207, 188);  // ╚═╧ … ╝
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
  console.PokeChar(19, 5, 24);   // ↑
  console.PokeChar(20, 4, 27);   // ←
  console.PokeChar(20, 5, 254);  // ■
  console.PokeChar(20, 6, 26);   // →
  console.PokeChar(21, 5, 25);   // ↓
}

void DrawResultBox(Console& console, std::string_view message) {
  console.SetColor(4, 2);
  console.Locate(10, 2);
  console.WriteLine(Repeat(219, 16));
  for (int row = 11; row <= 13; ++row) {
    console.Locate(row, 2);
    console.SetColor(4, 2);
    One(console, 219);
    console.Write(Repeat(32, 14));
    console.WriteLine(Repeat(219, 1));
    console.Locate(row, 3);
    console.SetColor(0, 0);
    console.WriteLine(Repeat(32, 14));
  }
  console.SetColor(4, 2);
  console.Locate(14, 2);
  console.WriteLine(Repeat(219, 16));
  console.SetColor(15, 0);
  console.Locate(12, 4);
  console.WriteLine(message);
}

}  // namespace

void DrawGameScreen(Console& console) {
  FillBackground(console);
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
  console.Locate(5, 8);
  console.WriteNumber(x_score);
  console.Locate(7, 8);
  console.WriteNumber(o_score);
  if (message.empty()) {
    return;
  }
  // Requested before the box is drawn: the box appears while it sounds.
  console.Tone(150, 2);
  DrawResultBox(console, message);
}

}  // namespace eir
