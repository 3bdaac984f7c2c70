// The hand-written golden screens as the text mode shows them, dot by dot,
// through the native renderer: what the browser test compares the page's
// canvas with. Writes NAME.dots (720 x 400 colour numbers, a row after
// another) into the folder it is given, for each screen the test checks;
// blinking characters in their shown phase, and in NAME.hidden.dots in
// their hidden one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/picture/text_renderer.h"
#include "text/cp866.h"
#include "window_golden.h"

namespace {

void Write(const std::string& path, const eir::Screen& screen, eir::BlinkPhases phases) {
  eir::TextRenderer renderer(eir::testing::EmbeddedFont());
  renderer.Draw(screen, phases);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(renderer.dots().data()),
             static_cast<std::streamsize>(renderer.dots().size()));
}

void WriteBothPhases(const std::string& folder, const std::string& name,
                     const eir::Screen& screen) {
  Write(folder + "/" + name + ".dots", screen, {true, false});
  Write(folder + "/" + name + ".hidden.dots", screen, {false, false});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: eir_golden_dots FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  for (const char* name : {"title_screen", "info_screen", "game_screen"}) {
    WriteBothPhases(folder, name, eir::testing::GoldenScreen(name));
  }
  // The result box over the game screen, with each message a game can end
  // with in place of the picture's (white on black, columns 4 to 15).
  using eir::operator""_cp866;
  static constexpr auto kXMated = " МАТ Х-ку ! "_cp866;
  static constexpr auto kOMated = " МАТ О-ку ! "_cp866;
  static constexpr auto kXWins = " ПОБЕДА X ! "_cp866;
  static constexpr auto kOWins = " ПОБЕДА O ! "_cp866;
  static constexpr auto kDraw = "   НИЧЬЯ .  "_cp866;
  const std::pair<const char*, std::string_view> messages[] = {{"x_mated", kXMated},
                                                               {"o_mated", kOMated},
                                                               {"x_wins", kXWins},
                                                               {"o_wins", kOWins},
                                                               {"draw", kDraw}};
  for (const auto& [name, message] : messages) {
    eir::Screen screen = eir::testing::GoldenScreen("game_screen");
    eir::testing::PutGolden(screen, "result_box", 9);
    for (std::size_t i = 0; i < message.size(); ++i) {
      screen.at(12, 4 + static_cast<int>(i)) =
          eir::Cell{static_cast<std::uint8_t>(message[i]), eir::Attribute::Of(15, 0)};
    }
    WriteBothPhases(folder, std::string("result_") + name, screen);
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}
