#pragma once
// What the game asks of SDL for the whole process, shared by its two users,
// the window's video and the speaker's audio, whichever starts first.

#include <SDL.h>

namespace eir {

// Set before SDL starts any part of itself: the game's own handlers deal
// with signals. Given SDL's SDL_SetHint, whichever way the caller reaches
// SDL (linked, or loaded at the first key or sound).
inline void SetSdlProcessHints(decltype(&SDL_SetHint) set_hint) {
  set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace eir
