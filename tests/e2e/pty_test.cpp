#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>

#include "pty_session.h"
#include "support/without_sdl.h"

namespace eir::e2e {
namespace {

const std::string kTitle = "В Ы Х О Д";
const std::string kYourMove = "В А Ш   Х О Д";
const std::string kDown = "\x1b[B";

// In a game, waiting for a move: nothing blinks, so the game writes only
// what a key or a resize makes it write.
void StartAGame(PtySession& game) {
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type("\r");
  ASSERT_TRUE(game.ReadUntil(kYourMove));
  game.ReadUntilQuiet(1.0);  // the rest of the screen, however slowly it comes
  game.Take();
}

TEST(Pty, AResizeIsDrawnOnceAndTheNextKeyOnlyMovesTheCursor) {
  PtySession game({});
  StartAGame(game);
  game.Resize(90, 30);
  EXPECT_TRUE(game.ReadUntil(kYourMove)) << "the resize was not drawn";
  game.ReadUntilQuiet(1.0);
  game.Take();
  game.Type(kDown);
  game.ReadUntilQuiet(0.5);
  const std::string after = game.Take();
  EXPECT_FALSE(after.empty());
  EXPECT_LT(after.size(), 100U) << "the first key after a resize drew the screen again";
}

class StalledTerminal : public ::testing::TestWithParam<int> {};

// The terminal stops reading (a stalled link): the game's writes block once
// its buffers are full. Resizes make it draw whole screens until then.
TEST_P(StalledTerminal, AnEndingSignalStillEndsTheGame) {
  PtySession game({});
  StartAGame(game);
  for (int i = 0; i < 400 && !game.BlockedInWrite(); ++i) {
    game.Resize(i % 2 == 0 ? 100 : 80, i % 2 == 0 ? 30 : 25);
    usleep(20'000);
  }
  ASSERT_TRUE(game.BlockedInWrite());
  kill(game.pid(), GetParam());
  // The goal is under a second; only a game that waits for the terminal
  // to drain is wrong.
  const std::optional<int> status = game.WaitForExit(5);
  ASSERT_TRUE(status) << "the game still waits for its terminal";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
  const termios settings = game.Settings();
  EXPECT_NE(settings.c_lflag & ECHO, 0U) << "the terminal was left without echo";
  EXPECT_NE(settings.c_lflag & ICANON, 0U);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledTerminal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& signal_number) {
                           return std::string(sigabbrev_np(signal_number.param));
                         });

class EndingSignal : public ::testing::TestWithParam<int> {};

// Every signal whose default action ends a process: the terminal comes
// back as it was, then the game ends as that signal ends a process.
TEST_P(EndingSignal, RestoresTheTerminalThenEndsByIt) {
  PtySession game({});
  StartAGame(game);
  kill(game.pid(), GetParam());
  const std::optional<int> status = game.WaitForExit(10);
  ASSERT_TRUE(status) << "the signal did not end the game";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
  const termios settings = game.Settings();
  EXPECT_NE(settings.c_lflag & ECHO, 0U) << "the terminal was left without echo";
  game.ReadUntilQuiet(0.2, 2);
  EXPECT_NE(game.Take().find("\x1b[?1049l"), std::string::npos)
      << "the game's picture was left on the screen";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                           SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,
                                           SIGIO, SIGRTMIN, SIGRTMAX),
                         [](const ::testing::TestParamInfo<int>& signal_number) {
                           const char* name = sigabbrev_np(signal_number.param);
                           return name != nullptr ? std::string(name)
                                                  : "RT" + std::to_string(signal_number.param);
                         });

// The signals of a crash, sent from outside: the same, through the
// handler that may not wait for anything. The sanitizers take SIGSEGV,
// SIGBUS and SIGFPE for their own reports.
#ifdef EIR_GAME_SANITIZED
constexpr int kCrashSignals[] = {SIGILL, SIGTRAP, SIGSYS};
#else
constexpr int kCrashSignals[] = {SIGILL, SIGTRAP, SIGSYS, SIGSEGV, SIGBUS, SIGFPE};
#endif
INSTANTIATE_TEST_SUITE_P(CrashSignals, EndingSignal, ::testing::ValuesIn(kCrashSignals),
                         [](const ::testing::TestParamInfo<int>& signal_number) {
                           return std::string(sigabbrev_np(signal_number.param));
                         });

TEST(Pty, ATerminalThatGoesAwayWithoutAHangupEndsTheGame) {
  PtySession::Options options;
  options.controlling = false;
  PtySession game(options);
  StartAGame(game);
  game.CloseTerminal();
  const std::optional<int> status = game.WaitForExit(10);
  ASSERT_TRUE(status) << "the game still runs without its terminal";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
}

// With standard error closed, the libraries' messages must not go into
// whatever file the next open gets: standard error is /dev/null instead.
TEST(Pty, AClosedStandardErrorIsNeverAFileOfALibrary) {
  PtySession::Options options;
  options.stderr_closed = true;
  PtySession game(options);
  StartAGame(game);
  EXPECT_EQ(game.DescriptorTarget(2), "/dev/null");
  game.Type("\x1b");
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type(kDown + kDown + "\r");
  const std::optional<int> status = game.WaitForExit(10);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Typed far faster than the game reads: the keys that do not fit are
// dropped, as the text-mode keyboard dropped them, or read a part at a
// time, never all kept.
TEST(Pty, AFloodOfTypedKeysCostsNoMemoryAndTheNextKeyStillCounts) {
  // The key after the flood asks for a sound, and a speaker that loaded
  // SDL for it would add SDL's memory to the flood's.
  const testing::WithoutSdl without_sdl;
  PtySession game({.environment = {without_sdl.Setting()}});
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.ReadUntilQuiet(0.1, 1);
  const long before_kb = game.PeakKilobytes();
  game.Type(std::string(100'000, 'a'));
  game.Take();
  game.Type("\r");
  EXPECT_TRUE(game.ReadUntil(kYourMove, 30)) << "the key typed after the flood did not count";
#ifndef EIR_GAME_SANITIZED
  // Kept whole, the flood took some 7 MiB.
  EXPECT_LT(game.PeakKilobytes() - before_kb, 2048);
#else
  static_cast<void>(before_kb);
#endif
}

// While it waits, the game wakes only for what changes the screen: in a
// game nothing blinks, so nothing at all; at the title the marker, about
// four times a second.
TEST(Pty, WaitingTheGameWakesOnlyForTheBlinkingMarker) {
  PtySession game({});
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.ReadUntilQuiet(0.1, 1);
  long before = game.WakeUps();
  const auto start = std::chrono::steady_clock::now();
  game.ReadUntilQuiet(2, 2);  // the blink writes every 0.27 s: never quiet
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long at_title = game.WakeUps() - before;
  EXPECT_GT(at_title, 0) << "the marker does not blink";
  EXPECT_LT(static_cast<double>(at_title), 10 * seconds + 2);

  game.Type("\r");
  ASSERT_TRUE(game.ReadUntil(kYourMove));
  game.ReadUntilQuiet(1.0);
  game.Take();
  before = game.WakeUps();
  game.ReadUntilQuiet(1.5, 1.5);
  EXPECT_EQ(game.WakeUps(), before) << "the game woke while nothing changed";
  EXPECT_TRUE(game.Take().empty());
}

}  // namespace
}  // namespace eir::e2e
