#include "console/sound/sdl_speaker.h"

#include <SDL.h>

#include <cmath>
#include <span>

namespace eir {
namespace {

constexpr int kSampleRate = 48000;
// Small, so that a tone is heard within a few milliseconds of its call;
// 4 ms exactly, which SDL's file-writing driver can pace in whole ms.
constexpr int kBufferSamples = 192;

void DiscardLog(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                const char* /*message*/) {}

}  // namespace

SdlSpeaker::SdlSpeaker() : opener_([this] { Open(); }) {}

SdlSpeaker::~SdlSpeaker() {
  opener_.join();
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 1);
    SDL_CloseAudioDevice(device_);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_Quit();
}

void SdlSpeaker::Open() {
  // The game's own handlers deal with signals; SDL's log would reach the
  // screen.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(DiscardLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    const std::lock_guard lock(mutex_);
    problem_ = std::string("no sound: ") + SDL_GetError();
    opened_ = true;
    opening_done_.set_value();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SdlSpeaker::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  const std::lock_guard lock(mutex_);
  if (device == 0) {
    problem_ = std::string("no sound: ") + SDL_GetError();
    // Nothing will be heard: let go of the driver now, and of the thread it
    // keeps watching for devices.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    device_ = device;
    buffer_samples_ = obtained.samples;
    // The callback renders a buffer at a time, so its position jumps: a
    // tone that begins one buffer ahead of it can join the one before,
    // however the request falls between two jumps, and 3 ms more let the
    // request come that much late (a busy machine) and still join.
    lead_samples_ = obtained.samples + obtained.freq * 3 / 1000;
    synth_.emplace(obtained.freq);
    SDL_PauseAudioDevice(device_, 0);
  }
  opened_ = true;
  opening_done_.set_value();
}

bool SdlSpeaker::WaitUntilOpen() {
  opening_.wait();
  const std::lock_guard lock(mutex_);
  return synth_.has_value();
}

bool SdlSpeaker::DeviceUsable() {
  if (!synth_) {
    return false;
  }
  if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
    // Lost during play (unplugged, server gone): silent from now on.
    problem_ = "the sound device stopped working; the game went on silent";
    synth_.reset();
    return false;
  }
  return true;
}

void SdlSpeaker::Start(int frequency_hz, Nanoseconds duration) {
  if (!opened_) {
    return;
  }
  const std::lock_guard lock(mutex_);
  if (!DeviceUsable()) {
    return;
  }
  const double seconds = std::chrono::duration<double>(duration).count();
  // Whole ticks at once, so that rounding never adds up over many tones.
  const auto length = static_cast<std::int64_t>(std::llround(seconds * synth_->sample_rate()));
  const std::int64_t earliest = synth_->position() + lead_samples_;
  const std::int64_t start = synth_->Schedule(frequency_hz, length, earliest);
  // Only a tone that begins afresh shows the delay; one that joins the tone
  // before it begins when that one ends.
  if (frequency_hz > 0 && start == earliest) {
    last_start_ = std::chrono::steady_clock::now();
    last_start_sample_ = start;
    last_start_delay_.reset();
  }
}

void SdlSpeaker::Silence() {
  if (!opened_) {
    return;
  }
  const std::lock_guard lock(mutex_);
  if (synth_) {
    synth_->Silence();
  }
}

void SdlSpeaker::Callback(void* self, std::uint8_t* stream, int length) {
  auto& speaker = *static_cast<SdlSpeaker*>(self);
  const std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / sizeof(std::int16_t));
  const std::lock_guard lock(speaker.mutex_);
  if (!speaker.synth_) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    return;
  }
  speaker.synth_->Render(samples);
  if (speaker.last_start_sample_ >= 0 && !speaker.last_start_delay_ &&
      speaker.synth_->last_tone_began_at() >= speaker.last_start_sample_) {
    speaker.last_start_delay_ = std::chrono::duration_cast<Nanoseconds>(
        std::chrono::steady_clock::now() - speaker.last_start_);
  }
}

std::optional<std::string> SdlSpeaker::Problem() {
  WaitUntilOpen();
  const std::lock_guard lock(mutex_);
  if (problem_.empty()) {
    return std::nullopt;
  }
  return problem_;
}

std::optional<Nanoseconds> SdlSpeaker::LastStartDelay() {
  const std::lock_guard lock(mutex_);
  return last_start_delay_;
}

Nanoseconds SdlSpeaker::DeviceBufferDuration() {
  const std::lock_guard lock(mutex_);
  if (!synth_) {
    return Nanoseconds{0};
  }
  return std::chrono::duration_cast<Nanoseconds>(
      std::chrono::duration<double>(static_cast<double>(buffer_samples_) / synth_->sample_rate()));
}

}  // namespace eir
