/*
 * Builds key events from scan codes, letters and UTF-8 text, all of them by way of TypedKey.
 */
#include "console/keyboard.h"

#include <optional>
#include <string>

#include "console/keys.h"
#include "text/cp866.h"

namespace eir {

InputEvent TypedKey(std::string key) {
  return {InputEvent::Kind::kKey, std::move(key)};
}

InputEvent ExtendedKey(char scan_code) {
  return TypedKey(keys::Extended(scan_code));
}

InputEvent ControlLetter(char letter) {
  // 'a' gives 1 and 'z' gives 26; other characters fall outside that range.
  return TypedKey(std::string(1, static_cast<char>(letter - 'a' + 1)));
}

void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events) {
  while (!utf8.empty()) {
    const FirstGlyph first = DecodeFirstGlyph(utf8);
    utf8.remove_prefix(first.length);
    // The piece is already removed, so skipping one without a glyph still moves the loop on.
    if (!first.glyph) {
      continue;
    }
    const std::optional<std::uint8_t> code = Cp866CodeOf(*first.glyph);
    if (code && *code >= 32 && *code != 127) {
      events.push_back(TypedKey(std::string(1, static_cast<char>(*code))));
    }
  }
}

}  // namespace eir
