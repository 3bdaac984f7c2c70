#pragma once
// What the sequences that terminals send for their keys stand for, as
// tables: the cursor keys, the keys of ESC [ n ~, the keypad, the Linux
// console's function keys and the key strings of a terminal description.
// Pure: a sequence comes here whole, once the framer has found its end.

#include <optional>
#include <string>
#include <string_view>

#include "console/input.h"

namespace eir {

// One key as a terminal description names it: the bytes it sends and
// which key.
struct KeyString {
  std::string bytes;
  std::string_view capability;  // kcuu1, kf1, ...
};

// A whole sequence: its introducer, the bytes between that and its final
// character, and whether an Esc came first (the key held with Alt).
struct KeySequence {
  enum class Introducer {
    kCsi,            // ESC [
    kSs3,            // ESC O
    kLinuxFunction,  // ESC [ [, the Linux console's F1..F5
  };
  Introducer introducer = Introducer::kCsi;
  std::string_view parameters;
  char final = 0;
  bool alt = false;
};

// The key the sequence stands for; none where no table has it.
std::optional<InputEvent> KeyOfSequence(const KeySequence& sequence);

// The key a description's key string stands for, held with Alt or not.
InputEvent KeyOfCapability(std::string_view capability, bool alt);

}  // namespace eir
