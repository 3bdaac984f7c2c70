#include "console/terminal/key_decoder.h"

#include <curses.h>

#include <string>

#include "console/cp866.h"

namespace eir {
namespace {

DecodedKey Key(std::string key) {
  return {DecodedKey::Action::kInput, InputEvent{InputEvent::Kind::kKey, std::move(key)}};
}

DecodedKey Extended(int scan_code) {
  return Key(std::string{'\0', static_cast<char>(scan_code)});
}

// PC scan codes of the extended keys.
DecodedKey DecodeFunctionKey(std::uint32_t code) {
  const int key = static_cast<int>(code);
  if (key >= KEY_F(1) && key <= KEY_F(10)) {
    return Extended(59 + key - KEY_F(1));  // F1 is 59 ";"
  }
  switch (key) {
    case KEY_UP:
      return Extended(72);
    case KEY_DOWN:
      return Extended(80);
    case KEY_LEFT:
      return Extended(75);
    case KEY_RIGHT:
      return Extended(77);
    case KEY_HOME:
      return Extended(71);
    case KEY_END:
      return Extended(79);
    case KEY_PPAGE:
      return Extended(73);
    case KEY_NPAGE:
      return Extended(81);
    case KEY_IC:
      return Extended(82);
    case KEY_DC:
      return Extended(83);
    case KEY_F(11):
      return Extended(133);
    case KEY_F(12):
      return Extended(134);
    case KEY_ENTER:
      return Key("\r");
    case KEY_BACKSPACE:
      return Key("\b");
    case KEY_RESIZE:
      return {DecodedKey::Action::kResize, {}};
    default:
      return {};
  }
}

}  // namespace

DecodedKey DecodeKey(bool function_key, std::uint32_t code) {
  if (function_key) {
    return DecodeFunctionKey(code);
  }
  switch (code) {
    case 3:  // Ctrl+C: the Ctrl+Break of the text screen
      return {DecodedKey::Action::kInput, InputEvent{InputEvent::Kind::kBreak, {}}};
    case 26:  // Ctrl+Z
      return {DecodedKey::Action::kSuspend, {}};
    case '\r':
    case '\n':
      return Key("\r");
    case 27:
      return Key("\x1b");
    case 8:
    case 127:
      return Key("\b");
    case '\t':
      return Key("\t");
    default:
      break;
  }
  if (code >= 32 && code < 127) {
    return Key(std::string(1, static_cast<char>(code)));
  }
  if (code >= 128) {
    // Letters typed on a Russian layout, and anything else that code page
    // 866 has a character for.
    const auto cp866 = Cp866CodeOf(static_cast<char32_t>(code));
    if (cp866 && *cp866 >= 128) {
      return Key(std::string(1, static_cast<char>(*cp866)));
    }
  }
  return {};
}

}  // namespace eir
