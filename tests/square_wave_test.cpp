#include "console/sound/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sound_analysis.h"

namespace eir {
namespace {

using testing::FindSounds;
using testing::Milliseconds;

constexpr int kRate = 48000;
constexpr std::int64_t kTick = 2637;  // 1/18.2 s at 48 kHz

std::vector<std::int16_t> RenderAll(SquareWaveSynth& synth, std::size_t count,
                                    std::size_t block = 240) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t at = 0; at < count; at += block) {
    synth.Render(std::span(samples).subspan(at, std::min(block, count - at)));
  }
  return samples;
}

TEST(SquareWave, AToneHasItsFrequencyAndItsLength) {
  const struct {
    int frequency_hz;
    std::int64_t length;
  } cases[] = {{40, kTick}, {150, 2 * kTick}, {100, kTick},
               {60, kTick}, {1000, 480},      {32767, 4800}};
  for (const auto& c : cases) {
    SquareWaveSynth synth(kRate);
    synth.Schedule(c.frequency_hz, c.length, 1000);
    const auto sounds = FindSounds(RenderAll(synth, 30000), kRate, SquareWaveSynth::kAmplitude);
    ASSERT_EQ(sounds.size(), 1U) << c.frequency_hz;
    EXPECT_NEAR(static_cast<double>(sounds[0].start), 1000, 48) << c.frequency_hz;
    EXPECT_NEAR(static_cast<double>(sounds[0].end - sounds[0].start), static_cast<double>(c.length),
                48)
        << c.frequency_hz;
    if (c.frequency_hz < 10000) {
      EXPECT_NEAR(sounds[0].frequency_hz, c.frequency_hz, c.frequency_hz * 0.02) << c.frequency_hz;
    }
  }
}

TEST(SquareWave, TonesAskedForBackToBackSoundAsOne) {
  SquareWaveSynth synth(kRate);
  std::vector<std::int16_t> samples;
  // Each request comes a tick after the one before by the console's clock;
  // the device's position then is known only to a block of 240 samples,
  // and the speaker asks for one block and a little more ahead of it.
  for (int tone = 0; tone < 16; ++tone) {
    const std::int64_t position = 500 + tone * kTick + (tone % 3) * 120 - 120;
    std::vector<std::int16_t> block(
        static_cast<std::size_t>(std::max<std::int64_t>(position - synth.position(), 0)));
    synth.Render(block);
    samples.insert(samples.end(), block.begin(), block.end());
    synth.Schedule(40, kTick, synth.position() + 240 + 72);
  }
  std::vector<std::int16_t> tail(20000);
  synth.Render(tail);
  samples.insert(samples.end(), tail.begin(), tail.end());
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(Milliseconds(sounds[0].end - sounds[0].start, kRate), 16 * 1000 / 18.2, 1.0);
  EXPECT_NEAR(sounds[0].frequency_hz, 40, 0.5);
}

TEST(SquareWave, AFirstToneBeginsWhereAskedEvenBeforeAnythingIsRendered) {
  SquareWaveSynth synth(kRate);
  EXPECT_EQ(synth.Schedule(40, kTick, 336), 336);  // nothing to join at position 0
  synth.Silence();
  EXPECT_EQ(synth.Schedule(40, kTick, 500), 500);          // nor after a silence
  EXPECT_EQ(synth.Schedule(40, kTick, 520), 500 + kTick);  // but right behind a tone
}

TEST(SquareWave, SilentTonesSeparateSoundsByTheirLength) {
  SquareWaveSynth synth(kRate);
  synth.Schedule(100, kTick, 0);
  synth.Schedule(0, kTick, 0);
  synth.Schedule(100, kTick, 0);
  synth.Schedule(0, kTick, 0);
  synth.Schedule(60, kTick, 0);
  synth.Schedule(0, kTick, 0);
  const auto samples = RenderAll(synth, 40000);
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(static_cast<double>(sounds[i].end - sounds[i].start), kTick, 48) << i;
  }
  EXPECT_NEAR(static_cast<double>(sounds[1].start - sounds[0].end), kTick, 48);
  EXPECT_NEAR(static_cast<double>(sounds[2].start - sounds[1].end), kTick, 48);
  EXPECT_NEAR(sounds[2].frequency_hz, 60, 1.5);
  // Nothing after the end but the fade of a millisecond.
  for (std::size_t i = sounds[2].end + 48; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << i;
  }
}

TEST(SquareWave, EdgesRampInsteadOfClicking) {
  SquareWaveSynth synth(kRate);
  synth.Schedule(100, kTick, 0);
  const auto samples = RenderAll(synth, 2 * kTick);
  int largest_step = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] > 0) == (samples[i - 1] > 0) || samples[i] == 0 || samples[i - 1] == 0) {
      largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    }
  }
  // Within a half period and at the ends, the level moves by ramp steps only.
  EXPECT_LT(largest_step, SquareWaveSynth::kAmplitude / 40);
}

TEST(SquareWave, SilenceStopsWhatSounds) {
  SquareWaveSynth synth(kRate);
  synth.Schedule(150, 10 * kTick, 0);
  RenderAll(synth, 1000);
  synth.Silence();
  const auto after = RenderAll(synth, 1000);
  for (std::size_t i = 48; i < after.size(); ++i) {
    ASSERT_EQ(after[i], 0) << i;
  }
  // A tone after the silence begins where it is asked for, not after the
  // dropped one.
  synth.Schedule(40, kTick, synth.position());
  EXPECT_EQ(synth.scheduled_end(), synth.position() + kTick);
}

}  // namespace
}  // namespace eir
