// How soon a tone is heard: from the speaker's Start to its first sample
// going to the device, on SDL's file-writing driver (no sound card needed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/sound/sdl_speaker.h"

int main() {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  eir::SdlSpeaker speaker;
  if (!speaker.WaitUntilOpen()) {
    std::printf("no device: %s\n", speaker.Problem().value_or("").c_str());
    return 1;
  }
  std::vector<double> delays_ms;
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(70 + i % 7));  // a fresh start each time
    speaker.Start(100, eir::kClockTick);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (const auto delay = speaker.LastStartDelay()) {
      delays_ms.push_back(std::chrono::duration<double, std::milli>(*delay).count());
    }
  }
  std::sort(delays_ms.begin(), delays_ms.end());
  const double buffer_ms =
      std::chrono::duration<double, std::milli>(speaker.DeviceBufferDuration()).count();
  std::printf(
      "Tone to first sample handed to the device: median %.1f ms, max %.1f ms; plus the device "
      "buffer of %.1f ms: at most %.1f ms (%zu tones)\n",
      delays_ms[delays_ms.size() / 2], delays_ms.back(), buffer_ms, delays_ms.back() + buffer_ms,
      delays_ms.size());
  return 0;
}
