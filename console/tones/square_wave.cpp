/*
 * Queues tones as ordered segments that do not overlap, and renders them one sample at a time.
 * Each sample drops the segments already passed, moves the gain one step towards on or off, and
 * advances the phase, so tones start and end on a short ramp.
 */
#include "console/tones/square_wave.h"

#include <algorithm>

namespace eir {

// At 48000 samples a second the step is about 0.0208, so full gain takes 48 samples.
SquareWaveSynth::SquareWaveSynth(int sample_rate)
    : sample_rate_(sample_rate), ramp_step_(1000.0 / sample_rate) {}

void SquareWaveSynth::Add(int frequency_hz, std::int64_t begin, std::int64_t end) {
  const std::int64_t earliest = segments_.empty() ? position_ : segments_.back().end;
  // With the last tone ending at 100, [80, 150) becomes [100, 150), and [80, 90) is dropped as
  // empty.
  begin = std::max(begin, earliest);
  if (end > begin) {
    segments_.push_back({frequency_hz, begin, end});
  }
}

void SquareWaveSynth::EndAt(std::int64_t sample) {
  while (!segments_.empty() && segments_.back().begin >= sample) {
    segments_.pop_back();
  }
  if (!segments_.empty()) {
    segments_.back().end = std::min(segments_.back().end, sample);
  }
}

void SquareWaveSynth::Silence() {
  segments_.clear();
}

void SquareWaveSynth::Render(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    while (!segments_.empty() && segments_.front().end <= position_) {
      segments_.pop_front();
    }
    double target = 0;
    if (!segments_.empty() && segments_.front().begin <= position_ &&
        segments_.front().frequency_hz > 0) {
      // Set only while a tone sounds, so the fade after it keeps its pitch.
      frequency_hz_ = segments_.front().frequency_hz;
      target = 1;
    }
    // Clamping to the target lets the gain reach exactly 0, which finished() tests for.
    gain_ = target > gain_ ? std::min(target, gain_ + ramp_step_)
                           : std::max(target, gain_ - ramp_step_);
    if (gain_ > 0 && frequency_hz_ > 0) {
      phase_ += static_cast<double>(frequency_hz_) / sample_rate_;
      phase_ -= static_cast<double>(static_cast<int>(phase_));
      const double level = phase_ < 0.5 ? kAmplitude : -kAmplitude;
      sample = static_cast<std::int16_t>(level * gain_);
    } else {
      sample = 0;
    }
    ++position_;
  }
}

}  // namespace eir
