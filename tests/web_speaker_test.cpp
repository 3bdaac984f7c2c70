// The browser's speaker on a page sound of the test's own, which plays
// what it is handed one sample after another.
#include "console/web/web_speaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "support/set_clock.h"
#include "support/sound_analysis.h"

namespace eir {
namespace {

using std::chrono::milliseconds;
using testing::FindSounds;

constexpr int kRate = 48000;

using TestClock = testing::SetClock;

// Keeps all it is handed until DropLast takes some back. Nothing ever plays out of it, so a test
// says through `playing` whether the page still has sound left.
class TestSound final : public PageSound {
 public:
  int SampleRate() override { return kRate; }
  std::optional<std::string> Problem() override { return std::nullopt; }
  // Turns the page's float samples back into the 16-bit ones that FindSounds reads. A sample has
  // to stay below 1.0, which would become 32768, one more than 16 bits hold.
  void Queue(std::span<const float> more) override {
    for (const float sample : more) {
      samples.push_back(static_cast<std::int16_t>(sample * 32768.0F));
    }
  }
  bool Playing() override { return playing; }
  // Takes samples off the end, the latest ones handed over. The count must not exceed what is
  // held, or the unsigned subtraction would wrap round.
  void DropLast(std::int64_t count) override {
    samples.resize(samples.size() - static_cast<std::size_t>(count));
  }
  void Flush() override { ++flushes; }
  void SleepWhilePlaying(milliseconds) override {}

  std::vector<std::int16_t> samples;
  bool playing = true;  // still playing what it was handed
  int flushes = 0;
};

double Samples(Nanoseconds time) {
  return std::chrono::duration<double>(time).count() * kRate;
}

// The console's tones one after another, each asked for `asked` after its
// start: a little after on a late wake-up, or before it, while the one
// before still sounds.
Nanoseconds PlayInTurn(Speaker& speaker, TestClock& clock,
                       const std::vector<std::pair<int, int>>& tones, Nanoseconds start,
                       Nanoseconds asked) {
  for (const auto& [frequency, ticks] : tones) {
    // The clock is set before each Play because the speaker has the same clock and may read it
    // during the call. A negative `asked` puts it before the tone's start.
    clock.now = start + asked;
    speaker.Play(frequency, start, kClockTick * ticks);
    start += kClockTick * ticks;
  }
  // The end of the last tone, where a following one would have to start to join on.
  return start;
}

class WebSpeakerTest : public ::testing::Test {
 protected:
  Nanoseconds PlayInTurn(const std::vector<std::pair<int, int>>& tones, Nanoseconds start,
                         Nanoseconds asked) {
    // The qualified name is needed: inside the class the plain one finds this method, which hides
    // the free function.
    return eir::PlayInTurn(speaker, clock, tones, start, asked);
  }

  TestClock clock;
  TestSound sound;
  // Declared last because it is built on the sound and the clock, which must outlive it.
  WebSpeaker speaker{sound, clock};
};

TEST(WebSpeaker, TheRulesToneAfterToneReachThePageAsOneSoundOfTheirLength) {
  std::vector<std::pair<int, int>> rules = {{50, 2}};
  rules.insert(rules.end(), 16, {40, 1});
  // The tones are asked for 8 ms after their start, and then 2 ms after the start of a one-tick
  // tone before them, which is nearly a whole tick early. Both must give the same samples.
  for (const Nanoseconds asked : {Nanoseconds{milliseconds(8)}, milliseconds(2) - kClockTick}) {
    SCOPED_TRACE(::testing::Message() << "asked " << asked.count() << " ns after its start");
    TestClock clock;
    TestSound sound;
    WebSpeaker speaker{sound, clock};
    // The page has nothing to play when the first tone comes, so the speaker begins with its
    // delay. From then on the page counts as playing, and the other tones must follow on without a
    // new delay.
    sound.playing = false;
    clock.now = milliseconds(1000);
    speaker.Play(rules[0].first, clock.now, kClockTick * 2);
    sound.playing = true;
    PlayInTurn(speaker, clock, {rules.begin() + 1, rules.end()},
               milliseconds(1000) + kClockTick * 2, asked);

    const auto sounds = FindSounds(sound.samples, kRate, SquareWaveSynth::kAmplitude);
    ASSERT_EQ(sounds.size(), 1U);
    EXPECT_NEAR(static_cast<double>(sounds[0].start), Samples(kWebSoundDelay) + 24, 1);
    // The page fades the last sample out; up to it, the sound is its ticks.
    EXPECT_NEAR(static_cast<double>(sounds[0].end - sounds[0].start), Samples(kClockTick * 18) - 24,
                2);
  }
}

TEST_F(WebSpeakerTest, AToneAfterThePageHasPlayedAllItHadComesTheDelayAfterItIsAskedFor) {
  sound.playing = false;
  speaker.Play(40, Nanoseconds{0}, kClockTick);
  const std::size_t first = sound.samples.size();
  clock.now = milliseconds(3000);
  speaker.Play(100, milliseconds(3000), kClockTick);
  // Only what the second tone added, so that its start is counted from the moment it was handed
  // over and not from the first tone's samples.
  const std::vector<std::int16_t> second(sound.samples.begin() + static_cast<long>(first),
                                         sound.samples.end());
  const auto sounds = FindSounds(second, kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_NEAR(static_cast<double>(sounds[0].start), Samples(kWebSoundDelay) + 24, 1);
  EXPECT_NEAR(sounds[0].frequency_hz, 100, 2);
}

TEST_F(WebSpeakerTest, TheEndOfTheProgramDropsWhatThePageHoldsFromThatMomentOn) {
  sound.playing = false;
  clock.now = Nanoseconds{0};
  speaker.Play(100, Nanoseconds{0}, kClockTick);
  sound.playing = true;
  // The farewell's last pause has just begun when the program ends.
  const Nanoseconds end =
      PlayInTurn({{0, 1}, {100, 1}, {0, 1}, {60, 1}, {0, 1}}, kClockTick, Nanoseconds{0});
  // `end` is six ticks, so the stop falls at five, where the last pause begins and where the clock
  // stands too.
  speaker.StopAt(end - kClockTick);
  // The samples begin with the delay, so a clock time t lies at the delay plus t. All that remains
  // is the delay and five ticks; the sixth, already handed over, has been taken back.
  EXPECT_NEAR(static_cast<double>(sound.samples.size()),
              Samples(kWebSoundDelay) + Samples(kClockTick * 5), 1);
  const auto sounds = FindSounds(sound.samples, kRate, SquareWaveSynth::kAmplitude);
  // The two 100 Hz beeps and the 60 Hz one are kept, although the last still lies the delay behind
  // the clock when the stop comes.
  ASSERT_EQ(sounds.size(), 3U);
  EXPECT_NEAR(sounds[2].frequency_hz, 60, 2);
}

TEST_F(WebSpeakerTest, SilenceEmptiesThePageAtOnce) {
  speaker.Play(150, Nanoseconds{0}, kClockTick * 2);
  speaker.Silence();
  // The test's sound only counts flushes and keeps its samples, so the count is what shows that
  // the page was told to empty itself.
  EXPECT_EQ(sound.flushes, 1);
}

}  // namespace
}  // namespace eir
