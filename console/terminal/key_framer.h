#pragma once
// Where the keys lie in the bytes a terminal sends: how many of the first
// bytes make one key, or make none, or whether more must come first. The
// one step of the key parser's machine, taken again at every byte. Pure.
//
// What a terminal sends for a key is one byte (a character or a control
// code), a UTF-8 character, or an Esc and what follows at once: a
// sequence (ESC [ and ESC O, with its parameters up to its final
// character), Alt with a key (ESC and that key), or, for a key held with
// Alt, a sequence after another Esc. A description's own key strings come
// before all of these.

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/input.h"
#include "console/terminal/key_sequences.h"

namespace eir {

struct DecodedKey {
  enum class Action {
    kInput,    // `event` goes to the console
    kSuspend,  // Ctrl+Z
  };
  Action action = Action::kInput;
  InputEvent event;
  bool operator==(const DecodedKey&) const = default;
};

struct Framed {
  enum class Kind {
    kIncomplete,  // the bytes begin a key that is not whole yet
    kKey,         // the first `length` bytes are `key`
    kDropped,     // the first `length` bytes are no key
  };
  Kind kind = Kind::kIncomplete;
  std::size_t length = 0;
  DecodedKey key;
};

// Frames the start of `bytes`, which is not empty. `paused`: nothing has
// followed them for a while, so that they are taken as they stand and
// none is incomplete (a lone Esc is the Esc key then, and a sequence cut
// short is none). A byte that cuts a key short (an Esc, a control code)
// is never part of what is dropped: it begins what follows.
Framed FrameKey(std::string_view bytes, const std::vector<KeyString>& key_strings, bool paused);

}  // namespace eir
