/*
 * Turns keys, control codes and typed text into input events. TranslatePlacedKey tests a placed
 * key from the most special case to the most general, appends what it gives, and reports through
 * its result whether the caller still has to act. The small builders above it all end in TypedKey,
 * except where a control code is the Break.
 */
#include "console/keyboard/keyboard.h"

#include <optional>
#include <string>

#include "console/keyboard/scan_codes.h"
#include "console/keys.h"
#include "text/cp866.h"

namespace eir {

InputEvent TypedKey(std::string key) {
  return {InputEvent::Kind::kKey, std::move(key)};
}

InputEvent ExtendedKey(char scan_code) {
  return TypedKey(keys::Extended(scan_code));
}

InputEvent ModifiedGreyKey(GreyKey key, Modifiers modifiers) {
  return ExtendedKey(scan::GreyKeyScanCode(key, modifiers));
}

InputEvent ModifiedFunctionKey(int number, Modifiers modifiers) {
  return ExtendedKey(scan::FunctionKeyScanCode(number, modifiers));
}

InputEvent ControlCodeKey(unsigned char code) {
  constexpr unsigned char kCtrlC = 3;
  constexpr char kCtrl2 = 3;  // the scan code of the key 2
  if (code == kCtrlC) {
    return {InputEvent::Kind::kBreak, {}};
  }
  if (code == 0) {
    return ExtendedKey(kCtrl2);
  }
  return TypedKey(std::string(1, static_cast<char>(code)));
}

InputEvent ControlLetter(char letter) {
  // 'a' becomes 1 and 'z' 26; 'c' becomes 3 and so comes back as the Break, not as a typed key.
  return ControlCodeKey(static_cast<unsigned char>(letter - 'a' + 1));
}

InputEvent UnnamedKey() {
  return ExtendedKey(0);
}

void AppendTypedCharacters(std::string_view utf8, std::vector<InputEvent>& events) {
  while (!utf8.empty()) {
    const FirstGlyph first = DecodeFirstGlyph(utf8);
    utf8.remove_prefix(first.length);
    // The prefix is gone by now, so skipping here cannot loop forever.
    if (!first.glyph) {
      continue;
    }
    const std::optional<std::uint8_t> code = Cp866CodeOf(*first.glyph);
    if (code && *code >= 32 && *code != 127) {
      events.push_back(TypedKey(std::string(1, static_cast<char>(*code))));
    }
  }
}

KeyOutcome TranslatePlacedKey(const PlacedKey& key, std::vector<InputEvent>& events) {
  using Place = PlacedKey::Place;
  const Modifiers& modifiers = key.modifiers;
  if (key.place == Place::kModifier) {
    // A held modifier repeats on no keyboard the game knew.
    if (!key.repeat) {
      events.push_back({InputEvent::Kind::kPressOnly, {}});
    }
    return KeyOutcome::kNothing;
  }
  const bool enter = key.place == Place::kEnter;
  // Tested before plain Enter, which would otherwise swallow Alt+Enter. A held key repeats, and
  // without the repeat check the full screen would be asked for again and again.
  if (key.place == Place::kF11 || (enter && modifiers.alt)) {
    return key.repeat ? KeyOutcome::kNothing : KeyOutcome::kFullScreen;
  }
  // Must come before the Ctrl+letter branch. The result is kNothing although an event was
  // appended, so callers cannot take it to mean that the list is unchanged.
  if (modifiers.ctrl && (key.place == Place::kPause || key.us_key == 'c')) {
    events.push_back({InputEvent::Kind::kBreak, {}});
    return KeyOutcome::kNothing;
  }
  if (enter) {
    events.push_back(TypedKey(keys::kEnter));
  } else if (key.place == Place::kEscape) {
    events.push_back(TypedKey(keys::kEsc));
  } else if (key.place == Place::kBackspace) {
    events.push_back(TypedKey(keys::kBackspace));
  } else if (key.place == Place::kTab) {
    events.push_back(TypedKey(modifiers.shift ? keys::kBackTab : keys::kTab));
  } else if (key.grey) {
    events.push_back(ModifiedGreyKey(*key.grey, modifiers));
  } else if (key.function) {
    events.push_back(ModifiedFunctionKey(*key.function, modifiers));
  } else if (key.us_key && modifiers.alt && !modifiers.ctrl) {
    // The scan code is used unchecked, so us_key must be a character that AltScanCode has a code
    // for.
    events.push_back(ExtendedKey(*scan::AltScanCode(*key.us_key)));
  } else if (key.us_key && modifiers.ctrl && !modifiers.alt && *key.us_key >= 'a' &&
             *key.us_key <= 'z') {
    events.push_back(ControlLetter(*key.us_key));
  } else {
    // Plain letters and digits end here, as do Ctrl with a digit and Ctrl+Alt with a letter other
    // than 'c'. Nothing has been appended for them.
    return KeyOutcome::kTypesText;
  }
  return KeyOutcome::kGiven;
}

}  // namespace eir
