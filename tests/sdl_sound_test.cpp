// The speaker through SDL's file-writing audio driver: what a sound card
// would have been handed, read back. The file is a pipe, read for as long as
// the test runs, since the device is opened afresh for each sound and the
// driver starts its file anew each time. What is checked holds however
// fast or busy the machine is: the tests wait for the device to close, and
// the reader waits for what the driver wrote last.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "console/console.h"
#include "console/ending.h"
#include "console/run_program.h"
#include "console/sound/device_speaker.h"
#include "console/sound/sdl_device.h"
#include "console/tones/square_wave.h"
#include "support/sound_analysis.h"

namespace eir {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::FindSounds;
using testing::Sound;

constexpr int kRate = 48000;

// Lengths are read at half the level, which the fades reach within a
// sample of the tone's ends: 2 samples of 2637 is as exact as it gets.
double TickSamples(int ticks) {
  return std::chrono::duration<double>(kClockTick * ticks).count() * kRate;
}

// The console's pacing on the real clock, with no screen and no keys.
class SleepingIo final : public Io {
 public:
  explicit SleepingIo(SystemClock& clock) : clock_(clock) {}
  void Present(const Screen& /*screen*/) override {}
  void WaitForInput(std::optional<Nanoseconds> deadline,
                    std::vector<InputEvent>& /*events*/) override {
    if (!deadline) {
      throw ProgramEnd::Fault("no keys here");
    }
    std::this_thread::sleep_for(*deadline - clock_.Now());
  }

 private:
  SystemClock& clock_;
};

// The driver's file: a pipe, read into memory by a thread of its own. Each
// opening of the device opens it for writing; each closing ends a part.
class DiskDriverPipe {
 public:
  DiskDriverPipe() : path_(::testing::TempDir() + "eir-sound-" + std::to_string(getpid())) {
    unlink(path_.c_str());
    mkfifo(path_.c_str(), 0600);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    reader_ = std::thread([this] { Read(); });
  }
  ~DiskDriverPipe() {
    stop_ = true;
    // Wakes a reader that waits for the next writer.
    const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      close(fd);
    }
    reader_.join();
    unlink(path_.c_str());
  }
  DiskDriverPipe(const DiskDriverPipe&) = delete;
  DiskDriverPipe& operator=(const DiskDriverPipe&) = delete;

  // Everything the driver wrote, once the file it wrote last has been read
  // to its end (at most 10 s after the device closed): the reader may be
  // behind on a busy machine.
  std::vector<std::int16_t> Samples() {
    const auto give_up = SteadyClock::now() + std::chrono::seconds(10);
    while (reading_ && SteadyClock::now() < give_up) {
      std::this_thread::sleep_for(milliseconds(5));
    }
    const std::lock_guard lock(mutex_);
    return samples_;
  }
  // How often a writer has opened the pipe, and closed it: the device
  // opening and closing.
  int openings() const { return openings_; }
  int closings() const { return closings_; }
  // Waits until the device has closed `count` times in all (generous: the
  // device closes half a second after a sound, and the file driver may be
  // behind the clock on a busy machine).
  bool WaitForClosings(int count) const {
    const auto give_up = SteadyClock::now() + std::chrono::seconds(20);
    while (closings_ < count && SteadyClock::now() < give_up) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    return closings_ >= count;
  }

 private:
  void Read() {
    while (!stop_) {
      const int fd = open(path_.c_str(), O_RDONLY);
      if (fd < 0) {
        return;
      }
      reading_ = true;
      ++openings_;
      std::int16_t block[4096];
      ssize_t n = 0;
      while ((n = read(fd, block, sizeof block)) > 0) {
        const std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), block, block + n / 2);
      }
      close(fd);
      if (!stop_) {
        ++closings_;
      }
      reading_ = false;
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::vector<std::int16_t> samples_;
  std::atomic<int> openings_{0};
  std::atomic<int> closings_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> reading_{false};  // a writer has the file open, or had it until now
  std::thread reader_;
};

// What the speaker says of the sound after the game: "" for nothing.
std::string Said(Speaker& speaker) {
  const ProblemOrNone problem = speaker.WhyNotHeard();
  return problem ? problem->line : std::string();
}

std::string Describe(const std::vector<Sound>& sounds) {
  std::string found;
  for (const auto& sound : sounds) {
    found += std::to_string(sound.frequency_hz) + " Hz for " +
             std::to_string(static_cast<double>(sound.end - sound.start) / kRate * 1000) +
             " ms at sample " + std::to_string(sound.start) + "\n";
  }
  return found;
}

TEST(SdlSpeaker, TheGamesTonesComeOutWholeInOrderAndTheLastBeepIsNotCut) {
  DiskDriverPipe pipe;
  {
    SystemClock clock;
    DeviceSpeaker speaker(clock);
    SleepingIo io(clock);
    Console console(io, speaker, clock);
    const int status = RunProgram(console, [&] {
      console.Tone(40, 1);  // a menu move, the first sound: SDL is loaded for it
      ASSERT_TRUE(pipe.WaitForClosings(1)) << Said(speaker);
      console.Tone(50, 2);  // the rules
      for (int line = 0; line < 16; ++line) {
        console.Tone(40, 1);
      }
      // The file driver sleeps a block's time for each block, and on a busy
      // machine oversleeps: over a long sound it falls behind the clock by
      // more than the end may wait. The farewell opens the device afresh, as
      // after the player's keys in the game.
      ASSERT_TRUE(pipe.WaitForClosings(2));
      for (const int frequency_hz : {100, 0, 100, 0, 60, 0}) {  // the farewell
        console.Tone(frequency_hz, 1);
      }
      console.EndProgram();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Said(speaker), "");
  }
  ASSERT_TRUE(pipe.WaitForClosings(3));
  const std::vector<std::int16_t> samples = pipe.Samples();
  const auto sounds = FindSounds(samples, kRate, SquareWaveSynth::kAmplitude);
  // A late wake-up of this thread may start a tone afresh, so the rules may
  // come in pieces; every tone keeps its length all the same.
  ASSERT_GE(sounds.size(), 5U) << Describe(sounds);
  const Sound& move = sounds.front();
  EXPECT_NEAR(move.frequency_hz, 40, 1) << Describe(sounds);
  EXPECT_NEAR(static_cast<double>(move.end - move.start), TickSamples(1), 2) << Describe(sounds);
  double rules_samples = 0;
  for (std::size_t i = 1; i + 3 < sounds.size(); ++i) {
    rules_samples += static_cast<double>(sounds[i].end - sounds[i].start);
  }
  EXPECT_NEAR(rules_samples, TickSamples(18), 2.0 * static_cast<double>(sounds.size() - 4))
      << Describe(sounds);
  const double farewell_hz[] = {100, 100, 60};
  for (std::size_t k = 0; k < 3; ++k) {
    const Sound& beep = sounds[sounds.size() - 3 + k];
    EXPECT_NEAR(beep.frequency_hz, farewell_hz[k], 2) << k << "\n" << Describe(sounds);
    EXPECT_NEAR(static_cast<double>(beep.end - beep.start), TickSamples(1), 2) << k << "\n"
                                                                               << Describe(sounds);
  }
  // Nothing after the end but the fade of a millisecond.
  for (std::size_t i = sounds.back().end + kRate / 1000; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << i;
  }
}

TEST(SdlSpeaker, TheDeviceIsOpenOnlyWhileThereIsSomethingToHear) {
  DiskDriverPipe pipe;
  SystemClock clock;
  DeviceSpeaker speaker(clock);
  speaker.Play(100, clock.Now(), kClockTick);
  ASSERT_TRUE(pipe.WaitForClosings(1)) << "the device stays open after the sound";
  EXPECT_EQ(pipe.openings(), 1);
  const auto sounds = FindSounds(pipe.Samples(), kRate, SquareWaveSynth::kAmplitude);
  ASSERT_EQ(sounds.size(), 1U) << Describe(sounds);
  EXPECT_NEAR(static_cast<double>(sounds[0].end - sounds[0].start), TickSamples(1), 2);
  EXPECT_EQ(Said(speaker), "");
}

TEST(SdlSpeaker, ASoundThatLeavesNothingToHearBeforeTheDeviceOpensLeavesNothingToSay) {
  // Each asks for the device, then leaves it nothing to play: the end must
  // not wait for an opening and call the device deaf.
  const std::function<void(DeviceSpeaker&, SystemClock&)> sounds[] = {
      [](DeviceSpeaker& speaker, SystemClock& clock) {
        speaker.Play(100, clock.Now(), Nanoseconds{0});
      },
      [](DeviceSpeaker& speaker, SystemClock& clock) {
        speaker.Play(100, clock.Now(), kClockTick);
        speaker.Silence();
      },
  };
  DiskDriverPipe pipe;
  SystemClock clock;
  for (const auto& sound : sounds) {
    DeviceSpeaker speaker(clock);
    sound(speaker, clock);
    EXPECT_EQ(Said(speaker), "");
  }
}

TEST(SdlSpeaker, ADeviceTooSlowToPlayTheLastSoundsWithinTheEndsBoundHasTheEndSaySo) {
  // The file driver takes a block of 5 ms every 60 ms: blocks keep coming,
  // but a tick takes it some 0.7 s, far past the end's bound.
  setenv("SDL_DISKAUDIODELAY", "60", 1);
  {
    DiskDriverPipe pipe;
    SystemClock clock;
    // The end comes once the device plays: one still opening then is one
    // that did not answer.
    std::atomic<bool> playing{false};
    DeviceSpeaker speaker(clock, PrepareSdlAudio(), [&](SpeakerPhase phase) {
      playing = playing || phase == SpeakerPhase::kPlaying;
    });
    speaker.Play(100, clock.Now(), kClockTick);
    speaker.StopAt(clock.Now() + kClockTick);
    for (int i = 0; i < 2000 && !playing; ++i) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(playing);
    EXPECT_EQ(Said(speaker), "the sound device did not play the last sounds in time");
  }
  unsetenv("SDL_DISKAUDIODELAY");
}

TEST(SdlSpeaker, AFailedOpenIsAlwaysReportedHoweverSoonItIsAskedFor) {
  // The opening runs on the speaker's thread from the first sound: a report
  // lost to a race there would leave the player without the one line that
  // says why the game was silent.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SystemClock clock;
  for (int attempt = 0; attempt < 200; ++attempt) {
    DeviceSpeaker speaker(clock);
    speaker.Play(100, clock.Now(), kClockTick);
    const std::string said = Said(speaker);
    ASSERT_NE(said.find("no sound"), std::string::npos) << "attempt " << attempt << ": " << said;
  }
}

TEST(SdlSpeaker, WithoutAUsableDriverTheTonesKeepTheirPacing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SystemClock clock;
  DeviceSpeaker speaker(clock);
  SleepingIo io(clock);
  Console console(io, speaker, clock);
  const auto start = SteadyClock::now();
  for (int line = 0; line < 16; ++line) {
    console.Tone(40, 1);
  }
  // The 16th tone starts 15 ticks after the first; a busy machine can only
  // make it later.
  const auto elapsed = SteadyClock::now() - start;
  EXPECT_GE(elapsed, kClockTick * 15 - milliseconds(1));
  EXPECT_LT(elapsed, std::chrono::seconds(30));
  EXPECT_NE(Said(speaker), "");
}

}  // namespace
}  // namespace eir
