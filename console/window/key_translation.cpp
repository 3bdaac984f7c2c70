/*
 * Describes each SDL key press by its place, grey key, function number, US key and modifiers, and
 * hands that to TranslatePlacedKey, which settles what the game gets. The text a key types comes
 * in an SDL event of its own, after the press. KeyDown therefore leaves word in text_taken_, and
 * TextInput drops the text of a key that has already been dealt with. Both must be called in the
 * order in which SDL reports the events.
 */
#include "console/window/key_translation.h"

#include <optional>
#include <string>

#include "console/keyboard/keyboard.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"

namespace eir {
namespace {

// The letter or digit printed on the key at this place of a US keyboard:
// the text mode's scan codes follow the keys' places, whatever the layout.
std::optional<char> UsKeyAt(SDL_Scancode scancode) {
  // SDL numbers the letter keys in one run, so the offset gives the letter: SDL_SCANCODE_C is 2
  // past A and yields 'c'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  // SDL puts 0 after 9, not before 1, so the run covers 1 to 9 and 0 has a case of its own.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  if (scancode == SDL_SCANCODE_0) {
    return '0';
  }
  return std::nullopt;
}

bool PressOnly(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// The grey cursor and editing keys, on their own block or on the keypad
// without Num Lock.
std::optional<GreyKey> GreyKeyOf(SDL_Scancode scancode, bool num_lock) {
  // These keys mean the same with Num Lock on or off, so they are matched before it is looked at.
  switch (scancode) {
    case SDL_SCANCODE_UP:
      return GreyKey::kUp;
    case SDL_SCANCODE_DOWN:
      return GreyKey::kDown;
    case SDL_SCANCODE_LEFT:
      return GreyKey::kLeft;
    case SDL_SCANCODE_RIGHT:
      return GreyKey::kRight;
    case SDL_SCANCODE_HOME:
      return GreyKey::kHome;
    case SDL_SCANCODE_END:
      return GreyKey::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return GreyKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return GreyKey::kPageDown;
    case SDL_SCANCODE_INSERT:
      return GreyKey::kInsert;
    case SDL_SCANCODE_DELETE:
      return GreyKey::kDelete;
    default:
      break;
  }
  if (num_lock) {
    return std::nullopt;  // the keypad types digits
  }
  // The keypad's 5 has no grey key and gives nothing.
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return GreyKey::kUp;
    case SDL_SCANCODE_KP_2:
      return GreyKey::kDown;
    case SDL_SCANCODE_KP_4:
      return GreyKey::kLeft;
    case SDL_SCANCODE_KP_6:
      return GreyKey::kRight;
    case SDL_SCANCODE_KP_7:
      return GreyKey::kHome;
    case SDL_SCANCODE_KP_1:
      return GreyKey::kEnd;
    case SDL_SCANCODE_KP_9:
      return GreyKey::kPageUp;
    case SDL_SCANCODE_KP_3:
      return GreyKey::kPageDown;
    case SDL_SCANCODE_KP_0:
      return GreyKey::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return GreyKey::kDelete;
    default:
      return std::nullopt;
  }
}

// F1..F10 and F12 by their number. F11 is the window's own.
std::optional<int> FunctionKeyNumber(SDL_Scancode scancode) {
  // F1 to F10 are one run: F3 is 2 past F1 and gives 1 + 2 = 3.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return 1 + (scancode - SDL_SCANCODE_F1);
  }
  if (scancode == SDL_SCANCODE_F12) {
    return 12;
  }
  return std::nullopt;
}

// The place of the key on the keyboard.
PlacedKey::Place PlaceOf(SDL_Scancode scancode) {
  using Place = PlacedKey::Place;
  if (PressOnly(scancode)) {
    return Place::kModifier;
  }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Place::kEnter;
    case SDL_SCANCODE_ESCAPE:
      return Place::kEscape;
    case SDL_SCANCODE_BACKSPACE:
      return Place::kBackspace;
    case SDL_SCANCODE_TAB:
      return Place::kTab;
    case SDL_SCANCODE_PAUSE:
      return Place::kPause;
    case SDL_SCANCODE_F11:
      return Place::kF11;
    default:
      // Letters, digits, grey and function keys end here; the other fields of PlacedKey tell them
      // apart.
      return Place::kOther;
  }
}

}  // namespace

WindowAction KeyTranslator::KeyDown(const SDL_KeyboardEvent& key, std::vector<InputEvent>& events) {
  const SDL_Scancode scancode = key.keysym.scancode;
  const auto mod = static_cast<unsigned>(key.keysym.mod);
  // The fields are filled independently of each other: keypad 8 without Num Lock has the place
  // kOther and the grey key kUp.
  PlacedKey placed;
  placed.place = PlaceOf(scancode);
  placed.grey = GreyKeyOf(scancode, (mod & KMOD_NUM) != 0);
  placed.function = FunctionKeyNumber(scancode);
  placed.us_key = UsKeyAt(scancode);
  // AltGr types characters of the layout; only a real Alt makes Alt keys.
  placed.modifiers = {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                      (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0};
  placed.repeat = key.repeat != 0;
  const KeyOutcome outcome = TranslatePlacedKey(placed, events);
  // Set afresh at each press, so that a mark left by a key that typed no text cannot swallow the
  // next key's. With Ctrl or Alt held the text is dropped whatever the outcome was.
  text_taken_ = placed.modifiers.ctrl || placed.modifiers.alt || outcome == KeyOutcome::kGiven;
  return outcome == KeyOutcome::kFullScreen ? WindowAction::kToggleFullscreen : WindowAction::kNone;
}

void KeyTranslator::TextInput(std::string_view utf8, std::vector<InputEvent>& events) {
  // The mark covers one text event; later text passes until another press sets it again.
  if (text_taken_) {
    text_taken_ = false;
    return;
  }
  AppendTypedCharacters(utf8, events);
}

}  // namespace eir
