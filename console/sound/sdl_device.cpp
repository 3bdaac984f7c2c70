#include "console/sound/sdl_device.h"

#include <cstdlib>
#include <span>
#include <string>

#include "console/sdl/process_hints.h"

namespace eir {

StartAudio PrepareSdlAudio() {
  // SDL asks PulseAudio to keep no more than its own small buffer ready;
  // the client library takes a larger one from here. A user's own choice
  // stands.
  setenv("PULSE_LATENCY_MSEC", std::to_string(sdl_device::kServerBufferMs).c_str(), 0);
  return &SdlAudio::Start;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ != 0) {
    sdl_.CloseAudioDevice(id_);
  }
}

bool SdlAudioDevice::lost() const {
  return sdl_.GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED;
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int length) {
  const auto* device = static_cast<const SdlAudioDevice*>(self);
  device->render_(device->listener_,
                  std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

Expected<std::unique_ptr<AudioSystem>> SdlAudio::Start() {
  Expected<SdlAudioLibrary> sdl = LoadSdlAudioLibrary();
  if (!sdl) {
    return sdl.problem();
  }
  SetSdlProcessHints(sdl->SetHint);
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Problem{std::string("no sound: ") + sdl->GetError()};
  }
  return std::unique_ptr<AudioSystem>(new SdlAudio(*sdl));
}

SdlAudio::~SdlAudio() {
  sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

Expected<std::unique_ptr<AudioDevice>> SdlAudio::Open(RenderBlock render, void* listener) {
  auto device = std::make_unique<SdlAudioDevice>(sdl_, render, listener);
  SDL_AudioSpec wanted{};
  wanted.freq = sdl_device::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = sdl_device::kBufferSamples;
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // Without leave to change the format, SDL converts whatever the device
  // has from this one.
  device->id_ = sdl_.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device->id_ == 0) {
    return Problem{std::string("no sound: ") + sdl_.GetError()};
  }
  sdl_.PauseAudioDevice(device->id_, 0);
  return std::unique_ptr<AudioDevice>(std::move(device));
}

}  // namespace eir
