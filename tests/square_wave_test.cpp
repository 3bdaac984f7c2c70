/*
 * Schedules tones on a synth, renders them to samples and checks the samples themselves, in
 * several tests through the sounds that FindSounds picks out of them. Tone starts and ends are
 * sample positions, and the synth keeps its place between renders, so the order of Add, RenderAll,
 * EndAt and Silence calls is part of what a test says. Fades last 48 samples and reach half level
 * after 24, which is where the offsets of 24 and 48 come from.
 */
#include "console/tones/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sound_analysis.h"

namespace eir {
namespace {

using testing::FindSounds;

constexpr int kRate = 48000;
constexpr std::int64_t kTick = 2637;  // 1/18.2 s at 48 kHz

// Continues from wherever the synth stands, so results of successive calls join into one stream.
// The last block is cut to what remains: 1000 samples in blocks of 240 are four full blocks and
// one of 40.
std::vector<std::int16_t> RenderAll(SquareWaveSynth& synth, std::size_t count,
                                    std::size_t block = 240) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t at = 0; at < count; at += block) {
    synth.Render(std::span(samples).subspan(at, std::min(block, count - at)));
  }
  return samples;
}

double Length(const testing::Sound& sound) {
  return static_cast<double>(sound.end - sound.start);
}

TEST(SquareWave, AToneHasItsFrequencyAndExactlyItsLength) {
  const struct {
    int frequency_hz;
    std::int64_t length;
  } cases[] = {{40, kTick}, {150, 2 * kTick}, {100, kTick},
               {60, kTick}, {1000, 480},      {32767, 4800}};
  for (const auto& c : cases) {
    SquareWaveSynth synth(kRate);
    synth.Add(c.frequency_hz, 1000, 1000 + c.length);
    const auto sounds = FindSounds(RenderAll(synth, 30000), kRate, SquareWaveSynth::kAmplitude);
    ASSERT_EQ(sounds.size(), 1U) << c.frequency_hz;
    // The fades are a millisecond each and alike, so the sound at half
    // its level is as long as the tone, to the sample.
    EXPECT_NEAR(static_cast<double>(sounds[0].start), 1000 + 24, 1) << c.frequency_hz;
    EXPECT_NEAR(Length(sounds[0]), static_cast<double>(c.length), 1) << c.frequency_hz;
    // 32767 Hz lies above half the sample rate, 24000 Hz, so samples at 48 kHz cannot show it;
    // that case checks place and length alone.
    if (c.frequency_hz < 10000) {
      EXPECT_NEAR(sounds[0].frequency_hz, c.frequency_hz, c.frequency_hz * 0.02) << c.frequency_hz;
    }
  }
}

// A tick is about 2.2 periods of 40 Hz (2637 / 1200), so the wave must carry its phase across each
// join to remain one steady sound. Joins also fall inside blocks: the first, at sample 3137, is 17
// samples into a block of 240.
TEST(SquareWave, TonesEndToEndSoundAsOneWhateverTheBlocks) {
  for (const std::size_t block : {1U, 240U, 1000U, 4096U}) {
    SquareWaveSynth synth(kRate);
    for (std::int64_t tone = 0; tone < 16; ++tone) {
      synth.Add(40, 500 + tone * kTick, 500 + (tone + 1) * kTick);
    }
    const auto sounds =
        FindSounds(RenderAll(synth, 60000, block), kRate, SquareWaveSynth::kAmplitude);
    ASSERT_EQ(sounds.size(), 1U) << block;
    EXPECT_NEAR(Length(sounds[0]), 16 * kTick, 1) << block;
    EXPECT_NEAR(sounds[0].frequency_hz, 40, 0.5) << block;
  }
}

TEST(SquareWave, SilentTonesSeparateSoundsByTheirLengthAndNothingFollowsTheEnd) {
  SquareWaveSynth synth(kRate);
  std::int64_t at = 0;
  // Frequency 0 is a rest that takes up its tick like a tone.
  for (const int frequency_hz : {100, 0, 100, 0, 60, 0}) {
    synth.Add(frequency_hz, at, at + kTick);
    at += kTick;
  }
  const auto samples = RenderAll(synth, 40000);
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(Length(sounds[i]), kTick, 1) << i;
  }
  // Both edges of the gap are measured at half level, 24 samples late each, so the delays cancel
  // and the gap equals the rest.
  EXPECT_NEAR(static_cast<double>(sounds[1].start - sounds[0].end), kTick, 1);
  EXPECT_NEAR(static_cast<double>(sounds[2].start - sounds[1].end), kTick, 1);
  EXPECT_NEAR(sounds[2].frequency_hz, 60, 1.5);
  // Nothing after the end but the fade of a millisecond.
  for (std::size_t i = sounds[2].end + 48; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << i;
  }
  EXPECT_TRUE(synth.finished());
}

// The first render stops at 1000, inside the 100 Hz tone, so the 60 Hz tone can still join at 2637
// and end at 5274. The next render stops at 7000, so the 40 Hz tone loses its first 1500 samples
// and sounds for 1137, up to 8137.
TEST(SquareWave, ATonePlacedTooEarlyBeginsAsSoonAsItCanAndKeepsItsEnd) {
  SquareWaveSynth synth(kRate);
  synth.Add(100, 0, kTick);
  auto samples = RenderAll(synth, 1000);
  synth.Add(60, 1500, 2 * kTick);  // before the end of the tone before: follows it
  const auto more = RenderAll(synth, 6000);
  synth.Add(40, 5500, 5500 + kTick);  // at 7000, partly in the past: begins now
  const auto rest = RenderAll(synth, 10000);
  samples.insert(samples.end(), more.begin(), more.end());
  samples.insert(samples.end(), rest.begin(), rest.end());
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 2U);
  EXPECT_NEAR(Length(sounds[0]), 2 * kTick, 1);  // 100 Hz, then 60 Hz at once
  EXPECT_NEAR(static_cast<double>(sounds[1].start), 7000 + 24, 1);
  EXPECT_NEAR(static_cast<double>(sounds[1].end), 5500 + kTick + 24, 1);
}

TEST(SquareWave, EndAtCutsWhatRunsPastItAndDropsWhatFollows) {
  SquareWaveSynth synth(kRate);
  synth.Add(100, 0, kTick);
  synth.Add(60, kTick, 2 * kTick);
  synth.Add(40, 2 * kTick, 3 * kTick);
  // The end falls at 3637: the first tone is whole, the second keeps 1000 samples, and the third,
  // due at 5274, is not heard.
  synth.EndAt(kTick + 1000);
  const auto sounds = FindSounds(RenderAll(synth, 20000), kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(Length(sounds[0]), kTick + 1000, 1);
}

TEST(SquareWave, EdgesRampInsteadOfClicking) {
  SquareWaveSynth synth(kRate);
  synth.Add(100, 0, kTick);
  const auto samples = RenderAll(synth, 2 * kTick);
  int largest_step = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Jumps straight between positive and negative are the square wave's own edges and are left
    // out. A fade over 48 samples moves by 1/48 of the amplitude a step, just under the limit of
    // 1/40, while a click would exceed it.
    if ((samples[i] > 0) == (samples[i - 1] > 0) || samples[i] == 0 || samples[i - 1] == 0) {
      largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    }
  }
  // Within a half period and at the ends, the level moves by ramp steps only.
  EXPECT_LT(largest_step, SquareWaveSynth::kAmplitude / 40);
}

TEST(SquareWave, SilenceStopsWhatSoundsWithinTheFade) {
  SquareWaveSynth synth(kRate);
  synth.Add(150, 0, 10 * kTick);
  RenderAll(synth, 1000);
  synth.Silence();
  const auto after = RenderAll(synth, 1000);
  for (std::size_t i = 48; i < after.size(); ++i) {
    ASSERT_EQ(after[i], 0) << i;
  }
  // The tone was scheduled up to sample 26370, so the synth can be finished here only if Silence
  // also dropped the rest of it.
  EXPECT_TRUE(synth.finished());
}

}  // namespace
}  // namespace eir
