#pragma once
// The speaker of a web page: the console's tones rendered by the shared
// square wave at one fixed delay behind the console's clock, and handed to
// the page's sound as each is asked for, so that the page plays them while
// the game sleeps.

#include <cstdint>
#include <vector>

#include "console/clock.h"
#include "console/speaker.h"
#include "console/tones/tone_track.h"
#include "console/web/page.h"

namespace eir {

// From a tone's start on the console's clock until it is heard, less the
// page's own latency: what a late wake-up of the page may take before the
// next of back-to-back tones comes too late to join. 30 ms broke the rules'
// sound with six browsers at work on one machine; 60 ms did not.
inline constexpr Nanoseconds kWebSoundDelay = std::chrono::milliseconds(60);

class WebSpeaker final : public Speaker {
 public:
  WebSpeaker(PageSound& sound, Clock& clock);
  // Lets what was asked for be heard, for a bounded time.
  ~WebSpeaker() override;
  WebSpeaker(const WebSpeaker&) = delete;
  WebSpeaker& operator=(const WebSpeaker&) = delete;

  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) override;
  void StopAt(Nanoseconds time) override;
  void Silence() override;
  ProblemOrNone WhyNotHeard() override;

 private:
  // Hands the page every sample up to the end of the last tone.
  void RenderAhead();

  PageSound& sound_;
  Clock& clock_;
  int sample_rate_;
  ToneTrack track_;
  std::vector<std::int16_t> block_;
  std::vector<float> samples_;
};

}  // namespace eir
