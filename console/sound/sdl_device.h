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

#include "console/sound/audio_device.h"
#include "console/sound/device_timing.h"
#include "console/sound/sdl_library.h"

namespace eir {

// Makes the settings of the whole process that SDL's audio needs, and
// gives the speaker's start of it. Called before the speaker's threads
// start: none of the threads running then reads the environment.
StartAudio PrepareSdlAudio();

// An open device: SDL asks for its blocks on an audio thread of its own.
class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(const SdlAudioLibrary& sdl, RenderBlock render, void* listener)
      : sdl_(sdl), render_(render), listener_(listener) {}
  // SDL's audio thread has ended when this returns.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool lost() const override;

 private:
  friend class SdlAudio;
  static void Callback(void* self, std::uint8_t* stream, int length);

  SdlAudioLibrary sdl_;
  RenderBlock render_;
  void* listener_;
  SDL_AudioDeviceID id_ = 0;
};

// SDL's audio subsystem, held from the first key or sound to the end;
// SDL counts its users, so a front end's own use of SDL is not disturbed.
class SdlAudio final : public AudioSystem {
 public:
  // Loads SDL and starts its audio, or says why it cannot.
  static Expected<std::unique_ptr<AudioSystem>> Start();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  Expected<std::unique_ptr<AudioDevice>> Open(RenderBlock render, void* listener) override;

 private:
  explicit SdlAudio(const SdlAudioLibrary& sdl) : sdl_(sdl) {}

  SdlAudioLibrary sdl_;
};

}  // namespace eir
