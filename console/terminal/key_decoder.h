#pragma once
// Terminal keys, as the terminal library reports them, turned into the key
// strings of the text-mode keyboard. Pure: no I/O.

#include <cstdint>
#include <vector>

#include "console/input.h"

namespace eir {

// One key as the terminal library reports it.
struct TerminalKey {
  bool function_key = false;  // a key code of the library (arrows, function keys)
  std::uint32_t code = 0;     // that code, or the character typed
};

struct DecodedKey {
  enum class Action {
    kIgnore,   // not a key the game can see
    kInput,    // `event` goes to the console
    kSuspend,  // Ctrl+Z
  };
  Action action = Action::kIgnore;
  InputEvent event;
  bool operator==(const DecodedKey&) const = default;
};

// One key on its own.
DecodedKey DecodeKey(TerminalKey key);

// The keys of one burst: everything that the terminal had sent when the
// library had waited its escape delay. A terminal sends Alt with a key as
// Esc followed by that key, and keys it has no name for as control
// sequences that begin with Esc, so an Esc followed by more in the same
// burst is not the Esc key: Alt+letter and Alt+digit are extended keys
// with their scan codes, the rest of such pairs and sequences are
// ignored. Keys that decode to nothing are left out.
std::vector<DecodedKey> DecodeBurst(const std::vector<TerminalKey>& burst);

// True when the burst ends within what an Esc begins: the keys that follow
// decide what it is, so a burst is never cut there.
bool EndsInsideEscape(const std::vector<TerminalKey>& burst);

}  // namespace eir
