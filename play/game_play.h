#pragma once

#include "console/console.h"
#include "play/game_state.h"

namespace eir {

enum class HumanMove { kMoved, kAbandoned };

// One game, from the cleared board to the key press after its result, or
// to Esc.
void GamePlay(Console& console, GameState& state);

// Moves the cursor cell with the cursor keys until Enter on an empty cell
// (the move is the cursor cell) or Esc.
HumanMove ReadHumanMove(Console& console, GameState& state);

// Shows the current player's mark at the cursor cell and stores it.
void PlaceMark(Console& console, GameState& state);

}  // namespace eir
