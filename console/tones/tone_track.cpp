/*
 * Turns tones timed on the console's clock into sample ranges for the synth. Play only collects
 * them; Render and SamplesToEnd first fix the anchor, then hand the waiting tones over. A tone may
 * therefore be in either place, which is why StopAt and Silence act on both.
 */
#include "console/tones/tone_track.h"

#include <cmath>

namespace eir {

ToneTrack::ToneTrack(int sample_rate, Nanoseconds lag) : lag_(lag), synth_(sample_rate) {}

void ToneTrack::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  if (duration > Nanoseconds{0}) {
    waiting_.push_back({frequency_hz, start, start + duration});
  }
}

void ToneTrack::StopAt(Nanoseconds time) {
  while (!waiting_.empty() && waiting_.back().start >= time) {
    waiting_.pop_back();
  }
  if (!waiting_.empty()) {
    waiting_.back().end = std::min(waiting_.back().end, time);
  }
  // Times map to samples only once there is an anchor.
  if (anchored_) {
    synth_.EndAt(SampleAt(time));
  }
}

void ToneTrack::Silence() {
  waiting_.clear();
  synth_.Silence();
}

std::int64_t ToneTrack::SampleAt(Nanoseconds time) const {
  // At 48000 samples a second, a time 10 ms after the anchor lies 480 samples after
  // anchor_sample_.
  const double seconds = std::chrono::duration<double>(time - anchor_time_).count();
  return anchor_sample_ + std::llround(seconds * synth_.sample_rate());
}

void ToneTrack::HandOverWaitingTones() {
  for (const Tone& tone : waiting_) {
    const std::int64_t begin = SampleAt(tone.start);
    if (begin < synth_.position()) {
      // Asked for too late to sound where it belongs: it sounds whole from
      // now, and the tones after it keep their places behind it.
      anchor_sample_ += synth_.position() - begin;
    }
    synth_.Add(tone.frequency_hz, SampleAt(tone.start), SampleAt(tone.end));
  }
  waiting_.clear();
}

void ToneTrack::AnchorIfStarting(Nanoseconds now) {
  if (!anchored_) {
    anchored_ = true;
    anchor_sample_ = synth_.position();
    // With a lag of 20 ms, a tone starting at `now` falls 20 ms into the samples, which leaves
    // that long for requests to arrive in time.
    anchor_time_ = now - lag_;
  }
}

std::int64_t ToneTrack::SamplesToEnd(Nanoseconds now) {
  AnchorIfStarting(now);
  HandOverWaitingTones();
  return synth_.end() - synth_.position();
}

Nanoseconds ToneTrack::RenderedUntil() const {
  const double seconds =
      static_cast<double>(synth_.position() - anchor_sample_) / synth_.sample_rate();
  return anchor_time_ +
         std::chrono::duration_cast<Nanoseconds>(std::chrono::duration<double>(seconds));
}

void ToneTrack::Render(std::span<std::int16_t> out, Nanoseconds now) {
  AnchorIfStarting(now);
  // Asked before the hand-over, while a waiting tone still counts as unfinished. Even one too
  // short to cover a sample then sets finished_at_.
  const bool finished_before = finished();
  HandOverWaitingTones();
  synth_.Render(out);
  if (finished() && !finished_before) {
    finished_at_ = now;
  }
}

}  // namespace eir
