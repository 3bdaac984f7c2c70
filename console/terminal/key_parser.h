#pragma once
// The bytes a terminal sends for the keys, turned into the key strings of
// the text-mode keyboard: the bytes that wait for the rest of a key, and
// the framer run over them. Pure: bytes in, keys out.

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_framer.h"
#include "console/terminal/key_sequences.h"

namespace eir {

// Knows the key strings of the terminal's description and the forms that
// xterm, rxvt and the Linux console send (Shift, Ctrl and Alt included), and
// what a terminal sends for Alt with a key: Esc first. So an Esc followed
// at once by more is no Esc key: Alt with a letter or digit is that key's
// Alt code, Alt with a cursor key its own code; the rest of such pairs,
// and sequences that no table knows, are each one key that the text-mode
// keyboard had no code for (UnnamedKey), so that a wait for any key ends.
class KeyParser {
 public:
  explicit KeyParser(std::vector<KeyString> key_strings = {});

  // Takes the bytes that came; gives the keys they complete.
  std::vector<DecodedKey> Add(std::string_view bytes);
  // Nothing more came for a while: what waits is taken as it stands (a
  // lone Esc is the Esc key, a sequence cut short is nothing).
  std::vector<DecodedKey> Timeout();
  // Bytes wait for what follows them.
  bool Pending() const { return !pending_.empty(); }

 private:
  // Frames what waits, as far as it makes keys.
  void Frame(bool paused, std::vector<DecodedKey>& keys);

  std::vector<KeyString> key_strings_;
  std::string pending_;
};

}  // namespace eir
