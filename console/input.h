#pragma once
// What a front end hears from the keyboard, as the console model takes it.

#include <string>

namespace eir {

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
