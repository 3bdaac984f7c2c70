#pragma once
// Reading a square wave back: where its sounds are, how long, how high.

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace eir::testing {

struct Sound {
  std::size_t start = 0;  // first sample
  std::size_t end = 0;    // one past the last sample
  double frequency_hz = 0;
};

// Runs of samples at half the amplitude or more; the ramps at both ends
// are symmetric, so the runs are as long as the tones.
inline std::vector<Sound> FindSounds(const std::vector<std::int16_t>& samples, int sample_rate,
                                     double amplitude) {
  std::vector<Sound> sounds;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (std::abs(samples[i]) < amplitude / 2) {
      ++i;
      continue;
    }
    Sound sound{i, i, 0};
    int sign_changes = 0;
    std::size_t first_change = 0;
    std::size_t last_change = 0;
    while (i < samples.size() && std::abs(samples[i]) >= amplitude / 2) {
      if (i > sound.start && (samples[i] > 0) != (samples[i - 1] > 0)) {
        if (sign_changes == 0)
          first_change = i;
        last_change = i;
        ++sign_changes;
      }
      ++i;
    }
    sound.end = i;
    if (sign_changes >= 2) {
      // Half periods between the first and the last change of sign.
      const double half_periods = sign_changes - 1;
      sound.frequency_hz =
          half_periods / 2.0 / (static_cast<double>(last_change - first_change) / sample_rate);
    }
    sounds.push_back(sound);
  }
  return sounds;
}

}  // namespace eir::testing
