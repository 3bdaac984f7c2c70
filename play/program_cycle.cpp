/*
 * Alternates title menu and game on one GameState, so scores carry over; the loop has no exit
 * itself.
 */
#include "play/program_cycle.h"

#include "core/pair_table.h"
#include "play/game_play.h"
#include "play/game_state.h"
#include "screens/title_menu.h"

namespace eir {

void ProgramCycle(Console& console) {
  GameState state;
  LoadPairTable(state.os);
  for (;;) {
    console.Locate(1, 1, 0, 0, 31);
    TitleMenu(console);
    GamePlay(console, state);
  }
}

}  // namespace eir
