#pragma once
// SDL2 as the speaker reaches it: its shared library, loaded at the
// game's first key or sound, so that a game that is only looked at
// never maps SDL and the many libraries behind it (X11, Wayland,
// PulseAudio, codecs). The window game links SDL for its window; loading
// then finds that same library, already in the process.

#include <SDL.h>

#include "console/expected.h"

namespace eir {

// The few functions of SDL that the speaker calls.
struct SdlAudioLibrary {
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
};

// SDL's shared library by the name that its package installs.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Loads SDL, or says why it cannot (not installed, too old). It stays
// loaded to the process's end: SDL's own threads may outlive the speaker.
Expected<SdlAudioLibrary> LoadSdlAudioLibrary();

}  // namespace eir
