#pragma once
// What the text-mode keyboard gives for keys that a window and a browser
// report by their place and by the characters they type, beyond the scan
// code tables of console/keys.h: Ctrl with a letter, and typed characters.
// Shared by every front end that is handed such keys, so that each maps
// them alike. Pure.

#include <string>
#include <string_view>
#include <vector>

#include "console/input.h"

namespace eir {

// A key that types `key`, as the keyboard's queue holds it.
InputEvent TypedKey(std::string key);
// An extended key: code 0, then its scan code.
InputEvent ExtendedKey(char scan_code);

// Ctrl with a letter 'a'..'z' types the control codes 1..26.
InputEvent ControlLetter(char letter);

// Characters typed with the keyboard's layout, in UTF-8: appends each one
// that code page 866 has as its key; codes below 32 and 127 are control
// keys, not characters one types, and are left out too.
void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events);

}  // namespace eir
