#pragma once
// The window's keyboard, as SDL reports it, turned into the text-mode
// keyboard's input: key strings, presses that queue nothing, and the
// Break. Pure: no SDL calls, only its event types.

#include <SDL_events.h>

#include <string_view>
#include <vector>

#include "console/input.h"

namespace eir {

// What a key asks of the window itself rather than of the game.
enum class WindowAction {
  kNone,
  kToggleFullscreen,  // F11 or Alt+Enter
};

class KeyTranslator {
 public:
  // A key going down (or repeating): appends what it gives the game.
  WindowAction KeyDown(const SDL_KeyboardEvent& key, std::vector<InputEvent>& events);
  // Characters typed with the keyboard's layout, in UTF-8: appends each
  // one that code page 866 has, unless the key that typed them gave its
  // own input already (Alt+letter, Ctrl+letter).
  void TextInput(std::string_view utf8, std::vector<InputEvent>& events);

 private:
  // The last key down gave its own input, so the text it types is not
  // another key.
  bool text_taken_ = false;
};

}  // namespace eir
