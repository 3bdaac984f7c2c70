// The game's sound as a desktop's sound server receives it: the real game
// in a real terminal, its sound sent to a private PulseAudio server with a
// null sink, and what the sink plays recorded from its monitor.
//
// A busy machine may break a sound up (the server runs dry for a moment and
// plays the rest late), so pieces of one sound are put back together before
// anything is checked, by how long each sound should sound; what is checked
// holds however late the pieces come: the frequencies, their order, and how
// long each sound is in samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "support/pulse_server.h"
#include "support/sound_analysis.h"
#include "tmux_session.h"

namespace eir::e2e {
namespace {

using eir::testing::FindSounds;
using eir::testing::MonitorRecorder;
using eir::testing::PulseServer;

constexpr int kRate = PulseServer::kSampleRate;
constexpr double kTickSamples = kRate / 18.2;

using Pieces = std::vector<eir::testing::Sound>;

// One sound as heard, put together from its pieces.
struct HeardSound {
  std::size_t start = 0;
  std::size_t end = 0;
  double samples = 0;  // sounding, the gaps between pieces left out
  int pieces = 0;
};

// What the sink played at half the level or more: whole sounds, or pieces
// of them where the server ran dry.
Pieces PiecesOf(const std::vector<std::int16_t>& samples) {
  return FindSounds(samples, kRate, 0.25 * 32767);
}

double SoundingTicks(const Pieces& pieces) {
  double samples = 0;
  for (const auto& piece : pieces) {
    samples += static_cast<double>(piece.end - piece.start);
  }
  return samples / kTickSamples;
}

// What a sound sounded between two samples with its gaps left out (the
// server plays exact zeros while it runs dry): the wave as it was rendered,
// so that a sound broken into pieces shorter than its period still shows
// its frequency.
std::vector<std::int16_t> Sounding(const std::vector<std::int16_t>& samples, std::size_t from,
                                   std::size_t to) {
  std::vector<std::int16_t> sounding;
  std::copy_if(samples.begin() + static_cast<std::ptrdiff_t>(from),
               samples.begin() + static_cast<std::ptrdiff_t>(to), std::back_inserter(sounding),
               [](std::int16_t sample) { return sample != 0; });
  return sounding;
}

// The frequency of the first or the last tick that a sound sounded.
enum class Tick { kFirst, kLast };
double FrequencyOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to,
                   Tick tick) {
  std::vector<std::int16_t> sounding = Sounding(samples, from, to);
  const auto length = std::min(sounding.size(), static_cast<std::size_t>(kTickSamples));
  if (tick == Tick::kFirst) {
    sounding.resize(length);
  } else {
    sounding.erase(sounding.begin(), sounding.end() - static_cast<std::ptrdiff_t>(length));
  }
  const auto pieces = FindSounds(sounding, kRate, 0.25 * 32767);
  const auto longest = std::max_element(
      pieces.begin(), pieces.end(),
      [](const auto& a, const auto& b) { return a.end - a.start < b.end - b.start; });
  return longest == pieces.end() ? 0 : longest->frequency_hz;
}

// The pieces taken in order, as many for each sound as sound its ticks
// (a millisecond less for each cut), however long the gaps between them.
std::vector<HeardSound> Heard(const Pieces& pieces, const std::vector<int>& ticks) {
  std::vector<HeardSound> heard;
  std::size_t next = 0;
  for (const int sound_ticks : ticks) {
    if (next == pieces.size()) {
      break;
    }
    HeardSound sound{pieces[next].start, pieces[next].end, 0, 0};
    while (next < pieces.size() &&
           sound.samples < sound_ticks * kTickSamples - kRate / 1000.0 * (sound.pieces + 1)) {
      sound.end = pieces[next].end;
      sound.samples += static_cast<double>(pieces[next].end - pieces[next].start);
      ++sound.pieces;
      ++next;
    }
    heard.push_back(sound);
  }
  for (; next < pieces.size(); ++next) {  // more than was asked for
    heard.push_back({pieces[next].start, pieces[next].end,
                     static_cast<double>(pieces[next].end - pieces[next].start), 1});
  }
  return heard;
}

// Waits until the server has played `ticks` of sound in all, the last of
// it to its end (a tick of silence after it), however late it plays them.
bool WaitUntilHeard(const MonitorRecorder& recorder, int ticks) {
  for (int i = 0; i < 1500; ++i) {
    const std::vector<std::int16_t> samples = recorder.Samples();
    const Pieces pieces = PiecesOf(samples);
    if (!pieces.empty() && SoundingTicks(pieces) > ticks - 0.1 &&
        static_cast<double>(samples.size() - pieces.back().end) >= kTickSamples) {
      return true;
    }
    SleepSeconds(0.02);
  }
  return false;
}

std::string Describe(const std::vector<std::int16_t>& samples,
                     const std::vector<HeardSound>& heard) {
  std::string text;
  for (const auto& sound : heard) {
    text += std::to_string(FrequencyOf(samples, sound.start, sound.end, Tick::kFirst)) + " Hz, " +
            std::to_string(sound.samples / kRate * 1000) + " ms in " +
            std::to_string(sound.pieces) + " pieces at " +
            std::to_string(static_cast<double>(sound.start) / kRate) + " s\n";
  }
  return text;
}

// The game at its title, its sound sent to a server of the test's own and
// recorded.
class PulseAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_TRUE(recorder.recording()) << recorder.error();
    ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  }

  PulseServer server;
  MonitorRecorder recorder{server};
  TmuxSession session{80, 25, TmuxSession::Launch::kDirect, server.Environment()};
};

TEST_F(PulseAudio, TheMenuTheRulesAndTheFarewellSoundWholeAndInOrder) {
  // Each key waits until the one before has shown what it did, and its
  // sound has been heard to its end, so that two sounds never join, however
  // late the game reads its keys or the server plays.
  session.SendKeys({"Down"});  // item 2, a menu move
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► И Н Ф О Р М А Ц И Я")));
  ASSERT_TRUE(WaitUntilHeard(recorder, 1));
  session.SendKeys({"Enter"});  // the rules
  ASSERT_TRUE(session.WaitFor(ShowsText("С д е л а н о"), 30));
  // Back to the menu, item 2 still chosen: a key typed while the last
  // line's tone still sounds does not end the rules, and x is ignored.
  ASSERT_TRUE(session.SendKeyUntilShown("x", "В Ы Х О Д"));
  ASSERT_TRUE(WaitUntilHeard(recorder, 1 + 18));
  session.SendKeys({"Down"});  // item 3, a menu move
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► В Ы Х О Д")));
  ASSERT_TRUE(WaitUntilHeard(recorder, 1 + 18 + 1));
  session.SendKeys({"Enter"});  // the farewell
  EXPECT_EQ(session.WaitForExit(), 0);
  // The sound worked: nothing to say. Only a machine that stalled the sound
  // past the end's bound cuts the farewell, and then the game says so.
  const std::string said = session.Stderr();
  const bool cut =
      said == "eight-in-a-row: the sound device did not play the last sounds in time\n";
  EXPECT_TRUE(said.empty() || cut) << said;
  // The server plays what the game handed it a little after the game has
  // ended, and a busy machine records it later still.
  EXPECT_TRUE(WaitUntilHeard(recorder, cut ? 1 + 18 + 1 : 1 + 18 + 1 + 3));
  const std::vector<std::int16_t> samples = recorder.Stop();

  const struct {
    double first_hz;  // over its first tick
    double last_hz;   // over its last tick
    int ticks;
  } expected[] = {
      {40, 40, 1},                 // menu move
      {50, 40, 18},                // the rules: 50 Hz for 2 ticks, then a tick for each of 16 lines
      {40, 40, 1},                 // menu move
      {100, 100, 1},               // the farewell
      {100, 100, 1}, {60, 60, 1},  // the last beep, whole
  };
  std::vector<int> ticks;
  for (const auto& sound : expected) {
    ticks.push_back(sound.ticks);
  }
  const std::vector<HeardSound> heard = Heard(PiecesOf(samples), ticks);
  const std::string described = Describe(samples, heard);
  // Of a cut farewell, what came before it.
  const std::size_t whole = cut ? 3 : std::size(expected);
  if (cut) {
    ASSERT_GE(heard.size(), whole) << described;
  } else {
    ASSERT_EQ(heard.size(), whole) << described;
  }
  for (std::size_t i = 0; i < whole; ++i) {
    EXPECT_NEAR(FrequencyOf(samples, heard[i].start, heard[i].end, Tick::kFirst),
                expected[i].first_hz, expected[i].first_hz * 0.05)
        << i << "\n"
        << described;
    EXPECT_NEAR(FrequencyOf(samples, heard[i].start, heard[i].end, Tick::kLast),
                expected[i].last_hz, expected[i].last_hz * 0.05)
        << i << "\n"
        << described;
    // A millisecond for each place where a piece was cut.
    EXPECT_NEAR(heard[i].samples, expected[i].ticks * kTickSamples,
                kRate / 1000.0 * heard[i].pieces)
        << i << "\n"
        << described;
  }
}

TEST_F(PulseAudio, WhenTheSoundServerEndsMidGameTheGameGoesOnSilentAtItsPaceAndSaysSo) {
  session.SendKeys({"Down"});
  ASSERT_TRUE(WaitUntilHeard(recorder, 1));  // the device works
  const auto asked = std::chrono::steady_clock::now();
  session.SendKeys({"Enter"});  // the rules: 18 ticks of sound
  // The server goes while the rules sound.
  for (int i = 0; i < 500 && SoundingTicks(PiecesOf(recorder.Samples())) < 1.5; ++i) {
    SleepSeconds(0.01);
  }
  server.End();
  ASSERT_TRUE(session.WaitFor(ShowsText("С д е л а н о"), 30));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  // The console paces the rules, so they cannot end sooner than their
  // tones; a speaker that waited on the lost device would hold each tone
  // for as long as it waits for an answer (2.5 s): two such waits are more
  // than a slow machine adds.
  constexpr double kTick = 1 / 18.2;
  constexpr double kNoAnswerSeconds = 2.5;
  EXPECT_GE(seconds, 15 * kTick);
  EXPECT_LT(seconds, 18 * kTick + 2 * kNoAnswerSeconds);
  ASSERT_TRUE(session.SendKeyUntilShown("x", "В Ы Х О Д"));
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► В Ы Х О Д")));
  session.SendKeys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.Stderr(),
            "eight-in-a-row: the sound device stopped working; the game went on silent\n");
}

}  // namespace
}  // namespace eir::e2e
