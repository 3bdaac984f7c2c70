#include "console/terminal/key_sequences.h"

#include <vector>

#include "console/keyboard/keyboard.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"

namespace eir {
namespace {

using Introducer = KeySequence::Introducer;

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

// The cursor keys and Home and End by their final character; rxvt sends
// a..d with Shift (CSI) or Ctrl (SS3).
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
std::optional<InputEvent> TildeKey(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return ModifiedGreyKey(GreyKey::kHome, modifiers);
    case 2:
      return ModifiedGreyKey(GreyKey::kInsert, modifiers);
    case 3:
      return ModifiedGreyKey(GreyKey::kDelete, modifiers);
    case 4:
    case 8:
      return ModifiedGreyKey(GreyKey::kEnd, modifiers);
    case 5:
      return ModifiedGreyKey(GreyKey::kPageUp, modifiers);
    case 6:
      return ModifiedGreyKey(GreyKey::kPageDown, modifiers);
    default:
      break;
  }
  // F1..F5 are 11..15, F6..F10 17..21, F11 and F12 23 and 24.
  constexpr int kNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int key = 0; key < 12; ++key) {
    if (kNumbers[key] == number) {
      return ModifiedFunctionKey(key + 1, modifiers);
    }
  }
  return std::nullopt;
}

// The keypad in its application mode, which the game asks for (the
// description's keys are those of that mode): its grey keys, as the
// window takes the keypad without Num Lock, and what the others type.
// The game reads no digits, so the keypad's arrows move with Num Lock on
// too, where a terminal sends these for them then.
std::optional<InputEvent> KeypadKey(char final, Modifiers modifiers) {
  constexpr std::string_view kGreyFinals = "xrtvwqyspn";  // 8 2 4 6 7 1 9 3 0 .
  constexpr GreyKey kGrey[] = {
      GreyKey::kUp,  GreyKey::kDown,   GreyKey::kLeft,     GreyKey::kRight,  GreyKey::kHome,
      GreyKey::kEnd, GreyKey::kPageUp, GreyKey::kPageDown, GreyKey::kInsert, GreyKey::kDelete};
  if (const std::size_t at = kGreyFinals.find(final); at != std::string_view::npos) {
    return ModifiedGreyKey(kGrey[at], modifiers);
  }
  constexpr std::string_view kTypedFinals = "ujklmo";
  constexpr std::string_view kTyped = "5*+,-/";
  const std::size_t at = kTypedFinals.find(final);
  if (at == std::string_view::npos || modifiers != Modifiers{}) {
    return std::nullopt;
  }
  return TypedKey(std::string(1, kTyped[at]));
}

// The Linux console's F1..F5: ESC [ [ A..E.
std::optional<InputEvent> LinuxFunctionKey(char final, bool alt) {
  if (final < 'A' || final > 'E') {
    return std::nullopt;
  }
  return ModifiedFunctionKey(1 + final - 'A', {false, false, alt});
}

}  // namespace

std::optional<InputEvent> KeyOfSequence(const KeySequence& sequence) {
  if (sequence.introducer == Introducer::kLinuxFunction) {
    return LinuxFunctionKey(sequence.final, sequence.alt);
  }
  const bool csi = sequence.introducer == Introducer::kCsi;
  const char final = sequence.final;
  const std::optional<std::vector<int>> parameters = Parameters(sequence.parameters);
  if (!parameters) {
    return std::nullopt;
  }
  const std::vector<int>& p = *parameters;
  // CSI 1 ; m X and CSI n ; m ~ carry the modifiers second; SS3 m X first.
  Modifiers modifiers = csi ? (p.size() >= 2 ? ModifiersOf(p[1]) : Modifiers{})
                            : (p.empty() ? Modifiers{} : ModifiersOf(p[0]));
  modifiers.alt = modifiers.alt || sequence.alt;
  if (const auto cursor = CursorKeyOf(final)) {
    if (final >= 'a' && final <= 'd') {
      modifiers.ctrl = modifiers.ctrl || !csi;
      return p.empty() ? std::optional(ModifiedGreyKey(*cursor, modifiers)) : std::nullopt;
    }
    return p.empty() || (csi && p[0] == 1) || !csi
               ? std::optional(ModifiedGreyKey(*cursor, modifiers))
               : std::nullopt;
  }
  if (final >= 'P' && final <= 'S' && (!csi || (!p.empty() && p[0] == 1))) {
    return ModifiedFunctionKey(1 + final - 'P', modifiers);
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
    return TypedKey(keys::kBackTab);
  }
  if (!csi && final == 'M') {
    return TypedKey(keys::kEnter);  // the keypad's Enter
  }
  if (!csi) {
    return KeypadKey(final, modifiers);
  }
  return std::nullopt;
}

InputEvent KeyOfCapability(std::string_view capability, bool alt) {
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
      return ModifiedGreyKey(named.key, {named.shift, false, alt});
    }
  }
  if (capability.substr(0, 2) == "kf") {
    int number = 0;
    for (const char c : capability.substr(2)) {
      number = number * 10 + (c - '0');
    }
    return ModifiedFunctionKey(number, {false, false, alt});
  }
  if (capability == "kcbt") {
    return TypedKey(keys::kBackTab);
  }
  if (capability == "kbs") {
    return TypedKey(keys::kBackspace);
  }
  return TypedKey(keys::kEnter);  // kent
}

}  // namespace eir
