#pragma once
// The scan codes that a keyboard's keys give with Shift, Ctrl and Alt, as
// the text-mode keyboard's translation gave them: the tables every front
// end maps its own key codes through, so that each gives the same keys.

#include <optional>
#include <string_view>

#include "console/keys.h"

namespace eir {

// Shift, Ctrl and Alt as they are held with another key.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const Modifiers&) const = default;
};

// The grey cursor and editing keys of the enhanced keyboard.
enum class GreyKey { kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete };

namespace scan {
// The scan code that Alt gives with a letter or digit key: the code of the
// key's place on the keyboard (Alt+Q 16 ... Alt+M 50, Alt+1 120 ... Alt+0
// 129), whatever the case of the letter; nothing for any other character.
constexpr std::optional<char> AltScanCode(char key) {
  struct Row {
    std::string_view keys;
    int first_code;
  };
  constexpr Row kRows[] = {
      {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120}};
  const char lower = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
  for (const Row& row : kRows) {
    const std::size_t at = row.keys.find(lower);
    if (at != std::string_view::npos) {
      return static_cast<char>(row.first_code + static_cast<int>(at));
    }
  }
  return std::nullopt;
}

// The scan code a grey key gives with `modifiers`: Shift gives the plain
// key's code, Ctrl and Alt codes of their own (which the game ignores);
// Alt comes before Ctrl, as the keyboard's translation took them.
constexpr char GreyKeyScanCode(GreyKey key, Modifiers modifiers) {
  struct Codes {
    int plain, ctrl, alt;
  };
  constexpr Codes kCodes[] = {
      {72, 141, 152},  // Up
      {80, 145, 160},  // Down
      {75, 115, 155},  // Left
      {77, 116, 157},  // Right
      {71, 119, 151},  // Home
      {79, 117, 159},  // End
      {73, 132, 153},  // Page Up
      {81, 118, 161},  // Page Down
      {82, 146, 162},  // Insert
      {83, 147, 163},  // Delete
  };
  const Codes& codes = kCodes[static_cast<int>(key)];
  return static_cast<char>(modifiers.alt ? codes.alt : modifiers.ctrl ? codes.ctrl : codes.plain);
}

// The scan code of function key F`number` (1..12) with `modifiers`: plain,
// Shift, Ctrl and Alt each have a code of their own, Alt first, then Ctrl.
constexpr char FunctionKeyScanCode(int number, Modifiers modifiers) {
  const int column = modifiers.alt ? 3 : modifiers.ctrl ? 2 : modifiers.shift ? 1 : 0;
  if (number <= 10) {
    constexpr int kFirsts[] = {59, 84, 94, 104};  // F1 of each; F2..F10 follow
    return static_cast<char>(kFirsts[column] + number - 1);
  }
  constexpr int kF11[] = {133, 135, 137, 139};  // F12 is one more in each
  return static_cast<char>(kF11[column] + number - 11);
}
}  // namespace scan

}  // namespace eir
