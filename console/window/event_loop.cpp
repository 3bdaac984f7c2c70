#include "console/window/event_loop.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "console/ending.h"
#include "console/window/interrupt_watch.h"

namespace eir {

void WindowEventLoop::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      // The close button: what a user of a window expects, at once.
      throw ProgramEnd::Ended();
    case SDL_KEYDOWN:
      if (keys_.KeyDown(event.key, events) == WindowAction::kToggleFullscreen) {
        window_.ToggleFullscreen();
      }
      break;
    case SDL_TEXTINPUT:
      keys_.TextInput(event.text.text, events);
      break;
    case kInterruptEvent:
      // SIGINT from outside: a press of Ctrl+Break.
      events.push_back(InputEvent{InputEvent::Kind::kBreak, {}});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != window_.id()) {
        break;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw ProgramEnd::Ended();
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          window_.PictureLost();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void WindowEventLoop::Sleep(std::optional<std::chrono::milliseconds> timeout,
                            std::vector<InputEvent>& events) {
  SDL_Event event;
  int got = 0;
  if (!timeout) {
    got = SDL_WaitEvent(&event);
  } else if (timeout->count() <= 0) {
    got = SDL_PollEvent(&event);
  } else {
    const auto capped =
        std::min<std::chrono::milliseconds::rep>(timeout->count(), std::numeric_limits<int>::max());
    got = SDL_WaitEventTimeout(&event, static_cast<int>(capped));
  }
  if (got == 0) {
    return;
  }
  Handle(event, events);
  // Everything that has come with it is taken too, as the keyboard took
  // every key: the console keeps what its queue holds and the rest are
  // lost, so that a burst of keys, or a key held down, never plays on
  // after it has ended. What comes meanwhile waits for the next wait.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    Handle(event, events);
  }
}

}  // namespace eir
