#pragma once
// The browser's keyboard, as a KeyboardEvent reports it, turned into the
// text-mode keyboard's input exactly as the window turns SDL's: key
// strings, presses that queue nothing, and the Break. Pure.

#include <string>
#include <vector>

#include "console/input.h"

namespace eir {

// What the page hears of a key going down.
struct BrowserKey {
  std::string code;  // KeyboardEvent.code: the key's place ("KeyQ", "ArrowUp", "Numpad8")
  std::string key;   // KeyboardEvent.key: what it types in the layout ("й", "Enter")
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // AltGr, which some systems report as Ctrl and Alt
  bool num_lock = false;
  bool repeat = false;
  bool operator==(const BrowserKey&) const = default;
};

// Appends what a key going down (or repeating) gives the game. F11 and
// Alt+Enter give nothing: they are the page's full screen.
void TranslateKeyDown(const BrowserKey& key, std::vector<InputEvent>& events);

}  // namespace eir
