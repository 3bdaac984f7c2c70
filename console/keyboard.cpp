#include "console/keyboard.h"

#include <string>

#include "console/keys.h"
#include "text/cp866.h"

namespace eir {

std::optional<char> FunctionKeyScanCode(int number, KeyModifiers modifiers) {
  if (number >= 1 && number <= 10) {
    const int first = modifiers.alt ? 104 : modifiers.ctrl ? 94 : modifiers.shift ? 84 : scan::kF1;
    return static_cast<char>(first + number - 1);
  }
  if (number == 12) {
    const int code = modifiers.alt     ? 140
                     : modifiers.ctrl  ? 138
                     : modifiers.shift ? 136
                                       : static_cast<unsigned char>(scan::kF12);
    return static_cast<char>(code);
  }
  return std::nullopt;
}

char EditingScanCode(EditingKey key) {
  switch (key) {
    case EditingKey::kUp:
      return scan::kUp;
    case EditingKey::kDown:
      return scan::kDown;
    case EditingKey::kLeft:
      return scan::kLeft;
    case EditingKey::kRight:
      return scan::kRight;
    case EditingKey::kHome:
      return scan::kHome;
    case EditingKey::kEnd:
      return scan::kEnd;
    case EditingKey::kPageUp:
      return scan::kPageUp;
    case EditingKey::kPageDown:
      return scan::kPageDown;
    case EditingKey::kInsert:
      return scan::kInsert;
    case EditingKey::kDelete:
      return scan::kDelete;
  }
  return scan::kUp;  // not reached: every key is named above
}

InputEvent ControlLetter(char letter) {
  return {InputEvent::Kind::kKey, std::string(1, static_cast<char>(letter - 'a' + 1))};
}

void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events) {
  while (!utf8.empty()) {
    const FirstGlyph first = DecodeFirstGlyph(utf8);
    utf8.remove_prefix(first.length);
    if (!first.glyph) {
      continue;
    }
    const std::optional<std::uint8_t> code = Cp866CodeOf(*first.glyph);
    if (code && *code >= 32 && *code != 127) {
      events.push_back({InputEvent::Kind::kKey, std::string(1, static_cast<char>(*code))});
    }
  }
}

}  // namespace eir
