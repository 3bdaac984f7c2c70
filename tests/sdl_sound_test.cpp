// The speaker through SDL's file-writing audio driver: what a sound card
// would have played, read back from the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "console/console.h"
#include "console/program_end.h"
#include "console/sound/sdl_speaker.h"
#include "support/sound_analysis.h"

namespace eir {
namespace {

using SteadyClock = std::chrono::steady_clock;
using testing::FindSounds;
using testing::Milliseconds;

// The console's pacing on the real clock, with no screen and no keys.
class SleepingIo final : public Io {
 public:
  explicit SleepingIo(SystemClock& clock) : clock_(clock) {}
  void Present(const Screen& /*screen*/) override {}
  void WaitForInput(std::optional<Nanoseconds> deadline,
                    std::vector<InputEvent>& /*events*/) override {
    if (!deadline) {
      throw Fault("no keys here");
    }
    std::this_thread::sleep_for(*deadline - clock_.Now());
  }

 private:
  SystemClock& clock_;
};

double TicksMs(int ticks) {
  return ticks * 1000 / 18.2;
}

// The information screen's 16 lines, the result tone and the farewell,
// with pauses between the groups so that each is a sound of its own.
void PlayTheGamesTones(Console& console) {
  for (int line = 0; line < 16; ++line) {
    console.Tone(40, 1);
  }
  console.Tone(0, 2);
  console.Tone(150, 2);
  console.Tone(0, 2);
  console.Tone(100, 1);
  console.Tone(0, 1);
  console.Tone(100, 1);
  console.Tone(0, 1);
  console.Tone(60, 1);
  console.Tone(0, 1);
  console.Tone(0, 4);  // waits for the farewell to end
}

TEST(SdlSpeaker, ThroughTheFileDriverEveryToneHasItsFrequencyAndLength) {
  const std::string file = ::testing::TempDir() + "eir-sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    SdlSpeaker speaker;
    ASSERT_TRUE(speaker.WaitUntilOpen()) << speaker.Problem().value_or("");
    SystemClock clock;
    SleepingIo io(clock);
    Console console(io, speaker, clock);
    PlayTheGamesTones(console);
    ASSERT_TRUE(speaker.LastStartDelay().has_value());
    EXPECT_LT(speaker.LastStartDelay()->count() + speaker.DeviceBufferDuration().count(),
              15'000'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::ifstream raw(file, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (raw.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    samples.push_back(sample);
  }
  constexpr int kRate = 48000;
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  const struct {
    double frequency_hz;
    int ticks;
    int ticks_of_silence_after;
  } expected[] = {{40, 16, 2}, {150, 2, 2}, {100, 1, 1}, {100, 1, 1}, {60, 1, 0}};
  ASSERT_EQ(sounds.size(), std::size(expected)) << [&] {
    std::string found;
    for (const auto& sound : sounds) {
      found += std::to_string(sound.frequency_hz) + " Hz for " +
               std::to_string(Milliseconds(sound.end - sound.start, kRate)) + " ms at " +
               std::to_string(Milliseconds(sound.start, kRate)) + " ms\n";
    }
    return found;
  }();
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_NEAR(sounds[i].frequency_hz, expected[i].frequency_hz, expected[i].frequency_hz * 0.02)
        << i;
    EXPECT_NEAR(Milliseconds(sounds[i].end - sounds[i].start, kRate), TicksMs(expected[i].ticks),
                2.0)
        << i;
    if (i + 1 < sounds.size()) {
      EXPECT_NEAR(Milliseconds(sounds[i + 1].start - sounds[i].end, kRate),
                  TicksMs(expected[i].ticks_of_silence_after), 2.0)
          << i;
    }
  }
  // No sound after the end.
  for (std::size_t i = sounds.back().end + 48; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << i;
  }
  std::remove(file.c_str());
}

TEST(SdlSpeaker, AFailedOpenIsAlwaysReportedHoweverSoonItIsAskedFor) {
  // The opening runs on its own thread from the first moment: a report
  // lost to a race there would leave the player without the one line
  // that says why the game was silent.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  for (int attempt = 0; attempt < 200; ++attempt) {
    SdlSpeaker speaker;
    const std::optional<std::string> problem = speaker.Problem();
    ASSERT_TRUE(problem.has_value()) << "attempt " << attempt;
    ASSERT_NE(problem->find("no sound"), std::string::npos) << *problem;
  }
}

TEST(SdlSpeaker, WithoutAUsableDriverTheTonesKeepTheirPacing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSpeaker speaker;
  EXPECT_FALSE(speaker.WaitUntilOpen());
  ASSERT_TRUE(speaker.Problem().has_value());
  EXPECT_NE(speaker.Problem()->find("no sound"), std::string::npos);
  SystemClock clock;
  SleepingIo io(clock);
  Console console(io, speaker, clock);
  const auto start = SteadyClock::now();
  for (int line = 0; line < 16; ++line) {
    console.Tone(40, 1);
  }
  // The 16th tone starts 15 ticks after the first.
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  EXPECT_NEAR(elapsed_ms, TicksMs(15), 5.0);
}

}  // namespace
}  // namespace eir
