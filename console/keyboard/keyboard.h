#pragma once
// What the text-mode keyboard gives for keys that a window and a browser
// report by their place and by the characters they type, beyond the scan
// code tables of scan_codes.h: Ctrl with a letter, and typed characters.
// Shared by every front end that is handed such keys, so that each maps
// them alike. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/input.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"

namespace eir {

// A key that types `key`, as the keyboard's queue holds it.
InputEvent TypedKey(std::string key);
// An extended key: code 0, then its scan code.
InputEvent ExtendedKey(char scan_code);
// A grey key, or function key F`number`, held with `modifiers`.
InputEvent ModifiedGreyKey(GreyKey key, Modifiers modifiers);
InputEvent ModifiedFunctionKey(int number, Modifiers modifiers);

// The key of control code `code` (0..31), as a terminal sends the code
// and a keyboard types it with Ctrl: Ctrl+C (3) is the Break, every other
// code is its own key (Enter 13 alone, for Ctrl+J 10 is no Enter), and 0,
// which terminals send for Ctrl+Space, Ctrl+2 and Ctrl+@, is the text-mode
// keyboard's Ctrl+2: code 0, then scan code 3.
InputEvent ControlCodeKey(unsigned char code);
// Ctrl with a letter 'a'..'z': the control codes 1..26.
InputEvent ControlLetter(char letter);

// A key that the text-mode keyboard had no code for (a sequence that a
// terminal sends for a key unknown here): code 0, then scan code 0, as no
// other key gives. Its last character is none of H, P, K and M, so the
// game ignores it, and a wait for any key ends on it.
InputEvent UnnamedKey();

// Characters typed with the keyboard's layout, in UTF-8: appends each one
// that code page 866 has as its key; codes below 32 and 127 are control
// keys, not characters one types, and are left out too.
void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events);

// A key going down (or repeating), told by its place on the keyboard: each
// front end names the places its own key codes stand for, and what a place
// gives the game is the same for all.
struct PlacedKey {
  enum class Place { kOther, kModifier, kEnter, kEscape, kBackspace, kTab, kPause, kF11 };
  Place place = Place::kOther;
  std::optional<GreyKey> grey;  // a grey key, or the keypad's without Num Lock
  std::optional<int> function;  // F1..F10 and F12
  std::optional<char> us_key;   // the letter or digit at this place of a US keyboard
  Modifiers modifiers;          // a real Ctrl and Alt, not AltGr
  bool repeat = false;
};

enum class KeyOutcome {
  kGiven,       // the key's own input was appended
  kNothing,     // nothing for the game: a press, the Break, a repeat
  kFullScreen,  // F11 or Alt+Enter: the front end's full screen
  kTypesText,   // what it types in the layout is its input, if anything
};

// Appends what the key gives the game.
KeyOutcome TranslatePlacedKey(const PlacedKey& key, std::vector<InputEvent>& events);

}  // namespace eir
