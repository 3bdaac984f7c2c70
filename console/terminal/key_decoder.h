#pragma once
// Terminal keys, as the terminal library reports them, turned into the key
// strings of the text-mode keyboard. Pure: no I/O.

#include <cstdint>
#include <optional>

#include "console/input.h"

namespace eir {

struct DecodedKey {
  enum class Action {
    kIgnore,   // not a key the game can see
    kInput,    // `event` goes to the console
    kSuspend,  // Ctrl+Z
    kResize,   // the terminal changed size
  };
  Action action = Action::kIgnore;
  InputEvent event;
};

// `function_key` tells a key code of the terminal library (arrows,
// function keys) from a character.
DecodedKey DecodeKey(bool function_key, std::uint32_t code);

}  // namespace eir
