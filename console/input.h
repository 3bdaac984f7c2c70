#pragma once
// What a front end hears from the keyboard, as the console model takes it.

#include <cstddef>
#include <string>

namespace eir {

// Keys the type-ahead queue holds, as the text-mode keyboard's buffer did:
// a key that comes while it is full is dropped. What holds keys for the
// console on their way (a front end's batch, the keys waiting for a hidden
// picture) keeps no more than the queue would.
inline constexpr std::size_t kTypeAheadKeys = 15;
constexpr bool TypeAheadHasRoom(std::size_t keys_held) {
  return keys_held < kTypeAheadKeys;
}

struct InputEvent {
  enum class Kind {
    kKey,        // a key that types something: `key` is its key string
    kPressOnly,  // Shift, Ctrl or Alt alone: a press that queues nothing
    kBreak,      // Ctrl+Break: a press that queues nothing and stops the program
  };
  Kind kind = Kind::kKey;
  std::string key;
  bool operator==(const InputEvent&) const = default;
};

}  // namespace eir
