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
const std::string kRulesEnd = "С д е л а н о";
const std::string kDown = "\x1b[B";
// What the painter sends before it draws a whole picture: the terminal's
// own colours (xterm-256color's sgr0), then a clear.
const std::string kClear = "\x1b(B\x1b[m\x1b[H\x1b[2J";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// On the rules screen, waiting for a key: nothing blinks and the cursor is
// hidden, so the game writes only what a key or a resize makes it write.
void WaitAtTheRules(PtySession& game) {
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type(kDown + "\r");
  ASSERT_TRUE(game.ReadUntil(kRulesEnd));
  ASSERT_TRUE(game.ReadUntilWaitingForAKey());  // the rest of the screen, however slowly
  game.Take();
}

// In a game, waiting for a move; its cursor blinks.
void StartAGame(PtySession& game) {
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type("\r");
  ASSERT_TRUE(game.ReadUntil(kYourMove));
  game.Take();
}

TEST(Pty, AResizeIsDrawnOnceAndTheNextKeyOnlyMovesTheCursor) {
  PtySession game({});
  StartAGame(game);
  game.Resize(90, 30);
  EXPECT_TRUE(game.ReadUntil(kYourMove)) << "the resize was not drawn";
  game.ReadUntilQuiet(0.3, 0.6);  // the cursor's blink goes on
  EXPECT_EQ(Count(game.Take(), kClear), 1U);
  game.Type(kDown);
  game.ReadUntilQuiet(0.3, 0.6);
  const std::string after = game.Take();
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(Count(after, kClear), 0U) << "the first key after a resize drew the screen again";
  EXPECT_LT(after.size(), 1000U);
}

// Keys typed while the notice hides the picture are not acted on unseen:
// the picture the notice hid comes back first, and then the key acts.
TEST(Pty, KeysTypedWhileTheNoticeShowsWaitForThePicture) {
  PtySession::Options small;
  small.columns = 30;
  small.rows = 20;
  PtySession game(small);
  ASSERT_TRUE(game.ReadUntil("Enlarge the window to 40 × 24"));
  game.Take();
  ASSERT_TRUE(game.ReadUntilWaitingForAKey());
  const long asleep = game.WakeUps();
  game.Type("\r");
  // The key read, and the menu idle again: a game would have started.
  ASSERT_TRUE(game.ReadUntilWaitingForAKey(asleep));
  game.Resize(80, 25);
  ASSERT_TRUE(game.ReadUntil(kYourMove));
  const std::string after = game.Take();
  const std::size_t title = after.find(kTitle);
  EXPECT_NE(title, std::string::npos) << "the game started behind the notice";
  EXPECT_LT(title, after.find(kYourMove));
}

// The terminal stops reading (a stalled link): the game's writes block once
// its buffers are full. Resizes make it draw whole screens until then.
bool StallTheTerminal(PtySession& game, int wide_columns = 100) {
  for (int i = 0; i < 400 && !game.BlockedInWrite(); ++i) {
    game.Resize(i % 2 == 0 ? wide_columns : 80, i % 2 == 0 ? 30 : 25);
    usleep(20'000);
  }
  return game.BlockedInWrite();
}

class StalledTerminal : public ::testing::TestWithParam<int> {};

TEST_P(StalledTerminal, AnEndingSignalStillEndsTheGame) {
  PtySession game({});
  WaitAtTheRules(game);
  ASSERT_TRUE(StallTheTerminal(game));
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

// A terminal that catches up only after the game has ended is left clean
// too: out of the alternate screen, its colours reset.
TEST(Pty, AStalledTerminalThatCatchesUpLaterGetsItsRestoreBytes) {
  PtySession game({});
  WaitAtTheRules(game);
  ASSERT_TRUE(StallTheTerminal(game));
  kill(game.pid(), SIGTERM);
  const std::optional<int> status = game.WaitForExit(5);
  ASSERT_TRUE(status) << "the game still waits for its terminal";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  game.ReadToTheEnd();  // the terminal catches up
  const std::string drained = game.Take();
  const std::size_t left = drained.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  EXPECT_NE(drained.rfind("\x1b[m", left), std::string::npos) << "its colours were never reset";
}

// Whether `bytes`, from a clean start, end between sequences and
// characters: no escape sequence or UTF-8 character is left half-written.
bool EndsBetweenSequences(std::string_view bytes) {
  enum class State { kGround, kEscape, kEscapeIntermediate, kCsi, kUtf8 };
  State state = State::kGround;
  int continuations = 0;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    switch (state) {
      case State::kGround:
        if (b == 0x1b) {
          state = State::kEscape;
        } else if (b >= 0xC0) {
          state = State::kUtf8;
          continuations = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        }
        break;
      case State::kEscape:
        state = b == '['                 ? State::kCsi
                : b >= 0x20 && b <= 0x2F ? State::kEscapeIntermediate
                                         : State::kGround;
        break;
      case State::kEscapeIntermediate:
        state = b >= 0x20 && b <= 0x2F ? state : State::kGround;
        break;
      case State::kCsi:
        state = b >= 0x40 && b <= 0x7E ? State::kGround : state;
        break;
      case State::kUtf8:
        state = --continuations == 0 ? State::kGround : state;
        break;
    }
  }
  return state == State::kGround;
}

// A signal that ends the game while it is writing a picture waits until
// the picture is whole, so that the restore's bytes never land inside a
// half-written sequence. Here the game is mid-picture for as long as the
// terminal has stopped reading, and the terminal reads again at once.
TEST(Pty, ASigtermSentMidPictureRestoresAfterTheWholePicture) {
  PtySession game({});
  WaitAtTheRules(game);
  // At this width the picture the game stalls in breaks off inside a
  // character: where a handler that did not wait would write.
  ASSERT_TRUE(StallTheTerminal(game, 90));
  kill(game.pid(), SIGTERM);
  // Read until the game has gone: a reader that stopped at a lull would
  // stall the picture again, and the signal would come in mid-sequence.
  game.ReadToTheEnd();
  const std::optional<int> status = game.WaitForExit(5);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  const std::string written = game.Take();
  // xterm-256color's sgr0, cnorm, rmkx and rmcup.
  const std::string restore = "\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";
  const std::size_t at = written.rfind(restore);
  ASSERT_NE(at, std::string::npos) << "the terminal was not restored";
  EXPECT_TRUE(EndsBetweenSequences(std::string_view(written).substr(0, at)))
      << "the restore landed inside a sequence or a character: "
      << ::testing::PrintToString(written.substr(at > 40 ? at - 40 : 0, 80));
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
  WaitAtTheRules(game);
  kill(game.pid(), GetParam());
  const std::optional<int> status = game.WaitForExit(10);
  ASSERT_TRUE(status) << "the signal did not end the game";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
  const termios settings = game.Settings();
  EXPECT_NE(settings.c_lflag & ECHO, 0U) << "the terminal was left without echo";
  game.ReadToTheEnd();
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

// Far more columns or rows than any screen has: the picture in the middle
// of it, the game played, and no memory for all those cells.
TEST(Pty, AHugeTerminalIsPlayedIn) {
  for (const auto& [columns, rows] :
       {std::pair{32768, 25}, std::pair{80, 32768}, std::pair{65535, 65535}}) {
    PtySession::Options huge;
    huge.columns = columns;
    huge.rows = rows;
    PtySession game(huge);
    ASSERT_TRUE(game.ReadUntil(kTitle)) << columns << " x " << rows;
    game.Type("\r");
    ASSERT_TRUE(game.ReadUntil(kYourMove)) << columns << " x " << rows;
    game.Resize(32768, 32768);
    game.Take();
    game.Type("\x1b");
    ASSERT_TRUE(game.ReadUntil(kTitle)) << columns << " x " << rows;
#ifndef EIR_GAME_SANITIZED
    EXPECT_LT(game.PeakKilobytes(), 64 * 1024) << columns << " x " << rows;
#endif
    game.Type(kDown + kDown + "\r");
    const std::optional<int> status = game.WaitForExit(10);
    ASSERT_TRUE(status) << columns << " x " << rows;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
}

TEST(Pty, ATerminalThatGoesAwayWithoutAHangupEndsTheGame) {
  PtySession::Options options;
  options.controlling = false;
  PtySession game(options);
  WaitAtTheRules(game);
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
  game.ReadUntilQuiet(0.3, 0.5);
  EXPECT_EQ(game.DescriptorTarget(2), "/dev/null");
  game.Type("\x1b");
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type(kDown + kDown + "\r");
  const std::optional<int> status = game.WaitForExit(10);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Typed far faster than the game reads: the keys that do not fit in the
// type-ahead queue are dropped, as the text-mode keyboard dropped them,
// never all kept; and the game still answers.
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
  // A key that comes with the flood's last bytes is dropped with them.
  bool counted = false;
  for (int attempt = 0; attempt < 30 && !counted; ++attempt) {
    game.Type("\r");
    counted = game.ReadUntil(kYourMove, 1);
  }
  EXPECT_TRUE(counted) << "no key typed after the flood counted";
#ifndef EIR_GAME_SANITIZED
  // Kept whole, the flood took some 7 MiB.
  EXPECT_LT(game.PeakKilobytes() - before_kb, 2048);
#else
  static_cast<void>(before_kb);
#endif
}

// While it waits, the game wakes only for what changes the screen: at the
// title the marker, about four times a second; in a game the cursor, about
// nine; on the rules screen, where nothing blinks, never.
TEST(Pty, WaitingTheGameWakesOnlyForWhatBlinks) {
  PtySession game({});
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.ReadUntilQuiet(0.1, 1);
  const auto wake_ups_over = [&game](double seconds) {
    const long before = game.WakeUps();
    const auto start = std::chrono::steady_clock::now();
    game.ReadUntilQuiet(seconds, seconds);  // the blink writes more often: never quiet
    const double measured =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::pair{game.WakeUps() - before, measured};
  };
  const auto [at_title, title_seconds] = wake_ups_over(2);
  EXPECT_GT(at_title, 0) << "the marker does not blink";
  EXPECT_LT(static_cast<double>(at_title), 10 * title_seconds + 2);

  game.Type("\r");
  ASSERT_TRUE(game.ReadUntil(kYourMove));
  game.ReadUntilQuiet(0.3, 0.5);
  const auto [in_game, game_seconds] = wake_ups_over(2);
  EXPECT_GT(in_game, 0) << "the cursor does not blink";
  EXPECT_LT(static_cast<double>(in_game), 20 * game_seconds + 2);

  game.Take();
  game.Type("\x1b");  // give the game up, and read the rules
  ASSERT_TRUE(game.ReadUntil(kTitle));
  game.Type(kDown + "\r");
  ASSERT_TRUE(game.ReadUntil(kRulesEnd));
  ASSERT_TRUE(game.ReadUntilWaitingForAKey());
  game.Take();
  const long before = game.WakeUps();
  game.ReadUntilQuiet(1.5, 1.5);
  EXPECT_EQ(game.WakeUps(), before) << "the game woke while nothing changed";
  EXPECT_TRUE(game.Take().empty());
}

}  // namespace
}  // namespace eir::e2e
