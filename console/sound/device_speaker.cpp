#include "console/sound/device_speaker.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "console/sound/sdl_device.h"
#include "console/sound/speaker_state.h"

namespace eir {

DeviceSpeaker::DeviceSpeaker(Clock& clock) : state_(std::make_shared<SpeakerState>(clock)) {
  PrepareSdlDevice();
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

ProblemOrNone DeviceSpeaker::WhyNotHeard() {
  if (std::optional<std::string> why = state_->Problem()) {
    return Problem{std::move(*why)};
  }
  return std::nullopt;
}

std::unique_ptr<Speaker> OpenDeviceSpeaker(Clock& clock) {
  return std::make_unique<DeviceSpeaker>(clock);
}

}  // namespace eir
