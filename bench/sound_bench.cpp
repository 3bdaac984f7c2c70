// How soon a tone is heard: from the console's `Tone` call to its first
// sample played by a private PulseAudio server's null sink (recorded from
// its monitor), for the first tone (SDL is loaded for it), and then for
// tones asked for while the device is closed and while it is still open
// from the sound before. Optionally with a busy loop on every core.
// Figures only; nothing here passes or fails.
//
// Usage: eir_sound_bench [--busy]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/sound/device_speaker.h"
#include "console/sound/device_timing.h"
#include "measuring.h"
#include "support/pulse_server.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using eir::bench::BusyCores;
using eir::bench::Percentile;
using eir::testing::MonitorRecorder;
using eir::testing::PulseServer;

// The console's pacing on the real clock, with no screen and no keys.
class SleepingIo final : public eir::Io {
 public:
  explicit SleepingIo(eir::SystemClock& clock) : clock_(clock) {}
  void Present(const eir::Screen& /*screen*/) override {}
  void WaitForInput(std::optional<eir::Nanoseconds> deadline,
                    std::vector<eir::InputEvent>& /*events*/) override {
    if (deadline) {
      std::this_thread::sleep_for(*deadline - clock_.Now());
    }
  }

 private:
  eir::SystemClock& clock_;
};

void Print(const char* what, const std::vector<double>& delays_ms) {
  std::printf("  %s: median %.1f ms, 99th percentile %.1f ms, most %.1f ms (%zu tones)\n", what,
              Percentile(delays_ms, 50), Percentile(delays_ms, 99), Percentile(delays_ms, 100),
              delays_ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;
  PulseServer server;
  MonitorRecorder recorder(server);
  if (!recorder.recording()) {
    std::printf("-- Tone to its first sample: not measured (%s)\n", recorder.error().c_str());
    return 0;
  }
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  setenv("PULSE_SERVER", server.address().c_str(), 1);
  std::vector<SteadyClock::time_point> first;
  std::vector<SteadyClock::time_point> after_pause;
  std::vector<SteadyClock::time_point> while_open;
  eir::ProblemOrNone problem;
  {
    eir::SystemClock clock;
    eir::DeviceSpeaker speaker(clock);
    const BusyCores load(busy);
    SleepingIo io(clock);
    eir::Console console(io, speaker, clock);
    for (int i = 0; i < 101; ++i) {
      // Every other tone after a pause long enough for the device to close,
      // the others soon after the sound before, as in a run of key presses.
      const bool pause = i % 2 == 1;
      std::this_thread::sleep_for(pause ? std::chrono::milliseconds(700 + i % 7 * 13)
                                        : std::chrono::milliseconds(150 + i % 5 * 17));
      (i == 0 ? first : pause ? after_pause : while_open).push_back(SteadyClock::now());
      console.Tone(100, 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    problem = speaker.WhyNotHeard();
  }
  if (problem) {
    std::printf("-- no sound: %s\n", problem->line.c_str());
    return 0;
  }
  const auto samples = recorder.Stop();
  const auto delays = [&](const std::vector<SteadyClock::time_point>& calls) {
    std::vector<double> ms;
    for (const auto call : calls) {
      const double from = std::chrono::duration<double>(call - recorder.TimeOf(0)).count();
      for (auto i = static_cast<std::size_t>(std::max(0.0, from * PulseServer::kSampleRate));
           i < samples.size(); ++i) {
        if (samples[i] != 0) {
          ms.push_back(
              std::chrono::duration<double, std::milli>(recorder.TimeOf(i) - call).count());
          break;
        }
      }
    }
    return ms;
  };
  std::printf(
      "-- Tone to its first sample played, through PulseAudio%s, as %s (SDL buffer %d samples, "
      "server buffer %d ms, delay %.0f ms)\n",
      busy ? ", a busy loop on every core" : "", getuid() == 0 ? "root" : "an ordinary user",
      eir::sdl_device::kBufferSamples, eir::sdl_device::kServerBufferMs,
      std::chrono::duration<double, std::milli>(eir::sdl_device::kDelay).count());
  Print("the first tone, SDL loaded and the device opened for it", delays(first));
  Print("the device closed, opened for the tone", delays(after_pause));
  Print("the device still open", delays(while_open));
  std::vector<double> all = delays(after_pause);
  const std::vector<double> open = delays(while_open);
  all.insert(all.end(), open.begin(), open.end());
  Print("all", all);
  return 0;
}
