#include "console/sound/sdl_library.h"

#include <dlfcn.h>

namespace eir {
namespace {

// One function of the library, or a reason why it is missing.
template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& problem) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) {
    problem = std::string("no sound: ") + kSdlLibraryName + " has no " + name;
    return false;
  }
  return true;
}

}  // namespace

std::optional<SdlAudioLibrary> LoadSdlAudioLibrary(std::string& problem) {
  // Lazy binding: of the library's thousand functions the speaker calls
  // eight, and resolving them all would cost its first tone milliseconds.
  void* library = dlopen(kSdlLibraryName, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    problem = std::string("no sound: ") + (why != nullptr ? why : kSdlLibraryName);
    return std::nullopt;
  }
  SdlAudioLibrary sdl;
  const bool found = Find(library, "SDL_GetError", sdl.GetError, problem) &&
                     Find(library, "SDL_SetHint", sdl.SetHint, problem) &&
                     Find(library, "SDL_InitSubSystem", sdl.InitSubSystem, problem) &&
                     Find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem, problem) &&
                     Find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice, problem) &&
                     Find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice, problem) &&
                     Find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice, problem) &&
                     Find(library, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus, problem);
  if (!found) {
    return std::nullopt;
  }
  return sdl;
}

}  // namespace eir
