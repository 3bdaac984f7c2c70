/*
 * Queues tones as sample ranges and renders them to 16-bit samples, with time counted only in
 * samples rendered. Scheduling keeps the ranges ordered and free of overlap, so rendering need
 * only look at the front one. Nothing here locks, so the caller must serialize calls from
 * different threads.
 */
#include "console/sound/square_wave.h"

#include <algorithm>

namespace eir {

SquareWaveSynth::SquareWaveSynth(int sample_rate)
    : sample_rate_(sample_rate),
      join_samples_(sample_rate / 50),  // 20 ms
      ramp_step_(1000.0 / sample_rate) {}

std::int64_t SquareWaveSynth::Schedule(int frequency_hz, std::int64_t length_samples,
                                       std::int64_t earliest_sample) {
  std::int64_t start = std::max(earliest_sample, position_);
  // Only a tone whose end is still to be rendered can be joined; one that
  // is over is over, and before the first tone (or after a silence) there
  // is none.
  const bool previous_still_ahead = can_join_ && scheduled_end_ >= position_;
  // At 48000 Hz the limit is 960 samples: with the previous end at 1000, a start of 1500 moves
  // back to 1000, while 2000 keeps its gap. An earlier start gives a negative difference and
  // queues behind.
  if (previous_still_ahead && start - scheduled_end_ <= join_samples_) {
    start = scheduled_end_;
  }
  segments_.push_back({frequency_hz, start, start + length_samples});
  scheduled_end_ = start + length_samples;
  can_join_ = true;
  return start;
}

void SquareWaveSynth::Silence() {
  segments_.clear();
  scheduled_end_ = position_;
  // Without this, the end just set would pass for a tone to join and pull the next start back to
  // here.
  can_join_ = false;
}

void SquareWaveSynth::Render(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    while (!segments_.empty() && segments_.front().end <= position_) {
      segments_.pop_front();
    }
    double target = 0;
    if (!segments_.empty() && segments_.front().start <= position_) {
      const Segment& now = segments_.front();
      if (now.start == position_) {
        last_tone_began_at_ = position_;
      }
      if (now.frequency_hz > 0) {
        frequency_hz_ = now.frequency_hz;
        target = 1;
      }
    }
    // The clamps stop the ramp exactly at its target, so a fade-out reaches zero.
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
