#include "console/terminal/key_decoder.h"

#include <curses.h>

#include <string>

#include "console/keys.h"
#include "text/cp866.h"

namespace eir {
namespace {

constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kCtrlC = 3;
constexpr std::uint32_t kCtrlZ = 26;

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
    default:
      return {};
  }
}

}  // namespace

DecodedKey DecodeKey(TerminalKey key) {
  if (key.function_key) {
    return DecodeFunctionKey(key.code);
  }
  const std::uint32_t code = key.code;
  switch (code) {
    case kCtrlC:  // Ctrl+C: the Ctrl+Break of the text screen
      return {DecodedKey::Action::kInput, InputEvent{InputEvent::Kind::kBreak, {}}};
    case kCtrlZ:
      return {DecodedKey::Action::kSuspend, {}};
    case '\r':
    case '\n':
      return Key(keys::kEnter);
    case kEscape:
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

namespace {

bool IsCharacter(const TerminalKey& key, std::uint32_t code) {
  return !key.function_key && key.code == code;
}

bool InRange(const TerminalKey& key, std::uint32_t first, std::uint32_t last) {
  return !key.function_key && key.code >= first && key.code <= last;
}

// Where a control sequence that starts at `at` (Esc [ or Esc O) ends: past
// its parameters, intermediates and final character, or the burst's end.
std::size_t PastControlSequence(const std::vector<TerminalKey>& burst, std::size_t at) {
  std::size_t next = at + 2;
  if (IsCharacter(burst[at + 1], 'O')) {
    return next < burst.size() && InRange(burst[next], 0x20, 0x7E) ? next + 1 : next;
  }
  while (next < burst.size() && InRange(burst[next], 0x20, 0x3F)) {
    ++next;
  }
  return next < burst.size() && InRange(burst[next], 0x40, 0x7E) ? next + 1 : next;
}

}  // namespace

bool EndsInsideEscape(const std::vector<TerminalKey>& burst) {
  // The last Esc, and whether everything after it can still be part of a
  // sequence it begins.
  for (std::size_t at = burst.size(); at-- > 0;) {
    if (IsCharacter(burst[at], kEscape)) {
      const std::size_t after = burst.size() - at - 1;
      if (after == 0) {
        return true;
      }
      if (IsCharacter(burst[at + 1], 'O')) {
        return after == 1;
      }
      if (!IsCharacter(burst[at + 1], '[')) {
        return false;
      }
      for (std::size_t next = at + 2; next < burst.size(); ++next) {
        if (!InRange(burst[next], 0x20, 0x3F)) {
          return false;
        }
      }
      return true;
    }
    if (!InRange(burst[at], 0x20, 0x3F) && !IsCharacter(burst[at], '[') &&
        !IsCharacter(burst[at], 'O')) {
      return false;
    }
  }
  return false;
}

std::vector<DecodedKey> DecodeBurst(const std::vector<TerminalKey>& burst) {
  std::vector<DecodedKey> decoded;
  auto add = [&decoded](const DecodedKey& key) {
    if (key.action != DecodedKey::Action::kIgnore) {
      decoded.push_back(key);
    }
  };
  for (std::size_t at = 0; at < burst.size();) {
    const TerminalKey& key = burst[at];
    const bool escape_then_more = IsCharacter(key, kEscape) && at + 1 < burst.size();
    if (!escape_then_more) {
      add(DecodeKey(key));
      ++at;
      continue;
    }
    const TerminalKey& next = burst[at + 1];
    // Esc, Ctrl+C and Ctrl+Z keep their meaning right after an Esc: a
    // second Esc, a break or a suspension must never be lost.
    if (IsCharacter(next, kEscape) || IsCharacter(next, kCtrlC) || IsCharacter(next, kCtrlZ)) {
      add(DecodeKey(key));
      ++at;
      continue;
    }
    // A sequence needs at least one character after its introducer; Esc [
    // or Esc O alone is Alt with that key.
    if ((IsCharacter(next, '[') || IsCharacter(next, 'O')) && at + 2 < burst.size()) {
      at = PastControlSequence(burst, at);
      continue;
    }
    // Alt with a key: only letters and digits have scan codes the game
    // could see, and it ignores them all.
    if (!next.function_key && next.code < 128) {
      if (const auto scan_code = scan::AltScanCode(static_cast<char>(next.code))) {
        add(Extended(*scan_code));
      }
    }
    at += 2;
  }
  return decoded;
}

}  // namespace eir
