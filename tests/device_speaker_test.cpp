// The speaker's thread through its phases, on a fake device: what the
// console asks, what the device does, the phases the thread goes through
// and the line said at the end. What is checked holds however slow the
// machine is: the tests wait for the device to open and close.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/sound/device_speaker.h"
#include "console/tones/square_wave.h"
#include "support/fake_audio.h"
#include "support/sound_analysis.h"

namespace eir {
namespace {

using testing::FakeAudio;
using Phase = SpeakerPhase;
using Answer = FakeAudio::Answer;

constexpr int kRate = 48000;

}  // namespace

void PrintTo(SpeakerPhase phase, std::ostream* out) {
  constexpr const char* kNames[] = {"no device", "starting", "opening", "playing",
                                    "ending",    "closing",  "lost",    "ended"};
  *out << kNames[static_cast<int>(phase)];
}

namespace {

// The phases the speaker's thread moved to, in order.
class PhaseLog {
 public:
  PhaseObserver Observer() {
    return [this](Phase phase) {
      const std::lock_guard lock(mutex_);
      phases_.push_back(phase);
      moved_.notify_all();
    };
  }
  std::vector<Phase> phases() const {
    const std::lock_guard lock(mutex_);
    return phases_;
  }
  // Waits (20 s at most) until the thread has moved `count` times.
  bool WaitForMoves(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return moved_.wait_for(lock, std::chrono::seconds(20), [&] { return phases_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable moved_;
  std::vector<Phase> phases_;
};

struct Scenario {
  const char* name;
  Answer start;
  Answer open;
  // The console's side before the end of the game; the end comes once the
  // thread has moved through `before_end`.
  std::function<void(DeviceSpeaker&, SystemClock&, FakeAudio&, const PhaseLog&)> play;
  std::vector<Phase> before_end;
  std::vector<Phase> at_end;
  std::string said;  // empty: nothing
};

// A sound that still plays when the test acts on it, however late a busy
// machine lets the test act: one that had ended would have the device close.
constexpr int kLongerThanATestWaits = 400;  // 22 s

void Ticks(DeviceSpeaker& speaker, SystemClock& clock, int ticks = 1) {
  speaker.Play(100, clock.Now(), kClockTick * ticks);
}

const Scenario kScenarios[] = {
    {"a key starts the library and opens nothing",
     Answer::kWorks,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock&, FakeAudio&, const PhaseLog&) {
       speaker.ExpectSound();
     },
     {Phase::kStarting, Phase::kNoDevice},
     {Phase::kEnded},
     ""},
    {"a sound opens the device, which closes after it",
     Answer::kWorks,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog&) {
       Ticks(speaker, clock);
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening, Phase::kPlaying, Phase::kClosing,
      Phase::kNoDevice},
     {Phase::kEnded},
     ""},
    {"the end plays the last sound out and closes",
     Answer::kWorks,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog& log) {
       Ticks(speaker, clock, kLongerThanATestWaits);
       ASSERT_TRUE(log.WaitForMoves(4));
       // As the end of the program cuts what it asked for.
       speaker.StopAt(clock.Now());
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening, Phase::kPlaying},
     {Phase::kEnding, Phase::kClosing, Phase::kEnded},
     ""},
    {"a library that does not start, after a sound",
     Answer::kFails,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog&) {
       speaker.ExpectSound();
       Ticks(speaker, clock);
     },
     {Phase::kStarting, Phase::kLost, Phase::kEnded},
     {},
     "no sound: the fake audio does not start"},
    {"a library that does not start, with no sound asked for",
     Answer::kFails,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock&, FakeAudio&, const PhaseLog&) {
       speaker.ExpectSound();
     },
     {Phase::kStarting, Phase::kLost, Phase::kEnded},
     {},
     ""},
    {"a device that does not open",
     Answer::kWorks,
     Answer::kFails,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog&) {
       Ticks(speaker, clock);
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening, Phase::kLost, Phase::kEnded},
     {},
     "no sound: the fake device does not open"},
    {"a library that never answers",
     Answer::kNever,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog&) {
       Ticks(speaker, clock);
     },
     {Phase::kStarting},
     {},
     "no sound: the sound device did not answer"},
    {"a device that never opens",
     Answer::kWorks,
     Answer::kNever,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog&) {
       Ticks(speaker, clock);
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening},
     {},
     "no sound: the sound device did not answer"},
    {"a sound silenced while the device opens leaves nothing to say",
     Answer::kWorks,
     Answer::kNever,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio&, const PhaseLog& log) {
       Ticks(speaker, clock);
       ASSERT_TRUE(log.WaitForMoves(3));
       speaker.Silence();
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening},
     {},
     ""},
    {"a device that goes away while it plays",
     Answer::kWorks,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio& audio, const PhaseLog& log) {
       Ticks(speaker, clock, 4);
       ASSERT_TRUE(log.WaitForMoves(4));
       audio.Lose();
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening, Phase::kPlaying, Phase::kLost,
      Phase::kEnded},
     {},
     "the sound device stopped working; the game went on silent"},
    {"a device that stops asking for blocks",
     Answer::kWorks,
     Answer::kWorks,
     [](DeviceSpeaker& speaker, SystemClock& clock, FakeAudio& audio, const PhaseLog& log) {
       Ticks(speaker, clock, kLongerThanATestWaits);
       ASSERT_TRUE(log.WaitForMoves(4));
       audio.Stall();
     },
     {Phase::kStarting, Phase::kNoDevice, Phase::kOpening, Phase::kPlaying, Phase::kLost,
      Phase::kEnded},
     {},
     "the sound device stopped answering; the game went on silent"},
};

TEST(DeviceSpeaker, MovesThroughItsPhasesAsTheDeviceAnswers) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    // The log outlives the fake, which lets a thread that waits on it go.
    PhaseLog log;
    FakeAudio audio(scenario.start, scenario.open);
    SystemClock clock;
    ProblemOrNone said;
    {
      DeviceSpeaker speaker(clock, audio.Starter(), log.Observer());
      scenario.play(speaker, clock, audio, log);
      ASSERT_TRUE(log.WaitForMoves(scenario.before_end.size()));
      said = speaker.WhyNotHeard();
    }
    EXPECT_EQ(said ? said->line : "", scenario.said);
    std::vector<Phase> phases = scenario.before_end;
    phases.insert(phases.end(), scenario.at_end.begin(), scenario.at_end.end());
    EXPECT_EQ(log.phases(), phases);
  }
}

// The end does not wait for the device to answer at all: were it to wait
// for the no-answer limit, this one would hang for an hour.
TEST(DeviceSpeaker, TheEndSaysADeviceThatHasNotOpenedDidNotAnswerWithoutWaitingForIt) {
  for (const Answer start : {Answer::kNever, Answer::kWorks}) {
    SCOPED_TRACE(start == Answer::kNever ? "the library" : "the device");
    PhaseLog log;
    FakeAudio audio(start, Answer::kNever);
    SystemClock clock;
    ProblemOrNone said;
    {
      DeviceSpeaker speaker(clock, audio.Starter(), log.Observer(), std::chrono::hours(1));
      Ticks(speaker, clock);
      // Starting, or opening after the library has started.
      ASSERT_TRUE(log.WaitForMoves(start == Answer::kNever ? 1 : 3));
      said = speaker.WhyNotHeard();
    }
    EXPECT_EQ(said ? said->line : "", "no sound: the sound device did not answer");
  }
}

TEST(DeviceSpeaker, RendersEveryToneWholeOnTheDevicesOwnThread) {
  FakeAudio audio;
  SystemClock clock;
  {
    DeviceSpeaker speaker(clock, audio.Starter());
    // The rules: tone after tone, each starting where the one before ended.
    Nanoseconds start = clock.Now();
    for (int line = 0; line < 16; ++line) {
      speaker.Play(40, start, kClockTick);
      start += kClockTick;
    }
    ASSERT_TRUE(audio.WaitForClosings(1));
  }
  const auto sounds = testing::FindSounds(audio.Samples(), kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U);
  const double ticks = std::chrono::duration<double>(kClockTick * 16).count() * kRate;
  EXPECT_NEAR(static_cast<double>(sounds[0].end - sounds[0].start), ticks, 2);
  EXPECT_NEAR(sounds[0].frequency_hz, 40, 1);
}

}  // namespace
}  // namespace eir
