#pragma once
// The bytes a terminal sends for the keys, turned into the key strings of
// the text-mode keyboard. Pure: bytes in, keys out.

#include <string>
#include <vector>

#include "console/input.h"
#include "console/terminal/terminfo.h"

namespace eir {

struct DecodedKey {
  enum class Action {
    kInput,    // `event` goes to the console
    kSuspend,  // Ctrl+Z
  };
  Action action = Action::kInput;
  InputEvent event;
  bool operator==(const DecodedKey&) const = default;
};

// Knows the key strings of the terminal's description and the forms that
// xterm, rxvt and the Linux console send (Shift, Ctrl and Alt included), and
// what a terminal sends for Alt with a key: Esc first. So an Esc followed
// at once by more is no Esc key: Alt with a letter or digit is that key's
// Alt code, Alt with a cursor key its own code; the rest of such pairs,
// and sequences the game has no key for, give nothing.
class KeyParser {
 public:
  explicit KeyParser(std::vector<KeyString> key_strings = {});

  // Takes the next byte; appends the keys that it completes.
  void Add(unsigned char byte, std::vector<DecodedKey>& keys);
  // Nothing more came for a while: what waits is taken as it stands (a
  // lone Esc is the Esc key, a sequence cut short is nothing).
  void Timeout(std::vector<DecodedKey>& keys);
  // Bytes wait for what follows them.
  bool Pending() const { return !pending_.empty(); }

 private:
  void AddAfterEscape(std::vector<DecodedKey>& keys);
  void AddCharacter(unsigned char byte, std::vector<DecodedKey>& keys);
  // Whether `pending_` is a description's key string (then appended), or
  // the start of one.
  bool MatchesKeyString(std::vector<DecodedKey>& keys, bool& complete) const;

  std::vector<KeyString> key_strings_;
  std::string pending_;
};

}  // namespace eir
