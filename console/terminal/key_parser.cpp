#include "console/terminal/key_parser.h"

#include <optional>
#include <string_view>

#include "console/keyboard/scan_codes.h"
#include "console/keys.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace eir {
namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
// Longer than any key's sequence: bytes past it are no key.
constexpr std::size_t kLongestSequence = 32;

using Action = DecodedKey::Action;
using Kind = InputEvent::Kind;

DecodedKey Key(std::string key) {
  return {Action::kInput, InputEvent{Kind::kKey, std::move(key)}};
}

DecodedKey Extended(char scan_code) {
  return Key(keys::Extended(scan_code));
}

DecodedKey Grey(GreyKey key, Modifiers modifiers) {
  return Extended(scan::GreyKeyScanCode(key, modifiers));
}

DecodedKey Function(int number, Modifiers modifiers) {
  return Extended(scan::FunctionKeyScanCode(number, modifiers));
}

const DecodedKey kEscKey = Key(keys::kEsc);

std::optional<DecodedKey> SingleByteKey(unsigned char byte) {
  switch (byte) {
    case kCtrlC:  // the Ctrl+Break of the text screen
      return DecodedKey{Action::kInput, InputEvent{Kind::kBreak, {}}};
    case kCtrlZ:
      return DecodedKey{Action::kSuspend, {}};
    case '\r':
    case '\n':
      return Key(keys::kEnter);
    case kEscape:
      return kEscKey;
    case 8:
    case 127:
      return Key(keys::kBackspace);
    case '\t':
      return Key(keys::kTab);
    default:
      break;
  }
  if (byte >= 32 && byte < 127) {
    return Key(std::string(1, static_cast<char>(byte)));
  }
  return std::nullopt;
}

// Letters typed on a Russian layout, and anything else that code page 866
// has a character for.
std::optional<DecodedKey> CharacterKey(char32_t glyph) {
  const auto cp866 = Cp866CodeOf(glyph);
  if (cp866 && *cp866 >= 128) {
    return Key(std::string(1, static_cast<char>(*cp866)));
  }
  return std::nullopt;
}

// xterm's modifier parameter: 1 and the bits of Shift (1), Alt (2), Ctrl
// (4) and Meta (8), which is Alt here.
Modifiers ModifiersOf(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) {
    return {};
  }
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

// The parameters of a sequence, numbers apart by ';'; none when it has
// anything else (a private form the game has no key for).
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) {
    return numbers;
  }
  numbers.push_back(0);
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 10000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

std::optional<GreyKey> CursorKeyOf(char final) {
  switch (final) {
    case 'A':
    case 'a':
      return GreyKey::kUp;
    case 'B':
    case 'b':
      return GreyKey::kDown;
    case 'C':
    case 'c':
      return GreyKey::kRight;
    case 'D':
    case 'd':
      return GreyKey::kLeft;
    case 'H':
      return GreyKey::kHome;
    case 'F':
      return GreyKey::kEnd;
    default:
      return std::nullopt;
  }
}

// The keys of ESC [ n ~, by n.
std::optional<DecodedKey> TildeKey(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return Grey(GreyKey::kHome, modifiers);
    case 2:
      return Grey(GreyKey::kInsert, modifiers);
    case 3:
      return Grey(GreyKey::kDelete, modifiers);
    case 4:
    case 8:
      return Grey(GreyKey::kEnd, modifiers);
    case 5:
      return Grey(GreyKey::kPageUp, modifiers);
    case 6:
      return Grey(GreyKey::kPageDown, modifiers);
    default:
      break;
  }
  // F1..F5 are 11..15, F6..F10 17..21, F11 and F12 23 and 24.
  constexpr int kNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int key = 0; key < 12; ++key) {
    if (kNumbers[key] == number) {
      return Function(key + 1, modifiers);
    }
  }
  return std::nullopt;
}

// The keypad in its application mode, Num Lock off: what its keys type.
std::optional<DecodedKey> KeypadKey(char final) {
  constexpr std::string_view kFinals = "pqrstuvwxyjklmno";
  constexpr std::string_view kTyped = "0123456789*+,-./";
  const std::size_t at = kFinals.find(final);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  return Key(std::string(1, kTyped[at]));
}

// ESC [ (`csi`) or ESC O with its parameters and final character.
std::optional<DecodedKey> SequenceKey(bool csi, std::string_view parameter_text, char final,
                                      bool alt) {
  const std::optional<std::vector<int>> parameters = Parameters(parameter_text);
  if (!parameters) {
    return std::nullopt;
  }
  const std::vector<int>& p = *parameters;
  // CSI 1 ; m X and CSI n ; m ~ carry the modifiers second; SS3 m X first.
  Modifiers modifiers = csi ? (p.size() >= 2 ? ModifiersOf(p[1]) : Modifiers{})
                            : (p.empty() ? Modifiers{} : ModifiersOf(p[0]));
  modifiers.alt = modifiers.alt || alt;
  const bool lower_case = final >= 'a' && final <= 'd';
  if (const auto cursor = CursorKeyOf(final)) {
    // rxvt: CSI a..d with Shift, SS3 a..d with Ctrl.
    if (lower_case) {
      modifiers.ctrl = modifiers.ctrl || !csi;
      return p.empty() ? std::optional(Grey(*cursor, modifiers)) : std::nullopt;
    }
    return p.empty() || (csi && p[0] == 1) || !csi ? std::optional(Grey(*cursor, modifiers))
                                                   : std::nullopt;
  }
  if (final >= 'P' && final <= 'S' && (!csi || (!p.empty() && p[0] == 1))) {
    return Function(1 + final - 'P', modifiers);
  }
  if (csi && !p.empty()) {
    // rxvt marks Shift with $, Ctrl with ^ and both with @ in place of ~.
    switch (final) {
      case '~':
        return TildeKey(p[0], modifiers);
      case '$':
        return TildeKey(p[0], {true, false, modifiers.alt});
      case '^':
        return TildeKey(p[0], {false, true, modifiers.alt});
      case '@':
        return TildeKey(p[0], {true, true, modifiers.alt});
      default:
        return std::nullopt;
    }
  }
  if (csi && final == 'Z') {
    return Key(keys::kBackTab);
  }
  if (!csi && final == 'M') {
    return Key(keys::kEnter);  // the keypad's Enter
  }
  if (!csi && !alt) {
    return KeypadKey(final);
  }
  return std::nullopt;
}

// The key a description's key string stands for.
DecodedKey KeyOfCapability(std::string_view capability, bool alt) {
  struct Named {
    std::string_view capability;
    GreyKey key;
    bool shift;
  };
  constexpr Named kGrey[] = {
      {"kcuu1", GreyKey::kUp, false},     {"kcud1", GreyKey::kDown, false},
      {"kcub1", GreyKey::kLeft, false},   {"kcuf1", GreyKey::kRight, false},
      {"khome", GreyKey::kHome, false},   {"kend", GreyKey::kEnd, false},
      {"kpp", GreyKey::kPageUp, false},   {"knp", GreyKey::kPageDown, false},
      {"kich1", GreyKey::kInsert, false}, {"kdch1", GreyKey::kDelete, false},
      {"kLFT", GreyKey::kLeft, true},     {"kRIT", GreyKey::kRight, true},
      {"kHOM", GreyKey::kHome, true},     {"kEND", GreyKey::kEnd, true},
      {"kPRV", GreyKey::kPageUp, true},   {"kNXT", GreyKey::kPageDown, true},
      {"kIC", GreyKey::kInsert, true},    {"kDC", GreyKey::kDelete, true},
  };
  for (const Named& named : kGrey) {
    if (named.capability == capability) {
      return Grey(named.key, {named.shift, false, alt});
    }
  }
  if (capability.substr(0, 2) == "kf") {
    int number = 0;
    for (const char c : capability.substr(2)) {
      number = number * 10 + (c - '0');
    }
    return Function(number, {false, false, alt});
  }
  if (capability == "kcbt") {
    return Key(keys::kBackTab);
  }
  if (capability == "kbs") {
    return Key(keys::kBackspace);
  }
  return Key(keys::kEnter);  // kent
}

}  // namespace

KeyParser::KeyParser(std::vector<KeyString> key_strings) : key_strings_(std::move(key_strings)) {}

void KeyParser::Add(unsigned char byte, std::vector<DecodedKey>& keys) {
  if (pending_.empty()) {
    if (byte == kEscape || Utf8Length(byte) > 1) {
      pending_ += static_cast<char>(byte);
    } else if (const auto key = SingleByteKey(byte)) {
      keys.push_back(*key);
    }
    return;
  }
  pending_ += static_cast<char>(byte);
  if (pending_[0] == static_cast<char>(kEscape)) {
    AddAfterEscape(keys);
  } else {
    AddCharacter(byte, keys);
  }
}

void KeyParser::AddCharacter(unsigned char byte, std::vector<DecodedKey>& keys) {
  if ((byte & 0xC0U) != 0x80U) {
    // Cut short: the character is lost, the byte that cut it is not.
    pending_.clear();
    Add(byte, keys);
    return;
  }
  const std::size_t length = Utf8Length(static_cast<unsigned char>(pending_[0]));
  if (pending_.size() < length) {
    return;
  }
  const FirstGlyph first = DecodeFirstGlyph(pending_);
  pending_.clear();
  if (first.glyph) {
    if (const auto key = CharacterKey(*first.glyph)) {
      keys.push_back(*key);
    }
  }
}

bool KeyParser::MatchesKeyString(std::vector<DecodedKey>& keys, bool& complete) const {
  // After Esc Esc, the key string of a key held with Alt.
  const bool alt = pending_.size() > 2 && pending_[1] == static_cast<char>(kEscape);
  const std::string_view bytes = std::string_view(pending_).substr(alt ? 1 : 0);
  bool prefix = false;
  for (const KeyString& key : key_strings_) {
    if (key.bytes == bytes) {
      keys.push_back(KeyOfCapability(key.capability, alt));
      complete = true;
      return true;
    }
    prefix = prefix || std::string_view(key.bytes).substr(0, bytes.size()) == bytes;
  }
  complete = false;
  return prefix;
}

void KeyParser::AddAfterEscape(std::vector<DecodedKey>& keys) {
  bool complete = false;
  if (MatchesKeyString(keys, complete)) {
    if (complete) {
      pending_.clear();
    }
    return;
  }
  std::string_view rest = std::string_view(pending_).substr(1);
  bool alt = false;
  if (rest[0] == static_cast<char>(kEscape)) {
    if (rest.size() == 1) {
      return;  // Esc twice, or Alt with a key that sends a sequence
    }
    if (rest[1] != '[' && rest[1] != 'O') {
      // The first Esc is the Esc key; the second begins what follows.
      keys.push_back(kEscKey);
      pending_.erase(0, 1);
      AddAfterEscape(keys);
      return;
    }
    alt = true;
    rest.remove_prefix(1);
  }
  const auto second = static_cast<unsigned char>(rest[0]);
  const auto last = static_cast<unsigned char>(rest.back());
  if (rest.size() == 1 && !alt) {
    if (second == '[' || second == 'O') {
      return;  // a sequence may follow
    }
    pending_.clear();
    if (second == kCtrlC || second == kCtrlZ) {
      // Never lost: a break, or a suspension, after an Esc.
      keys.push_back(kEscKey);
      Add(second, keys);
    } else if (Utf8Length(second) > 1) {
      pending_ = std::string{static_cast<char>(kEscape), static_cast<char>(second)};
    } else if (const auto scan_code = scan::AltScanCode(static_cast<char>(second))) {
      // Alt with a key: only letters and digits have codes of their own.
      keys.push_back(Extended(*scan_code));
    }
    return;
  }
  if (!alt && second >= 0x80) {
    // Alt with a character beyond ASCII gives nothing, once it is whole.
    if ((last & 0xC0U) != 0x80U) {
      pending_.clear();
      Add(last, keys);
    } else if (rest.size() >= Utf8Length(second)) {
      pending_.clear();
    }
    return;
  }
  if (last < 0x20 || last >= 0x7F || pending_.size() > kLongestSequence) {
    // No byte of a sequence: what came before it was none, and the byte
    // itself (an Esc, a break) is never lost.
    pending_.clear();
    if (last < 0x20 || last >= 0x7F) {
      Add(last, keys);
    }
    return;
  }
  if (rest.size() == 1) {
    return;
  }
  const bool csi = second == '[';
  const std::string_view body = rest.substr(1, rest.size() - 2);
  if (csi && rest[1] == '[') {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (rest.size() == 3) {
      pending_.clear();
      if (last >= 'A' && last <= 'E') {
        keys.push_back(Function(1 + last - 'A', {false, false, alt}));
      }
    }
    return;
  }
  const bool rxvt_shift = csi && last == '$' && !body.empty() &&
                          body.find_first_not_of("0123456789") == std::string_view::npos;
  const bool final = csi ? (last >= 0x40 && last <= 0x7E) || rxvt_shift
                         : !(last == ';' || (last >= '0' && last <= '9'));
  if (!final) {
    return;
  }
  pending_.clear();
  if (const auto key = SequenceKey(csi, body, static_cast<char>(last), alt)) {
    keys.push_back(*key);
  }
}

void KeyParser::Timeout(std::vector<DecodedKey>& keys) {
  if (pending_.empty()) {
    return;
  }
  if (pending_[0] != static_cast<char>(kEscape)) {
    pending_.clear();  // a character cut short
    return;
  }
  if (pending_.size() >= 2 && pending_[1] == static_cast<char>(kEscape)) {
    keys.push_back(kEscKey);
    pending_.erase(0, 1);
    Timeout(keys);
    return;
  }
  if (pending_.size() == 1) {
    keys.push_back(kEscKey);
  } else if (pending_.size() == 2) {
    // Alt+[ or Alt+O, which a sequence might have followed.
    if (const auto scan_code = scan::AltScanCode(pending_[1])) {
      keys.push_back(Extended(*scan_code));
    }
  }
  pending_.clear();
}

}  // namespace eir
