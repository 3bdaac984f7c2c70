#pragma once
// What the text-mode keyboard gives for the keys that a window and a
// browser report by name rather than as the game's key strings: the
// function keys, the editing keys, Ctrl with a letter, and typed
// characters. Shared by every front end that is handed such keys, so that
// each maps them alike. Pure.

#include <optional>
#include <string_view>
#include <vector>

#include "console/input.h"

namespace eir {

// The modifiers held with a key, as the text-mode keyboard tells them
// apart.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The scan code of F1..F10 and F12 (`number` 1..12), plain and with
// Shift, Ctrl or Alt (Alt first, then Ctrl, then Shift when several are
// held); nothing for F11, which every windowed front end leaves to the
// full screen, and for any other number.
std::optional<char> FunctionKeyScanCode(int number, KeyModifiers modifiers);

// The editing keys, on their own block or on the keypad without Num Lock.
enum class EditingKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete
};

// The scan code of an editing key pressed alone or with Shift.
char EditingScanCode(EditingKey key);

// Ctrl with a letter 'a'..'z' types the control codes 1..26.
InputEvent ControlLetter(char letter);

// Characters typed with the keyboard's layout, in UTF-8: appends each one
// that code page 866 has as its key; codes below 32 and 127 are control
// keys, not characters one types, and are left out too.
void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events);

}  // namespace eir
