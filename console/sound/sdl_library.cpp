/*
 * Loads SDL's shared library at run time and looks its functions up by name, handing the table of
 * pointers over only when none is missing, and otherwise a problem text.
 */
#include "console/sound/sdl_library.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace eir {

Expected<SdlAudioLibrary> LoadSdlAudioLibrary() {
  // Lazy binding: of the library's thousand functions the speaker calls
  // eight, and resolving them all would cost its first tone milliseconds.
  void* library = dlopen(kSdlLibraryName, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror may give null, from which no std::string can be built; the library's name then
    // stands in.
    const char* why = dlerror();
    return Problem{std::string("no sound: ") + (why != nullptr ? why : kSdlLibraryName)};
  }
  SdlAudioLibrary sdl;
  const char* missing = nullptr;
  const auto find = [&](const char* name, auto& function) {
    // The cast takes its type from the field passed in, so one lambda serves all the signatures.
    // Only the first name not found is kept for the message.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    if (function == nullptr && missing == nullptr) {
      missing = name;
    }
  };
  find("SDL_GetError", sdl.GetError);
  find("SDL_SetHint", sdl.SetHint);
  find("SDL_InitSubSystem", sdl.InitSubSystem);
  find("SDL_QuitSubSystem", sdl.QuitSubSystem);
  find("SDL_OpenAudioDevice", sdl.OpenAudioDevice);
  find("SDL_PauseAudioDevice", sdl.PauseAudioDevice);
  find("SDL_CloseAudioDevice", sdl.CloseAudioDevice);
  find("SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus);
  if (missing != nullptr) {
    return Problem{std::string("no sound: ") + kSdlLibraryName + " has no " + missing};
  }
  return sdl;
}

}  // namespace eir
