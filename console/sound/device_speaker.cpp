#include "console/sound/device_speaker.h"

#include <system_error>
#include <utility>

#include "console/sound/sdl_device.h"

namespace eir {

DeviceSpeaker::DeviceSpeaker(Clock& clock) : DeviceSpeaker(clock, PrepareSdlAudio()) {}

DeviceSpeaker::DeviceSpeaker(Clock& clock, StartAudio start_audio, PhaseObserver observer,
                             Nanoseconds no_answer_limit)
    : state_(std::make_shared<SpeakerState>(clock, std::move(start_audio), std::move(observer),
                                            no_answer_limit)) {
  try {
    thread_ = std::thread([state = state_] { state->Run(); });
  } catch (const std::system_error& error) {
    // No thread to spare: silent, and said so after the game.
    state_->NoThread(error.what());
  }
}

DeviceSpeaker::~DeviceSpeaker() {
  if (!thread_.joinable()) {
    return;
  }
  if (state_->End()) {
    thread_.join();
  } else {
    // Inside the sound library, waiting on a server that does not answer:
    // it keeps what it shares, and the process ends without it.
    thread_.detach();
  }
}

void DeviceSpeaker::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  state_->Play(frequency_hz, start, duration);
}

void DeviceSpeaker::StopAt(Nanoseconds time) {
  state_->StopAt(time);
}

void DeviceSpeaker::Silence() {
  state_->Silence();
}

void DeviceSpeaker::ExpectSound() {
  state_->ExpectSound();
}

ProblemOrNone DeviceSpeaker::WhyNotHeard() {
  return state_->WhyNotHeard();
}

std::unique_ptr<Speaker> OpenDeviceSpeaker(Clock& clock) {
  return std::make_unique<DeviceSpeaker>(clock);
}

}  // namespace eir
