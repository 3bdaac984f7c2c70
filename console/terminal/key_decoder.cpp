#include "console/terminal/key_decoder.h"

#include <curses.h>

#include <string>

#include "console/keys.h"
#include "text/cp866.h"

namespace eir {
namespace {

DecodedKey Key(std::string key) {
  return {DecodedKey::Action::kInput, InputEvent{InputEvent::Kind::kKey, std::move(key)}};
}

DecodedKey Extended(char scan_code) {
  return Key(keys::Extended(scan_code));
}

DecodedKey DecodeFunctionKey(std::uint32_t code) {
  const int key = static_cast<int>(code);
  if (key >= KEY_F(1) && key <= KEY_F(10)) {
    return Extended(static_cast<char>(scan::kF1 + key - KEY_F(1)));
  }
  switch (key) {
    case KEY_UP:
      return Extended(scan::kUp);
    case KEY_DOWN:
      return Extended(scan::kDown);
    case KEY_LEFT:
      return Extended(scan::kLeft);
    case KEY_RIGHT:
      return Extended(scan::kRight);
    case KEY_HOME:
      return Extended(scan::kHome);
    case KEY_END:
      return Extended(scan::kEnd);
    case KEY_PPAGE:
      return Extended(scan::kPageUp);
    case KEY_NPAGE:
      return Extended(scan::kPageDown);
    case KEY_IC:
      return Extended(scan::kInsert);
    case KEY_DC:
      return Extended(scan::kDelete);
    case KEY_F(11):
      return Extended(scan::kF11);
    case KEY_F(12):
      return Extended(scan::kF12);
    case KEY_ENTER:
      return Key(keys::kEnter);
    case KEY_BACKSPACE:
      return Key(keys::kBackspace);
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
      return Key(keys::kEnter);
    case 27:
      return Key(keys::kEsc);
    case 8:
    case 127:
      return Key(keys::kBackspace);
    case '\t':
      return Key(keys::kTab);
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
