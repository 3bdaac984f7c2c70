#include "console/sound/sdl_output.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <span>
#include <thread>

#include "console/sound/tone_track.h"

namespace eir {
namespace {

using namespace sdl_output;
using SteadyClock = std::chrono::steady_clock;

constexpr Nanoseconds kBuffer = std::chrono::duration_cast<Nanoseconds>(
    std::chrono::duration<double>(static_cast<double>(kBufferSamples) / kSampleRate));
// The first block after the device starts goes into an empty stream and is
// heard almost at once.
constexpr Nanoseconds kFirstBlockHeardAfter = std::chrono::milliseconds(2);
// A block rendered later waits behind the server's buffer and SDL's: this
// long at most until its last sample is heard.
constexpr Nanoseconds kHeardAfterRendering =
    std::chrono::milliseconds(kServerBufferMs) + 2 * kBuffer + std::chrono::milliseconds(5);

std::string SdlProblem(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

SDL_AudioSpec WantedFormat(void* output, SDL_AudioCallback callback) {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = callback;
  wanted.userdata = output;
  return wanted;
}

// SDL's audio subsystem, held for as long as the output lives; SDL counts
// its users, so a front end's own use of SDL is not disturbed.
class AudioSubsystem {
 public:
  AudioSubsystem() : initialised_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  ~AudioSubsystem() {
    if (initialised_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;
  bool initialised() const { return initialised_; }

 private:
  bool initialised_;
};

class SdlOutput final : public SoundOutput {
 public:
  explicit SdlOutput(Clock& clock) : clock_(clock) {}
  ~SdlOutput() override;
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

  // Opens the device once to see that it works, and starts the thread that
  // opens and closes it from then on. Returns the problem, if any.
  std::optional<std::string> Start();

  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) override;
  void StopAt(Nanoseconds time) override;
  void Silence() override;
  std::optional<std::string> Problem() override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int length);
  void Render(std::span<std::int16_t> out);
  std::optional<std::string> OpenDevice();
  void CloseDevice();
  void Run();
  void RunDevice(std::unique_lock<std::mutex>& lock);
  void WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds time);
  bool MayStop() const;
  Nanoseconds StopTime() const;

  AudioSubsystem audio_;  // first, so that it is let go last
  Clock& clock_;
  // Touched only by the thread that opens and closes the device.
  SDL_AudioDeviceID device_ = 0;

  // Guards everything below; the audio callback takes it too, so nothing
  // here calls into SDL while holding it (SDL's own lock is taken first in
  // the callback's thread).
  std::mutex mutex_;
  std::condition_variable changed_;
  ToneTrack track_{kSampleRate, kDelay - kFirstBlockHeardAfter};
  // The device is being closed: the callback renders silence and leaves
  // the tones for the next opening.
  bool closing_ = false;
  bool played_since_opening_ = false;
  bool ending_ = false;
  Nanoseconds end_by_{0};
  bool broken_ = false;
  std::string problem_;
  // Last, so that everything the thread touches exists before it starts.
  std::thread thread_;
};

std::optional<std::string> SdlOutput::Start() {
  if (!audio_.initialised()) {
    return SdlProblem("no sound");
  }
  if (auto problem = OpenDevice()) {
    return problem;
  }
  thread_ = std::thread([this] { Run(); });
  return std::nullopt;
}

SdlOutput::~SdlOutput() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    end_by_ = clock_.Now() + kPlayOutLimit;
  }
  changed_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
  }
  CloseDevice();
}

std::optional<std::string> SdlOutput::OpenDevice() {
  const SDL_AudioSpec wanted = WantedFormat(this, &SdlOutput::Callback);
  SDL_AudioSpec obtained{};
  // The device converts whatever it has from this one format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    return SdlProblem("no sound");
  }
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
  return std::nullopt;
}

void SdlOutput::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlOutput::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  {
    const std::lock_guard lock(mutex_);
    if (broken_) {
      return;
    }
    try {
      track_.Play(frequency_hz, start, duration);
      played_since_opening_ = true;
    } catch (const std::bad_alloc&) {
      return;  // a tone is not worth stopping the game for
    }
  }
  changed_.notify_all();
}

void SdlOutput::StopAt(Nanoseconds time) {
  const std::lock_guard lock(mutex_);
  track_.StopAt(time);
}

void SdlOutput::Silence() {
  const std::lock_guard lock(mutex_);
  track_.Silence();
}

std::optional<std::string> SdlOutput::Problem() {
  const std::lock_guard lock(mutex_);
  if (problem_.empty()) {
    return std::nullopt;
  }
  return problem_;
}

void SdlOutput::Callback(void* self, std::uint8_t* stream, int length) {
  static_cast<SdlOutput*>(self)->Render(
      std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                              static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

void SdlOutput::Render(std::span<std::int16_t> out) {
  bool finished = false;
  {
    const std::lock_guard lock(mutex_);
    if (closing_) {
      std::fill(out.begin(), out.end(), std::int16_t{0});
      return;
    }
    const bool finished_before = track_.finished();
    try {
      track_.Render(out, clock_.Now());
    } catch (const std::bad_alloc&) {
      std::fill(out.begin(), out.end(), std::int16_t{0});
      track_.Silence();
    }
    finished = track_.finished() && !finished_before;
  }
  if (finished) {
    changed_.notify_all();
  }
}

void SdlOutput::Run() {
  std::unique_lock lock(mutex_);
  try {
    for (;;) {
      RunDevice(lock);
      closing_ = true;
      played_since_opening_ = false;
      lock.unlock();
      const bool lost = SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
      CloseDevice();
      lock.lock();
      closing_ = false;
      track_.DeviceStopped();
      if (lost) {
        // Unplugged, or the sound server went away: silent from now on.
        problem_ = "the sound device stopped working; the game went on silent";
        break;
      }
      changed_.wait(lock, [this] { return ending_ || !track_.finished(); });
      if (ending_ && (track_.finished() || clock_.Now() >= end_by_)) {
        return;
      }
      lock.unlock();
      std::optional<std::string> problem = OpenDevice();
      lock.lock();
      if (problem) {
        problem_ = "the sound device stopped working; the game went on silent";
        break;
      }
    }
  } catch (const std::exception& error) {
    if (!lock.owns_lock()) {
      lock.lock();
    }
    problem_ = std::string("sound stopped: ") + error.what();
  }
  broken_ = true;
  track_.Silence();
}

bool SdlOutput::MayStop() const {
  const Nanoseconds now = clock_.Now();
  if (ending_ && now >= end_by_) {
    return true;
  }
  return track_.finished() && now >= StopTime();
}

Nanoseconds SdlOutput::StopTime() const {
  return track_.finished_at() + kHeardAfterRendering +
         (played_since_opening_ && !ending_ ? kKeepOpenAfterSound : Nanoseconds{0});
}

// While the device is open: until everything asked for has been heard, or
// the end of the program allows no more waiting.
void SdlOutput::RunDevice(std::unique_lock<std::mutex>& lock) {
  while (!MayStop()) {
    if (track_.finished()) {
      WaitUntil(lock, ending_ ? std::min(StopTime(), end_by_) : StopTime());
    } else if (ending_) {
      WaitUntil(lock, end_by_);
    } else {
      changed_.wait(lock);
    }
  }
}

void SdlOutput::WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds time) {
  const Nanoseconds left = time - clock_.Now();
  if (left > Nanoseconds{0}) {
    changed_.wait_for(lock, left);
  }
}

}  // namespace

void PrepareSdlOutput() {
  // The game's own handlers deal with signals.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL asks PulseAudio to keep no more than its own small buffer ready;
  // the client library takes a larger one from here. A user's own choice
  // stands.
  setenv("PULSE_LATENCY_MSEC", std::to_string(kServerBufferMs).c_str(), 0);
}

std::unique_ptr<SoundOutput> OpenSdlOutput(Clock& clock, std::string& problem) {
  auto output = std::make_unique<SdlOutput>(clock);
  if (auto failed = output->Start()) {
    problem = *failed;
    return nullptr;  // its destructor lets the subsystem go
  }
  return output;
}

}  // namespace eir
