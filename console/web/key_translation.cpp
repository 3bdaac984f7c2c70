#include "console/web/key_translation.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "console/keyboard/keyboard.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"
#include "text/utf8.h"

namespace eir {
namespace {

bool PressOnly(std::string_view code) {
  constexpr std::array<std::string_view, 9> kModifiers = {
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
      "AltRight",  "CapsLock",   "NumLock",     "ScrollLock"};
  for (const std::string_view modifier : kModifiers) {
    if (code == modifier) {
      return true;
    }
  }
  return false;
}

struct GreyPlace {
  std::string_view code;
  GreyKey key;
  bool keypad;  // a grey key only without Num Lock; types a digit with it
};
constexpr std::array<GreyPlace, 20> kGreyPlaces = {{
    {"ArrowUp", GreyKey::kUp, false},     {"ArrowDown", GreyKey::kDown, false},
    {"ArrowLeft", GreyKey::kLeft, false}, {"ArrowRight", GreyKey::kRight, false},
    {"Home", GreyKey::kHome, false},      {"End", GreyKey::kEnd, false},
    {"PageUp", GreyKey::kPageUp, false},  {"PageDown", GreyKey::kPageDown, false},
    {"Insert", GreyKey::kInsert, false},  {"Delete", GreyKey::kDelete, false},
    {"Numpad8", GreyKey::kUp, true},      {"Numpad2", GreyKey::kDown, true},
    {"Numpad4", GreyKey::kLeft, true},    {"Numpad6", GreyKey::kRight, true},
    {"Numpad7", GreyKey::kHome, true},    {"Numpad1", GreyKey::kEnd, true},
    {"Numpad9", GreyKey::kPageUp, true},  {"Numpad3", GreyKey::kPageDown, true},
    {"Numpad0", GreyKey::kInsert, true},  {"NumpadDecimal", GreyKey::kDelete, true},
}};

std::optional<GreyKey> GreyKeyAt(std::string_view code, bool num_lock) {
  for (const GreyPlace& place : kGreyPlaces) {
    if (place.code == code && !(place.keypad && num_lock)) {
      return place.key;
    }
  }
  return std::nullopt;
}

// F1..F10 and F12 by the key's name ("F1" .. "F12"); F11 is the page's.
std::optional<int> FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') {
    return std::nullopt;
  }
  int number = 0;
  for (const char digit : code.substr(1)) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    number = number * 10 + (digit - '0');
  }
  if (number < 1 || number > 12 || number == 11) {
    return std::nullopt;
  }
  return number;
}

// The letter or digit printed on the key at this place of a US keyboard:
// the text mode's scan codes follow the keys' places, whatever the layout.
std::optional<char> UsKeyAt(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  return std::nullopt;
}

// Whether `key` is one character (in UTF-8) rather than the name of a key.
bool OneCharacter(std::string_view key) {
  return !key.empty() && key.size() == Utf8Length(static_cast<unsigned char>(key[0]));
}

// The place of the key on the keyboard.
PlacedKey::Place PlaceOf(std::string_view code) {
  using Place = PlacedKey::Place;
  constexpr std::array<std::pair<std::string_view, Place>, 7> kPlaces = {{
      {"Enter", Place::kEnter},
      {"NumpadEnter", Place::kEnter},
      {"Escape", Place::kEscape},
      {"Backspace", Place::kBackspace},
      {"Tab", Place::kTab},
      {"Pause", Place::kPause},
      {"F11", Place::kF11},
  }};
  if (PressOnly(code)) {
    return Place::kModifier;
  }
  for (const auto& [name, place] : kPlaces) {
    if (code == name) {
      return place;
    }
  }
  return Place::kOther;
}

}  // namespace

void TranslateKeyDown(const BrowserKey& key, std::vector<InputEvent>& events) {
  PlacedKey placed;
  placed.place = PlaceOf(key.code);
  placed.grey = GreyKeyAt(key.code, key.num_lock);
  placed.function = FunctionKeyNumber(key.code);
  placed.us_key = UsKeyAt(key.code);
  // AltGr types characters of the layout; only a real Ctrl or Alt makes
  // their keys.
  placed.modifiers = {key.shift, key.ctrl && !key.alt_graph, key.alt && !key.alt_graph};
  placed.repeat = key.repeat;
  // The page's full screen is the browser's own.
  if (TranslatePlacedKey(placed, events) == KeyOutcome::kTypesText && !placed.modifiers.ctrl &&
      !placed.modifiers.alt && OneCharacter(key.key)) {
    AppendTypedCharacters(key.key, events);
  }
}

}  // namespace eir
