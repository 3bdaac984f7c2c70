// The real game in a real terminal when its sound cannot be had, or is
// had late: no SDL on the machine, a sound server that never answers, a
// suspended sink, an idle one. The game must start, keep its pace, give the
// terminal back and end within bounds that do not depend on the sound, and
// say in one line why the game was not heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/deaf_server.h"
#include "support/pulse_server.h"
#include "support/shell_quote.h"
#include "support/without_sdl.h"
#include "tmux_session.h"

namespace eir::e2e {
namespace {

using SteadyClock = std::chrono::steady_clock;
using eir::testing::DeafServer;
using eir::testing::PulseServer;
using eir::testing::WithoutSdl;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// pactl on the test's own server ("suspend-sink s 1"), and what it says.
std::string Pactl(const PulseServer& server, const std::string& arguments) {
  return Shell("pactl --server=" + testing::ShellQuoted(server.address()) + " " + arguments +
               " 2>&1");
}

// How long until the sink plays what a new stream hands it: the silence it
// has rendered ahead, as a client sees it. An idle null sink renders two
// seconds at a time.
std::chrono::microseconds SinkLatency(const PulseServer& server) {
  // "Latency: 530706 usec, configured 2000000 usec"
  const std::string sinks = Pactl(server, "list sinks");
  const std::string label = "Latency: ";
  const std::size_t at = sinks.find(label);
  return std::chrono::microseconds(
      at == std::string::npos ? -1 : std::atoll(sinks.c_str() + at + label.size()));
}

// Whether the game's process has SDL mapped now.
bool MapsSdl(TmuxSession& session) {
  std::ifstream maps("/proc/" + std::to_string(session.GamePid()) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str().find("libSDL2") != std::string::npos;
}

// From the title to the exit item (two menu moves, a tone each), and the
// farewell; gives when Enter was sent.
SteadyClock::time_point LeaveFromTheTitle(TmuxSession& session) {
  EXPECT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Down"});
  EXPECT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► И Н Ф О Р М А Ц И Я")));
  session.SendKeys({"Down"});
  EXPECT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► В Ы Х О Д")));
  const auto enter = SteadyClock::now();
  session.SendKeys({"Enter"});
  return enter;
}

TEST(SoundFaults, TheTerminalGameLoadsSdlOnlyAtItsFirstKey) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ");
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  EXPECT_FALSE(MapsSdl(session));
  // A key that the menu ignores, and sounds nothing: SDL starts for the
  // tones that may follow.
  session.SendKeys({"Left"});
  bool loaded = false;
  for (int i = 0; i < 500 && !(loaded = MapsSdl(session)); ++i) {
    SleepSeconds(0.02);
  }
  EXPECT_TRUE(loaded);
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► И Н Ф О Р М А Ц И Я")));
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► В Ы Х О Д")));
  session.SendKeys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.Stderr(), "");
}

TEST(SoundFaults, WithoutSdlTheGamePlaysSilentAndSaysWhy) {
  const WithoutSdl without_sdl;
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, without_sdl.Setting() + " ");
  LeaveFromTheTitle(session);
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string said = session.Stderr();
  EXPECT_EQ(said.rfind("eight-in-a-row: no sound: ", 0), 0U) << said;
  EXPECT_NE(said.find("libSDL2-2.0.so.0"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(SoundFaults, ASoundServerThatNeverAnswersNeitherHoldsTheGameNorItsEnd) {
  DeafServer deaf;
  ASSERT_TRUE(deaf.listening()) << deaf.error();
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, deaf.Environment());
  // The menu moves while the speaker's opening waits on the server, and
  // the exit item within half a second of the first of them.
  const auto enter = LeaveFromTheTitle(session);
  EXPECT_EQ(session.WaitForExit(), 0) << "still running " << SecondsSince(enter) << " s after";
  // The farewell's pace, then at most the close's bound: a device that has
  // not answered by the exit is not waited for. Generous, for a busy
  // machine; the figure is printed.
  const double took = SecondsSince(enter);
  std::printf("the exit took %.3f s after the exit item\n", took);
  EXPECT_LT(took, 2.0);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(session.Stderr(), "eight-in-a-row: no sound: the sound device did not answer\n");
}

TEST(SoundFaults, ASuspendedSinkDoesNotHoldTheGamesEnd) {
  PulseServer server;
  ASSERT_TRUE(server.running()) << server.error();
  ASSERT_EQ(Pactl(server, "suspend-sink s 1"), "");
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, server.Environment());
  // The device opens, and the sink never takes what it is given.
  const auto enter = LeaveFromTheTitle(session);
  EXPECT_EQ(session.WaitForExit(), 0) << "still running " << SecondsSince(enter) << " s after";
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  const std::string said = session.Stderr();
  EXPECT_EQ(said.rfind("eight-in-a-row: the sound device ", 0), 0U) << said;
}

TEST(SoundFaults, OnAnIdleSinkTheExitDoesNotWaitForTheSinkToWake) {
  // No recorder: a recorder's short blocks would keep the sink awake.
  PulseServer server;
  ASSERT_TRUE(server.running()) << server.error();
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, server.Environment());
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► И Н Ф О Р М А Ц И Я")));
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄ ♦ ► В Ы Х О Д")));
  // The menu moves' device has closed, and the idle sink has just rendered
  // its next block of silence: it wakes again, to take what the farewell
  // hands it, more than 1.7 s from now.
  SteadyClock::time_point sink_wakes{};
  const auto idle_now = [&] {
    if (!Pactl(server, "list sink-inputs short").empty()) {
      return false;
    }
    const auto asked = SteadyClock::now();
    const auto latency = SinkLatency(server);
    sink_wakes = asked + latency;
    return latency > std::chrono::milliseconds(1700);
  };
  bool idle = false;
  for (int i = 0; i < 1000 && !(idle = idle_now()); ++i) {
    SleepSeconds(0.01);
  }
  ASSERT_TRUE(idle) << SinkLatency(server).count() << " us";
  const auto enter = SteadyClock::now();
  session.SendKeys({"Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  // Seen up to 20 ms late, and then after the shell's stty; the game itself
  // waits at most 300 ms after the farewell's 330.
  const auto ended = SteadyClock::now() - std::chrono::milliseconds(100);
  EXPECT_LT(ended, sink_wakes) << "the exit took "
                               << std::chrono::duration<double>(ended - enter).count() << " s";
  // The farewell is not heard, and the game says so; on a machine so busy
  // that the device took longer than its bound to open, in those words.
  const std::string said = session.Stderr();
  EXPECT_TRUE(said == "eight-in-a-row: the sound device did not play the last sounds in time\n" ||
              said == "eight-in-a-row: no sound: the sound device did not answer\n")
      << said;
}

}  // namespace
}  // namespace eir::e2e
