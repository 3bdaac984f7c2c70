#include "console/web/web_speaker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace eir {
namespace {

// Blocks of this many samples at most go to the page at once.
constexpr std::int64_t kBlockSamples = 4096;

}  // namespace

WebSpeaker::WebSpeaker(PageSound& sound, Clock& clock)
    : sound_(sound),
      clock_(clock),
      sample_rate_(sound.SampleRate()),
      track_(std::max(sample_rate_, 1), kWebSoundDelay) {}

WebSpeaker::~WebSpeaker() {
  if (sample_rate_ > 0) {
    sound_.SleepWhilePlaying(std::chrono::duration_cast<std::chrono::milliseconds>(kPlayOutLimit));
  }
}

void WebSpeaker::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  if (sample_rate_ <= 0) {
    return;
  }
  if (!sound_.Playing()) {
    // The page has played all it had: its next samples fix the clock afresh.
    track_.DeviceStopped();
  }
  track_.Play(frequency_hz, start, duration);
  RenderAhead();
}

void WebSpeaker::RenderAhead() {
  const Nanoseconds now = clock_.Now();
  for (std::int64_t left = track_.SamplesToEnd(now); left > 0;) {
    const std::int64_t count = std::min(left, kBlockSamples);
    block_.resize(static_cast<std::size_t>(count));
    track_.Render(block_, now);
    samples_.resize(block_.size());
    std::transform(block_.begin(), block_.end(), samples_.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0F; });
    sound_.Queue(samples_);
    left -= count;
  }
}

void WebSpeaker::StopAt(Nanoseconds time) {
  if (sample_rate_ <= 0) {
    return;
  }
  track_.StopAt(time);
  if (sound_.Playing()) {
    // The page holds samples up to the end of the last tone: those from
    // `time` on go.
    const double seconds = std::chrono::duration<double>(track_.RenderedUntil() - time).count();
    const auto after = static_cast<std::int64_t>(std::llround(seconds * sample_rate_));
    if (after > 0) {
      sound_.DropLast(after);
    }
  }
}

void WebSpeaker::Silence() {
  if (sample_rate_ <= 0) {
    return;
  }
  track_.Silence();
  sound_.Flush();
}

ProblemOrNone WebSpeaker::WhyNotHeard() {
  if (std::optional<std::string> why = sound_.Problem()) {
    return Problem{std::move(*why)};
  }
  return std::nullopt;
}

}  // namespace eir
