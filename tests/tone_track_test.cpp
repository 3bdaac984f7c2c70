#include "console/tones/tone_track.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/console.h"
#include "support/sound_analysis.h"

namespace eir {
namespace {

using std::chrono::milliseconds;
using testing::FindSounds;

constexpr int kRate = 48000;
constexpr Nanoseconds kLag = milliseconds(20);

double Samples(Nanoseconds time) {
  return std::chrono::duration<double>(time).count() * kRate;
}

double Length(const testing::Sound& sound) {
  return static_cast<double>(sound.end - sound.start);
}

// A device that renders a block every 5 ms of the console's clock, as a
// sound card plays: the track's samples are what it would have played.
class FakeDevice {
 public:
  explicit FakeDevice(ToneTrack& track) : track_(track) {}

  // Renders up to `until`; `before_each_block` runs at each block's time,
  // as the console's thread would between the device's blocks.
  void RunUntil(Nanoseconds until, const std::function<void(Nanoseconds)>& before_each_block = {}) {
    while (now_ < until) {
      if (before_each_block) {
        before_each_block(now_);
      }
      std::vector<std::int16_t> block(240);
      track_.Render(block, now_);
      samples_.insert(samples_.end(), block.begin(), block.end());
      now_ += milliseconds(5);
    }
  }
  void SkipTo(Nanoseconds time) { now_ = time; }
  std::vector<testing::Sound> Sounds() const {
    return FindSounds(samples_, kRate, SquareWaveSynth::kAmplitude);
  }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  ToneTrack& track_;
  Nanoseconds now_{0};
  std::vector<std::int16_t> samples_;
};

class ToneTrackTest : public ::testing::Test {
 protected:
  ToneTrack track{kRate, kLag};
  FakeDevice device{track};
};

TEST_F(ToneTrackTest, AToneSoundsTheLagBehindTheClockForExactlyItsDuration) {
  device.SkipTo(milliseconds(100));  // the device starts at 100 ms: sample 0 is at 80 ms
  track.Play(100, milliseconds(100), kClockTick);
  device.RunUntil(milliseconds(400));
  const auto sounds = device.Sounds();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(static_cast<double>(sounds[0].start), Samples(kLag) + 24, 1);
  EXPECT_NEAR(Length(sounds[0]), Samples(kClockTick), 2);
  EXPECT_NEAR(sounds[0].frequency_hz, 100, 2);
}

// The rules screen: 50 Hz for 2 ticks, then 16 times 40 Hz for a tick, each
// handed over late by the console's thread.
TEST_F(ToneTrackTest, BackToBackTonesHandedOverLateJoinIntoOneSoundOfTheirLength) {
  for (const Nanoseconds late : {milliseconds(0), milliseconds(7), milliseconds(14)}) {
    ToneTrack rules(kRate, kLag);
    FakeDevice card(rules);
    std::vector<std::pair<int, int>> tones = {{50, 2}};
    tones.insert(tones.end(), 16, {40, 1});
    std::size_t next = 0;
    Nanoseconds start{0};
    card.RunUntil(milliseconds(1500), [&](Nanoseconds now) {
      while (next < tones.size() && start + late <= now) {
        const Nanoseconds duration = kClockTick * tones[next].second;
        rules.Play(tones[next].first, start, duration);
        start += duration;
        ++next;
      }
    });
    const auto sounds = card.Sounds();
    ASSERT_EQ(sounds.size(), 1U) << late.count();
    EXPECT_NEAR(Length(sounds[0]), Samples(kClockTick * 18), 2) << late.count();
  }
}

TEST_F(ToneTrackTest, AToneHandedOverLaterThanTheLagKeepsItsLengthAndWhatFollowsItsPlace) {
  track.Play(100, Nanoseconds{0}, kClockTick);
  device.RunUntil(kClockTick + milliseconds(30));  // the next tone is 30 ms late
  track.Play(60, kClockTick, kClockTick);
  track.Play(0, kClockTick * 2, kClockTick);
  track.Play(100, kClockTick * 3, kClockTick);
  device.RunUntil(milliseconds(600));
  const auto sounds = device.Sounds();
  ASSERT_EQ(sounds.size(), 3U);
  EXPECT_NEAR(Length(sounds[0]), Samples(kClockTick), 2);
  EXPECT_NEAR(Length(sounds[1]), Samples(kClockTick), 2);  // late, but whole
  EXPECT_NEAR(sounds[1].frequency_hz, 60, 2);
  EXPECT_NEAR(static_cast<double>(sounds[2].start - sounds[1].end), Samples(kClockTick), 2);
  EXPECT_NEAR(Length(sounds[2]), Samples(kClockTick), 2);
}

// The farewell, then the end of the program a moment after its last beep.
TEST_F(ToneTrackTest, StopAtLetsWhatCameBeforeSoundInFullAndNothingAfter) {
  Nanoseconds start{0};
  for (const int frequency_hz : {100, 0, 100, 0, 60, 0}) {
    track.Play(frequency_hz, start, kClockTick);
    start += kClockTick;
  }
  device.RunUntil(kClockTick * 5);  // the sound runs the lag behind: the 60 Hz beep is not over
  track.StopAt(kClockTick * 5 + milliseconds(1));
  EXPECT_FALSE(track.finished());
  device.RunUntil(milliseconds(800));
  const auto sounds = device.Sounds();
  ASSERT_EQ(sounds.size(), 3U);
  EXPECT_NEAR(Length(sounds[2]), Samples(kClockTick), 2);
  EXPECT_NEAR(sounds[2].frequency_hz, 60, 1.5);
  for (std::size_t i = sounds[2].end + 48; i < device.samples().size(); ++i) {
    ASSERT_EQ(device.samples()[i], 0) << i;
  }
  EXPECT_TRUE(track.finished());
}

TEST_F(ToneTrackTest, StopAtCutsATone) {
  track.Play(150, Nanoseconds{0}, kClockTick * 2);
  device.RunUntil(milliseconds(30));
  track.StopAt(milliseconds(50));
  device.RunUntil(milliseconds(400));
  const auto sounds = device.Sounds();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(Length(sounds[0]), Samples(milliseconds(50)), 2);
}

TEST_F(ToneTrackTest, FinishedOnceTheLastSampleIsRenderedAndSaysWhen) {
  EXPECT_TRUE(track.finished());
  track.Play(40, Nanoseconds{0}, kClockTick);
  EXPECT_FALSE(track.finished());
  device.RunUntil(milliseconds(70));
  EXPECT_FALSE(track.finished());  // rendered up to 50 ms of the clock, 20 ms behind
  device.RunUntil(milliseconds(200));
  EXPECT_TRUE(track.finished());
  // The block that held the end (at 54.9 ms of the clock) went at 75 ms.
  EXPECT_EQ(track.finished_at(), milliseconds(75));
}

TEST_F(ToneTrackTest, AfterTheDeviceStopsTheNextStartFixesTheClockAfresh) {
  track.Play(40, Nanoseconds{0}, kClockTick);
  device.RunUntil(milliseconds(200));
  track.DeviceStopped();
  device.SkipTo(milliseconds(3000));
  const std::size_t before = device.samples().size();
  track.Play(100, milliseconds(3000), kClockTick);
  device.RunUntil(milliseconds(3200));
  const auto sounds = device.Sounds();
  ASSERT_EQ(sounds.size(), 2U);
  EXPECT_NEAR(static_cast<double>(sounds[1].start - before), Samples(kLag) + 24, 1);
  EXPECT_NEAR(Length(sounds[1]), Samples(kClockTick), 2);
}

TEST_F(ToneTrackTest, SilenceDropsEverythingAtOnce) {
  track.Play(150, Nanoseconds{0}, kClockTick * 2);
  track.Play(100, kClockTick * 2, kClockTick);
  device.RunUntil(milliseconds(60));
  track.Silence();
  const std::size_t silenced_at = device.samples().size();
  device.RunUntil(milliseconds(400));
  for (std::size_t i = silenced_at + 48; i < device.samples().size(); ++i) {
    ASSERT_EQ(device.samples()[i], 0) << i;
  }
  EXPECT_TRUE(track.finished());
}

// A device that is handed each tone's samples as the tone is asked for, as
// the browser's is: exactly up to the end of the last tone, so that the
// rules' tones, each asked for when the one before has ended, still join
// into one sound; a device that stopped begins afresh at its lag.
TEST(ToneTrackAhead, RenderingToTheEndOfEachToneJoinsTonesThatFollowAtOnce) {
  ToneTrack track(kRate, kLag);
  std::vector<std::int16_t> samples;
  const auto render_ahead = [&](Nanoseconds now) {
    std::vector<std::int16_t> block(static_cast<std::size_t>(track.SamplesToEnd(now)));
    track.Render(block, now);
    samples.insert(samples.end(), block.begin(), block.end());
  };
  Nanoseconds start{0};
  for (const auto& [frequency, ticks] : {std::pair{50, 2}, std::pair{40, 1}, std::pair{40, 1}}) {
    const Nanoseconds duration = kClockTick * ticks;
    track.Play(frequency, start, duration);
    render_ahead(start + milliseconds(3));  // the console wakes a little late
    start += duration;
  }
  EXPECT_NEAR(Samples(track.RenderedUntil()), Samples(start), 1);
  std::vector<testing::Sound> sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  // The first samples stood the lag behind the console's late wake-up.
  EXPECT_NEAR(static_cast<double>(sounds[0].start), Samples(kLag - milliseconds(3)) + 24, 1);
  // The device fades the last tone out: the samples end with it.
  EXPECT_NEAR(Length(sounds[0]), Samples(kClockTick * 4) - 24, 2);

  track.DeviceStopped();
  const std::size_t before = samples.size();
  track.Play(100, milliseconds(2000), kClockTick);
  render_ahead(milliseconds(2000));
  sounds = FindSounds(
      std::vector<std::int16_t>(samples.begin() + static_cast<long>(before), samples.end()), kRate,
      SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(static_cast<double>(sounds[0].start), Samples(kLag) + 24, 1);
}

}  // namespace
}  // namespace eir
