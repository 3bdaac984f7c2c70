#include "console/terminal/key_framer.h"

#include <optional>
#include <string>

#include "console/keyboard/keyboard.h"
#include "console/keyboard/scan_codes.h"
#include "console/keys.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace eir {
namespace {

constexpr char kEscape = 27;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
// Longer than any key's sequence: bytes past it are no key.
constexpr std::size_t kLongestSequence = 32;

using Action = DecodedKey::Action;
using Kind = Framed::Kind;

DecodedKey Input(InputEvent event) {
  return {Action::kInput, std::move(event)};
}

Framed Incomplete() {
  return {Kind::kIncomplete, 0, {}};
}

Framed KeyOf(std::size_t length, DecodedKey key) {
  return {Kind::kKey, length, std::move(key)};
}

Framed KeyOf(std::size_t length, InputEvent event) {
  return KeyOf(length, Input(std::move(event)));
}

Framed Dropped(std::size_t length) {
  return {Kind::kDropped, length, {}};
}

// Whole once paused: what stands is taken as it is.
Framed IncompleteUnless(bool paused, Framed taken) {
  return paused ? taken : Incomplete();
}

Framed EscKey() {
  return KeyOf(1, TypedKey(keys::kEsc));
}

unsigned char At(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// A byte below 128 that is no Esc: every one is a key.
Framed FrameSingleByte(unsigned char byte) {
  if (byte == kCtrlZ) {
    return KeyOf(1, DecodedKey{Action::kSuspend, {}});
  }
  if (byte == 127) {
    return KeyOf(1, TypedKey(keys::kBackspace));  // what terminals send for it
  }
  if (byte < 32) {
    return KeyOf(1, ControlCodeKey(byte));  // the Break among them
  }
  return KeyOf(1, TypedKey(std::string(1, static_cast<char>(byte))));
}

// How much of `bytes` the UTF-8 character at its start takes: whole, or
// cut short by a byte that cannot go on with it, or waiting for more.
struct CharacterSpan {
  enum class State { kWhole, kCutShort, kUnfinished };
  State state;
  std::size_t length;  // its bytes, or those before the byte that cut it
};
CharacterSpan SpanOfCharacter(std::string_view bytes) {
  const FirstGlyph first = DecodeFirstGlyph(bytes);
  if (first.glyph || Utf8Length(At(bytes, 0)) == 0) {
    return {CharacterSpan::State::kWhole, first.length};
  }
  return {first.length < bytes.size() ? CharacterSpan::State::kCutShort
                                      : CharacterSpan::State::kUnfinished,
          first.length};
}

// A character beyond ASCII: a key where code page 866 has it (letters
// typed on a Russian layout among them).
Framed FrameCharacter(std::string_view bytes, bool paused) {
  const CharacterSpan span = SpanOfCharacter(bytes);
  if (span.state == CharacterSpan::State::kUnfinished) {
    return IncompleteUnless(paused, Dropped(span.length));
  }
  if (span.state == CharacterSpan::State::kCutShort) {
    return Dropped(span.length);
  }
  const FirstGlyph first = DecodeFirstGlyph(bytes.substr(0, span.length));
  const auto code = first.glyph ? Cp866CodeOf(*first.glyph) : std::nullopt;
  if (code && *code >= 128) {
    return KeyOf(span.length, TypedKey(std::string(1, static_cast<char>(*code))));
  }
  return Dropped(span.length);
}

// A key string of the description, alone or after an Esc for Alt; none
// where the bytes begin none of them, or are only the start of one once
// paused.
std::optional<Framed> FrameKeyString(std::string_view bytes,
                                     const std::vector<KeyString>& key_strings, bool paused) {
  const bool alt = bytes.size() > 2 && bytes[1] == kEscape;
  const std::string_view sent = bytes.substr(alt ? 1 : 0);
  bool begins_one = false;
  for (const KeyString& key : key_strings) {
    if (sent.substr(0, key.bytes.size()) == key.bytes) {
      return KeyOf((alt ? 1 : 0) + key.bytes.size(), KeyOfCapability(key.capability, alt));
    }
    begins_one = begins_one || std::string_view(key.bytes).substr(0, sent.size()) == sent;
  }
  if (begins_one && !paused) {
    return Incomplete();
  }
  return std::nullopt;
}

// Alt with a key: Esc, then what the key sends alone.
Framed FrameAltKey(std::string_view bytes, bool paused) {
  const unsigned char key = At(bytes, 1);
  if (key == kCtrlC || key == kCtrlZ) {
    return EscKey();  // never lost: a break, or a suspension, after an Esc
  }
  if (Utf8Length(key) > 1) {
    // Alt with a character beyond ASCII, once it is whole.
    const CharacterSpan span = SpanOfCharacter(bytes.substr(1));
    if (span.state == CharacterSpan::State::kUnfinished) {
      return IncompleteUnless(paused, Dropped(bytes.size()));
    }
    if (span.state == CharacterSpan::State::kCutShort) {
      return Dropped(1 + span.length);
    }
    return KeyOf(1 + span.length, UnnamedKey());
  }
  // Only letters and digits have codes of their own.
  if (const auto scan_code = scan::AltScanCode(static_cast<char>(key))) {
    return KeyOf(2, ExtendedKey(*scan_code));
  }
  return KeyOf(2, UnnamedKey());
}

// Whether `byte` ends a sequence after `parameters`.
bool IsFinal(bool csi, std::string_view parameters, unsigned char byte) {
  if (!csi) {
    return byte != ';' && (byte < '0' || byte > '9');
  }
  // rxvt's Shift with a key of ESC [ n ~ ends in $.
  const bool rxvt_shift = byte == '$' && !parameters.empty() &&
                          parameters.find_first_not_of("0123456789") == std::string_view::npos;
  return (byte >= 0x40 && byte <= 0x7E) || rxvt_shift;
}

// The key of a whole sequence: one key, whether the tables know it or not.
Framed SequenceOf(std::size_t length, const KeySequence& sequence) {
  return KeyOf(length, KeyOfSequence(sequence).value_or(UnnamedKey()));
}

// A sequence cut short by the pause is none; after Esc Esc, the first
// was the Esc key.
Framed CutShort(std::string_view bytes, bool alt) {
  return alt ? EscKey() : Dropped(bytes.size());
}

// ESC [ or ESC O, the introducer at `at` (after a second Esc for Alt).
Framed FrameSequence(std::string_view bytes, std::size_t at, bool paused) {
  const bool alt = at == 2;
  const bool csi = bytes[at] == '[';
  const std::string_view body = bytes.substr(at + 1);
  if (body.empty()) {
    // Alt with [ or O, which a sequence might have followed; after Esc
    // Esc, the Esc key first.
    if (alt) {
      return IncompleteUnless(paused, EscKey());
    }
    const auto scan_code = scan::AltScanCode(bytes[at]);
    return IncompleteUnless(paused, KeyOf(2, scan_code ? ExtendedKey(*scan_code) : UnnamedKey()));
  }
  for (std::size_t i = 0; i < body.size(); ++i) {
    const unsigned char byte = At(body, i);
    if (byte < 0x20 || byte >= 0x7F) {
      // No byte of a sequence: what came before it was none, and the byte
      // itself (an Esc, a break) begins what follows.
      return Dropped(at + 1 + i);
    }
    if (at + 2 + i > kLongestSequence) {
      return Dropped(at + 2 + i);
    }
    if (csi && i == 0 && byte == '[') {
      // The Linux console's ESC [ [ and one letter.
      if (body.size() == 1) {
        return IncompleteUnless(paused, CutShort(bytes, alt));
      }
      continue;
    }
    if (csi && body[0] == '[') {
      return SequenceOf(at + 3, {KeySequence::Introducer::kLinuxFunction, {}, body[1], alt});
    }
    if (IsFinal(csi, body.substr(0, i), byte)) {
      const KeySequence sequence{
          csi ? KeySequence::Introducer::kCsi : KeySequence::Introducer::kSs3, body.substr(0, i),
          static_cast<char>(byte), alt};
      return SequenceOf(at + 2 + i, sequence);
    }
  }
  return IncompleteUnless(paused, CutShort(bytes, alt));
}

Framed FrameEscape(std::string_view bytes, const std::vector<KeyString>& key_strings, bool paused) {
  if (const std::optional<Framed> described = FrameKeyString(bytes, key_strings, paused)) {
    return *described;
  }
  if (bytes.size() == 1) {
    return IncompleteUnless(paused, EscKey());
  }
  std::size_t at = 1;
  if (bytes[1] == kEscape) {
    // Esc twice, or Alt with a key that sends a sequence.
    if (bytes.size() == 2) {
      return IncompleteUnless(paused, EscKey());
    }
    if (bytes[2] != '[' && bytes[2] != 'O') {
      return EscKey();  // the second Esc begins what follows
    }
    at = 2;
  }
  if (bytes[at] == '[' || bytes[at] == 'O') {
    return FrameSequence(bytes, at, paused);
  }
  return FrameAltKey(bytes, paused);
}

}  // namespace

Framed FrameKey(std::string_view bytes, const std::vector<KeyString>& key_strings, bool paused) {
  const unsigned char first = At(bytes, 0);
  if (first == kEscape) {
    return FrameEscape(bytes, key_strings, paused);
  }
  if (first < 0x80) {
    return FrameSingleByte(first);
  }
  return FrameCharacter(bytes, paused);
}

}  // namespace eir
