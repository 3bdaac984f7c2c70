#pragma once
// The loaded terminal description: its strings as bytes that can be
// written as they stand, and the few of them the game draws and reads
// keys with.

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_sequences.h"

namespace eir {

// The string capability `name` ("cup", "sgr0"), empty when the description
// has none. Its padding (a delay such as $<5>, which no terminal of today
// needs) is left out: written as it stands, it would show as text.
std::string TerminfoString(const char* name);

// `capability` with its parameters filled in, as the description says.
std::string WithParameters(const std::string& capability, int first, int second = 0);

// What the game sends, from the loaded description. Each is empty where
// the description has none, but `move`, which every terminal the game
// runs on has.
struct TerminalStrings {
  std::string move;         // cup: to a row and column, from 0
  std::string normal;       // sgr0: no colours or attributes
  std::string foreground;   // setaf: an ANSI or palette colour
  std::string background;   // setab
  std::string reverse;      // rev
  std::string underline;    // smul
  std::string clear;        // clear: the whole screen, cursor home
  std::string hide_cursor;  // civis
  std::string show_cursor;  // cnorm
  std::string enter;        // smcup: the alternate screen
  std::string leave;        // rmcup
  std::string keypad_on;    // smkx: the keys send what the description lists
  std::string keypad_off;   // rmkx
  // Writing the last column of the last row scrolls the screen: auto
  // margins without the newline glitch that defers the wrap.
  bool last_cell_scrolls = false;
};
TerminalStrings LoadTerminalStrings();

// The key strings of the loaded description that begin with Esc.
std::vector<KeyString> LoadKeyStrings();

}  // namespace eir
