// Draws the game's icons from its own screen: nine cells of the board of a
// game in progress, as the window shows them, at 48, 128 and 256 pixels
// square for the window game, and at 32, 192 and 512 for the web page's
// favicon and its installed app.
// Usage: eir_draw_icons FOLDER (writes FOLDER/32.png, 48.png, ... 512.png).

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/picture/embedded_font.h"
#include "console/picture/font.h"
#include "console/picture/text_renderer.h"
#include "core/pair_table.h"
#include "core/reply.h"
#include "packaging/icons/icon_image.h"
#include "play/game_play.h"
#include "play/game_state.h"
#include "screens/game_screen.h"

namespace eir {
namespace {

// The console needs somewhere to show its screen and a speaker; drawing
// the game screen asks neither for a key nor for a tone.
class Canvas final : public Io {
 public:
  void Present(const Screen& /*screen*/) override {}
  void WaitForInput(std::optional<Nanoseconds> /*deadline*/,
                    std::vector<InputEvent>& /*events*/) override {
    throw std::logic_error("the icon's screen waits for nothing");
  }
};

class Mute final : public Speaker {
 public:
  void Play(int /*frequency_hz*/, Nanoseconds /*start*/, Nanoseconds /*duration*/) override {}
  void StopAt(Nanoseconds /*time*/) override {}
  void Silence() override {}
};

// A game a few moves in: the human's moves and the computer's answers,
// placed the way the game places them.
Screen GameInProgress() {
  Canvas canvas;
  Mute mute;
  SystemClock clock;
  Console console(canvas, mute, clock);
  console.SetTextMode();
  DrawGameScreen(console);
  GameState state;
  ClearBoard(state.board);
  LoadPairTable(state.os);
  // With the table as loaded, these answers fall in the icon's nine cells.
  for (const BoardCell move : {BoardCell{4, 4}, BoardCell{3, 4}, BoardCell{5, 5}}) {
    state.cursor = move;
    state.current_player = Mark::kX;
    PlaceMark(console, state);
    state.cursor = ComputerReply(state.board, state.os, move).value_or(move);
    state.current_player = Mark::kO;
    PlaceMark(console, state);
  }
  return console.screen();
}

}  // namespace
}  // namespace eir

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const auto font = eir::Font::FromPsf1(eir::EmbeddedFontFile());
  if (!font) {
    std::fprintf(stderr, "%s: the built-in font is not a PSF1 font\n", argv[0]);
    return 1;
  }
  eir::TextRenderer renderer(*font);
  renderer.Draw(eir::GameInProgress(), eir::BlinkPhases{});
  for (const int size : {32, 48, 128, 192, 256, 512}) {
    const std::string path = std::string(argv[1]) + "/" + std::to_string(size) + ".png";
    if (!eir::WritePng(path, eir::BoardIcon(renderer.dots(), size))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
