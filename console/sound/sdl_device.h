#pragma once
// The machine's default sound device through SDL2's audio: one channel of
// 16-bit samples, which SDL asks for block by block on a thread of its own.
// Every call here may wait on the sound server (to connect, to start, to
// stop), however long it takes to answer: the speaker makes them from its
// own thread only.
//
// Only SDL's audio subsystem is touched (started, and let go at the end),
// so that a front end may use SDL's video in the same process.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/sound/device_timing.h"
#include "console/sound/sdl_library.h"

namespace eir {

// Settings of the whole process that the device needs, made before the
// speaker's threads start: none of the threads running then reads the
// environment.
void PrepareSdlDevice();

// Renders the next block; called on SDL's audio thread.
using RenderBlock = void (*)(void* listener, std::span<std::int16_t> block);

// An open device: it plays from the moment it opens until it is closed.
class SdlAudioDevice {
 public:
  SdlAudioDevice(const SdlAudioLibrary& sdl, RenderBlock render, void* listener)
      : sdl_(sdl), render_(render), listener_(listener) {}
  // Closes it: SDL's audio thread has ended when this returns.
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // The device went away (unplugged, the sound server ended): SDL goes on
  // asking for blocks, at the device's pace, and drops them.
  bool lost() const;

 private:
  friend class SdlAudio;
  static void Callback(void* self, std::uint8_t* stream, int length);

  SdlAudioLibrary sdl_;
  RenderBlock render_;
  void* listener_;
  SDL_AudioDeviceID id_ = 0;
};

// SDL's audio subsystem, held from the speaker's first sound to its end;
// SDL counts its users, so a front end's own use of SDL is not disturbed.
class SdlAudio {
 public:
  // Loads SDL and starts its audio, or says why it cannot.
  static Expected<std::unique_ptr<SdlAudio>> Start();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device, playing at once what `render` renders, or
  // says why it cannot.
  Expected<std::unique_ptr<SdlAudioDevice>> Open(RenderBlock render, void* listener);

 private:
  explicit SdlAudio(const SdlAudioLibrary& sdl) : sdl_(sdl) {}

  SdlAudioLibrary sdl_;
};

}  // namespace eir
