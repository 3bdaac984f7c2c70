#include "console/sound/device_speaker.h"

#include <array>
#include <new>
#include <string_view>
#include <system_error>

#include "console/sound/sdl_output.h"
#include "console/sound/silent_output.h"

namespace eir {
namespace {

// A reason for one line after the game; when even that finds no memory,
// the line says only "no sound".
void SetProblem(std::string& problem, std::string_view what, const char* detail) {
  try {
    problem = std::string(what) + detail;
  } catch (...) {
    problem.clear();
  }
}

// The first that opens plays; the silent one always does.
constexpr std::array<SoundDriver, 2> kDrivers{{
    {"SDL2", &PrepareSdlOutput, &OpenSdlOutput},
    {"silent", nullptr, &OpenSilentOutput},
}};

}  // namespace

DeviceSpeaker::DeviceSpeaker(Clock& clock) : clock_(clock) {
  for (const SoundDriver& driver : kDrivers) {
    if (driver.prepare != nullptr) {
      driver.prepare();
    }
  }
  try {
    opener_ = std::thread([this] { Open(); });
  } catch (const std::system_error& error) {
    // No thread to spare: silent, and said so after the game.
    SetProblem(problem_, "no sound: ", error.what());
    OpeningDone();
  }
}

DeviceSpeaker::~DeviceSpeaker() {
  if (opener_.joinable()) {
    opener_.join();
  }
  output_.reset();
}

void DeviceSpeaker::Open() {
  // Whatever goes wrong here (a driver's failure, no memory) leaves the game
  // silent, with a reason; nothing may escape the thread.
  try {
    for (const SoundDriver& driver : kDrivers) {
      std::string problem;
      try {
        output_ = driver.open(clock_, problem);
      } catch (const std::bad_alloc&) {
        SetProblem(problem, "no sound: ", "out of memory");
      } catch (const std::exception& error) {
        SetProblem(problem, "no sound: ", error.what());
      }
      if (output_) {
        heard_ = &driver != &kDrivers.back();
        break;
      }
      if (problem_.empty()) {
        problem_ = problem;
      }
    }
  } catch (...) {
    output_.reset();
    SetProblem(problem_, "no sound: ", "out of memory");
  }
  OpeningDone();
}

void DeviceSpeaker::OpeningDone() {
  {
    const std::lock_guard lock(mutex_);
    opened_ = true;
  }
  opening_done_.notify_all();
}

void DeviceSpeaker::WaitForOpening() {
  std::unique_lock lock(mutex_);
  opening_done_.wait(lock, [this] { return opened_; });
}

SoundOutput* DeviceSpeaker::output() {
  const std::lock_guard lock(mutex_);
  return opened_ ? output_.get() : nullptr;
}

void DeviceSpeaker::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  if (SoundOutput* output = this->output()) {
    output->Play(frequency_hz, start, duration);
  }
}

void DeviceSpeaker::StopAt(Nanoseconds time) {
  if (SoundOutput* output = this->output()) {
    output->StopAt(time);
  }
}

void DeviceSpeaker::Silence() {
  if (SoundOutput* output = this->output()) {
    output->Silence();
  }
}

bool DeviceSpeaker::WaitUntilOpen() {
  WaitForOpening();
  return heard_;
}

std::optional<std::string> DeviceSpeaker::Problem() {
  WaitForOpening();
  if (!heard_) {
    return problem_.empty() ? "no sound" : problem_;
  }
  return output_->Problem();
}

std::unique_ptr<Speaker> OpenDeviceSpeaker(Clock& clock) {
  return std::make_unique<DeviceSpeaker>(clock);
}

}  // namespace eir
