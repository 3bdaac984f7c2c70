#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/ending.h"
#include "console/keyboard/scan_codes.h"
#include "console/run_program.h"
#include "support/headless.h"
#include "support/screen_dump.h"
#include "text/cp866.h"

namespace eir {
namespace {

using std::chrono::milliseconds;

// How the program ends in `step`; nothing when it goes on.
template <typename Step>
std::optional<ProgramEnd::Cause> EndingOf(Step step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end.cause();
  }
  return std::nullopt;
}

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { console.SetTextMode(); }

  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
      text += static_cast<char>(console.screen().at(row, column).code);
    }
    return text;
  }
  Cursor cursor() const { return console.screen().cursor; }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(cursor().row, row);
    EXPECT_EQ(cursor().column, column);
  }
  Attribute At(int row, int column) const { return console.screen().at(row, column).attribute; }

  HeadlessBackend backend;
  Console console{backend.io(), backend.speaker(), backend.clock()};
};

TEST_F(ConsoleTest, SetTextModeBlanksOnlyWhenTheModeChanges) {
  EXPECT_EQ(Row(1), std::string(40, ' '));
  EXPECT_EQ(At(25, 40), Attribute::Of(7, 0));
  ExpectCursor(1, 1);
  console.Locate(25, 3);
  console.Write("kept");
  console.SetTextMode();
  EXPECT_EQ(Row(25).substr(2, 4), "kept");
  ExpectCursor(25, 7);
}

// The background fill of every screen: 1000 one-character writes from
// column 1 of any row of the window leave rows 1..24 filled.
class FillTest : public ConsoleTest, public ::testing::WithParamInterface<int> {};

TEST_P(FillTest, ThousandCharactersFillTheWindowFromAnyStartRow) {
  console.SetColor(4, 7);
  console.Locate(25, 1);
  console.WriteLine("row 25");
  console.SetColor(1, 0);
  console.Locate(GetParam(), 1);
  for (int i = 0; i < 1000; ++i) {
    console.Write("\xCE");
  }
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(Row(row), std::string(40, '\xCE')) << row;
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(At(row, column), Attribute::Of(1, 0)) << row << "," << column;
    }
  }
  EXPECT_EQ(Row(25).substr(0, 6), "row 25");
  EXPECT_EQ(At(25, 1), Attribute::Of(4, 7));
}

INSTANTIATE_TEST_SUITE_P(StartRows, FillTest, ::testing::Values(1, 16, 24));

TEST_F(ConsoleTest, FortyCharacterRowsWithAndWithoutLineEnd) {
  console.Locate(1, 1);
  console.Write(std::string(40, 'a'));
  ExpectCursor(1, 41);  // waits past the edge
  console.Write(std::string(40, 'b'));
  console.WriteLine(std::string(40, 'c'));
  ExpectCursor(4, 1);  // one row down, never two
  console.Write("d");
  EXPECT_EQ(Row(1), std::string(40, 'a'));
  EXPECT_EQ(Row(2), std::string(40, 'b'));
  EXPECT_EQ(Row(3), std::string(40, 'c'));
  EXPECT_EQ(Row(4).substr(0, 2), "d ");
}

TEST_F(ConsoleTest, TextThatDoesNotFitStartsOnTheNextLine) {
  console.Locate(3, 36);
  console.Write("123456");  // 6 do not fit in columns 36..40
  EXPECT_EQ(Row(3).substr(35), "     ");
  EXPECT_EQ(Row(4).substr(0, 6), "123456");
  ExpectCursor(4, 7);

  console.Locate(5, 36);
  console.Write("12345");  // exactly fits
  EXPECT_EQ(Row(5).substr(35), "12345");
  ExpectCursor(5, 41);

  console.Locate(6, 1);
  console.Write(std::string(45, 'x'));  // too long even from column 1: wraps
  EXPECT_EQ(Row(6), std::string(40, 'x'));
  EXPECT_EQ(Row(7).substr(0, 6), "xxxxx ");

  console.Locate(8, 40);
  console.Write("");  // an empty text moves nothing
  ExpectCursor(8, 40);
}

TEST_F(ConsoleTest, LineEndFromTheLastRowsScrollsTheWindowInTheCurrentColours) {
  console.Locate(1, 1);
  console.WriteLine("top");
  console.Locate(2, 1);
  console.WriteLine("second");
  console.Locate(25, 1);
  console.Write("status");
  console.SetColor(14, 3);
  console.Locate(24, 5);
  console.WriteLine("bottom");
  ExpectCursor(24, 1);
  EXPECT_EQ(Row(1).substr(0, 6), "second");
  EXPECT_EQ(Row(23).substr(4, 6), "bottom");
  EXPECT_EQ(Row(24), std::string(40, ' '));
  EXPECT_EQ(At(24, 1), Attribute::Of(14, 3));
  EXPECT_EQ(Row(25).substr(0, 6), "status");  // row 25 never scrolls

  console.Locate(25, 10);
  console.WriteLine("x");  // from row 25 too: rows 1..24 scroll
  ExpectCursor(24, 1);
  EXPECT_EQ(Row(25).substr(0, 10), "status   x");
  EXPECT_EQ(Row(22).substr(4, 6), "bottom");
}

TEST_F(ConsoleTest, WriteNumberHasASignPositionAndATrailingBlank) {
  const struct {
    std::int16_t number;
    std::string text;
  } cases[] = {{0, " 0 "}, {7, " 7 "}, {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  int row = 1;
  for (const auto& c : cases) {
    console.Locate(row, 8);
    console.WriteNumber(c.number);
    EXPECT_EQ(Row(row).substr(7, c.text.size() + 1), c.text + " ") << c.number;
    ExpectCursor(row + 1, 1);
    ++row;
  }
}

TEST_F(ConsoleTest, SetColorBlinkAndRanges) {
  console.SetColor(30, 1);
  console.Locate(1, 1);
  console.Write("*");
  EXPECT_EQ(At(1, 1).foreground(), 14);
  EXPECT_EQ(At(1, 1).background(), 1);
  EXPECT_TRUE(At(1, 1).blinking());
  EXPECT_EQ(EndingOf([&] { console.SetColor(32, 0); }), ProgramEnd::Cause::kFault);
  EXPECT_EQ(EndingOf([&] { console.SetColor(0, 8); }), ProgramEnd::Cause::kFault);
  EXPECT_EQ(EndingOf([&] { console.Locate(26, 1); }), ProgramEnd::Cause::kFault);
  EXPECT_EQ(EndingOf([&] { console.Locate(1, 41); }), ProgramEnd::Cause::kFault);
}

TEST_F(ConsoleTest, LocateSetsVisibilityAndShapeUntilChanged) {
  EXPECT_FALSE(cursor().visible);  // hidden at start
  console.Locate(5, 18, 1, 0, 31);
  EXPECT_TRUE(cursor().visible);
  EXPECT_EQ(cursor().start_line, 0);
  EXPECT_EQ(cursor().stop_line, 31);
  console.Locate(1, 1);
  EXPECT_TRUE(cursor().visible);
  console.Locate(1, 1, 0, 0, 31);
  EXPECT_FALSE(cursor().visible);
}

TEST_F(ConsoleTest, PokeCharChangesOnlyTheCharacter) {
  console.SetColor(9, 1);
  console.Locate(19, 3);
  console.WriteLine("     Enter ");
  console.SetColor(2, 0);
  console.PokeChar(19, 5, 24);
  EXPECT_EQ(console.screen().at(19, 5), (Cell{24, Attribute::Of(9, 1)}));
  ExpectCursor(20, 1);
  EXPECT_EQ(console.color(), Attribute::Of(2, 0));
}

TEST_F(ConsoleTest, ReadKeyTakesKeysInOrderAndWaitsOnlyWhenThePollLoopIsIdle) {
  backend.PressAt(milliseconds(100), "a");
  backend.Press(keys::kUp);
  std::string first;
  int empty_polls = 0;
  while ((first = console.ReadKey()).empty()) {
    ++empty_polls;
  }
  EXPECT_EQ(first, "a");
  // The first poll only looks; the second, with nothing changed since,
  // waits for the key.
  EXPECT_EQ(empty_polls, 1);
  EXPECT_EQ(backend.Now(), milliseconds(100));
  EXPECT_EQ(console.ReadKey(), keys::kUp);
  // The first empty poll after a key only looks, so that the game can
  // show what the key did before anything waits.
  EXPECT_EQ(console.ReadKey(), "");
  EXPECT_EQ(backend.Now(), milliseconds(100));
  // So does a poll after the screen changed.
  console.Locate(5, 18, 1, 0, 31);
  EXPECT_EQ(console.ReadKey(), "");
  // With nothing new since, the next one waits: the script has no key left.
  EXPECT_THROW(console.ReadKey(), ScriptExhausted);
}

// Someone who presses a key the moment the screen changes: on a real
// terminal the key can arrive before the program reaches its wait.
class QuickTypist final : public Io {
 public:
  void Present(const Screen& screen) override {
    if (screen != seen_) {
      seen_ = screen;
      typed_ = true;
    }
  }
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override {
    if (typed_) {
      typed_ = false;
      events.push_back({InputEvent::Kind::kKey, "y"});
    } else if (!deadline) {
      throw ScriptExhausted{};  // the key was lost: the wait would last for ever
    }
  }

 private:
  Screen seen_;
  bool typed_ = false;
};

TEST(WaitKeyPrompt, AKeyTypedAsSoonAsThePromptShowsEndsTheWait) {
  QuickTypist typist;
  HeadlessBackend parts;
  Console console(typist, parts.speaker(), parts.clock());
  console.SetTextMode();
  console.Write("Hit any key to return to system");
  EXPECT_NO_THROW(console.WaitKey());
  EXPECT_EQ(console.ReadKey(), "y");
}

TEST_F(ConsoleTest, WaitKeyEndsOnTheNextPressAndLeavesKeysQueuedInOrder) {
  backend.PressAt(milliseconds(0), "1");  // typed before the wait: does not count
  backend.PressAt(milliseconds(0), "2");
  backend.PressAt(milliseconds(500), "3");
  backend.PressAt(milliseconds(900), "4");
  console.WaitKey();
  EXPECT_EQ(backend.Now(), milliseconds(500));
  EXPECT_EQ(console.ReadKey(), "1");
  EXPECT_EQ(console.ReadKey(), "2");
  EXPECT_EQ(console.ReadKey(), "3");
  EXPECT_EQ(backend.pending_presses(), 1U);
}

TEST_F(ConsoleTest, APressThatQueuesNothingEndsWaitKey) {
  backend.PressShift();
  console.WaitKey();
  EXPECT_TRUE(console.type_ahead().empty());
  backend.PressBreak();
  console.WaitKey();  // Ctrl+Break ends the wait too
  EXPECT_TRUE(console.type_ahead().empty());
  // and stops at the next tone
  EXPECT_EQ(EndingOf([&] { console.Tone(40, 1); }), ProgramEnd::Cause::kBreak);
}

// The text-mode keyboard's buffer held 15 keys; a key typed into a full
// one was lost, yet its press still ended a wait for a key.
TEST_F(ConsoleTest, TypeAheadKeepsFifteenKeysAndDropsTheRest) {
  for (int i = 0; i < 40; ++i) {
    backend.PressAt(milliseconds(0), std::string(1, static_cast<char>('A' + i)));
  }
  console.Tone(0, 1);  // the keys arrive while the tone's wait runs
  console.Tone(0, 1);
  ASSERT_EQ(console.type_ahead().size(), 15U);
  EXPECT_EQ(console.type_ahead().front(), "A");
  EXPECT_EQ(console.type_ahead().back(), "O");

  backend.Press("late");
  console.WaitKey();  // dropped, but pressed
  EXPECT_EQ(console.type_ahead().size(), 15U);
  EXPECT_EQ(console.type_ahead().back(), "O");
  EXPECT_EQ(console.ReadKey(), "A");
  backend.Press("room");
  console.WaitKey();
  EXPECT_EQ(console.type_ahead().back(), "room");
}

TEST_F(ConsoleTest, ToneWaitsForThePreviousToneAndReturnsAtOnce) {
  console.Tone(40, 1);
  EXPECT_EQ(backend.Now(), Nanoseconds(0));
  console.Tone(0, 2);
  console.Tone(100, 1);
  ASSERT_EQ(backend.tones().size(), 3U);
  EXPECT_EQ(backend.tones()[0].start, Nanoseconds(0));
  EXPECT_EQ(backend.tones()[1].start, kClockTick);
  EXPECT_EQ(backend.tones()[1].frequency_hz, 0);
  EXPECT_EQ(backend.tones()[2].start, kClockTick * 3);
  EXPECT_EQ(backend.tones()[2].duration, kClockTick);
  EXPECT_NEAR(std::chrono::duration<double>(kClockTick).count(), 1 / 18.2, 1e-9);
  EXPECT_EQ(EndingOf([&] { console.Tone(36, 1); }), ProgramEnd::Cause::kFault);
  EXPECT_EQ(EndingOf([&] { console.Tone(32768, 1); }), ProgramEnd::Cause::kFault);
}

TEST_F(ConsoleTest, AToneAskedForJustLateStartsWhereTheOneBeforeEnded) {
  backend.PressAt(milliseconds(3), "a");
  console.WaitKey();
  console.Tone(40, 1);  // the first tone follows none
  backend.PressAt(milliseconds(3) + kClockTick + milliseconds(9), "b");  // the program is 9 ms late
  console.WaitKey();
  console.Tone(40, 1);  // follows at once: placed where the first ended
  console.Tone(40, 1);
  backend.PressAt(milliseconds(3) + kClockTick * 3 + milliseconds(20), "c");  // a real pause
  console.WaitKey();
  console.Tone(40, 1);  // starts afresh
  console.Tone(40, 1);
  ASSERT_EQ(backend.tones().size(), 5U);
  EXPECT_EQ(backend.tones()[0].start, milliseconds(3));
  EXPECT_EQ(backend.tones()[1].start, milliseconds(3) + kClockTick);
  EXPECT_EQ(backend.tones()[1].asked_at, milliseconds(3) + kClockTick + milliseconds(9));
  EXPECT_EQ(backend.tones()[2].start, milliseconds(3) + kClockTick * 2);
  EXPECT_EQ(backend.tones()[3].start, milliseconds(3) + kClockTick * 3 + milliseconds(20));
  EXPECT_EQ(backend.tones()[4].start, milliseconds(3) + kClockTick * 4 + milliseconds(20));
}

TEST_F(ConsoleTest, ToneAskedForWhileTheOneBeforeSoundsJoinsItHoweverLateTheWaitWakes) {
  backend.WakeLate(milliseconds(40));  // far past the 10 ms that a late tone may come
  for (int i = 0; i < 3; ++i) {
    console.Tone(40, 1);
  }
  ASSERT_EQ(backend.tones().size(), 3U);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(backend.tones()[i].start, kClockTick * static_cast<int>(i));
    // Handed over before it starts, while the one before still sounds.
    EXPECT_LT(backend.tones()[i].asked_at, backend.tones()[i].start);
  }
  // The game goes on when the tone has started, as late as it wakes.
  EXPECT_EQ(backend.Now(), kClockTick * 2 + milliseconds(40));
}

TEST_F(ConsoleTest, KeysTypedDuringAToneWaitAreQueuedAndDoNotEndALaterWaitKey) {
  console.Tone(40, 2);
  backend.Press("a", HeadlessBackend::Arrival::kNextToneWait);
  backend.Press("b");
  console.Tone(40, 1);
  EXPECT_EQ(console.type_ahead().size(), 1U);
  console.WaitKey();
  EXPECT_EQ(console.ReadKey(), "a");
  EXPECT_EQ(console.ReadKey(), "b");
}

TEST_F(ConsoleTest, BreakDuringAToneWaitStopsThatTone) {
  console.Tone(40, 2);
  backend.PressBreak(HeadlessBackend::Arrival::kNextToneWait);
  EXPECT_EQ(EndingOf([&] { console.Tone(40, 1); }), ProgramEnd::Cause::kBreak);
  // Handed over while the first sounded, and silenced the moment it was
  // to start, before any speaker (behind the clock) sounds it.
  ASSERT_EQ(backend.tones().size(), 2U);
  EXPECT_EQ(backend.silences(), 1);
  EXPECT_EQ(backend.Now(), backend.tones()[1].start);
}

TEST_F(ConsoleTest, RandomIsUniformInTheUnitIntervalAndFollowsTheSeed) {
  console.Randomize(1234.5);
  const double first = console.Random();
  double sum = first;
  for (int i = 1; i < 10000; ++i) {
    const double u = console.Random();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  console.Randomize(1234.5);
  EXPECT_EQ(console.Random(), first);
  console.Randomize(1234.500001);
  EXPECT_NE(console.Random(), first);
}

TEST_F(ConsoleTest, ClockSecondsIsTheTimeOfDay) {
  backend.SetTimeOfDay(3600.25);
  EXPECT_DOUBLE_EQ(console.ClockSeconds(), 3600.25);
  console.Tone(40, 1);
  console.Tone(40, 1);
  EXPECT_NEAR(console.ClockSeconds(), 3600.25 + 1 / 18.2, 1e-9);
}

// The sound runs behind the console's clock: the farewell's last beep has
// ended by the clock when the program ends, but not yet in the speaker.
TEST_F(ConsoleTest, EndProgramLetsTheSoundAskedForEndInFullAndEndsWithStatusZero) {
  const int status = RunProgram(console, [&] {
    for (const int frequency_hz : {100, 0, 100, 0, 60, 0}) {
      console.Tone(frequency_hz, 1);
    }
    console.EndProgram();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(backend.silences(), 0);  // nothing cut short
  ASSERT_EQ(backend.stops().size(), 1U);
  const PlayedTone& last_beep = backend.tones()[4];
  EXPECT_GE(backend.stops()[0], last_beep.start + last_beep.duration);
  EXPECT_EQ(backend.stops()[0], backend.Now());
}

TEST_F(ConsoleTest, BreakAndFaultsSilenceAtOnce) {
  backend.PressBreak(HeadlessBackend::Arrival::kNextToneWait).Press("k");
  const int status = RunProgram(console, [&] {
    console.Tone(40, 2);
    console.Tone(40, 1);
  });
  EXPECT_EQ(status, kExitBreak);
  EXPECT_GE(backend.silences(), 1);
  EXPECT_TRUE(backend.stops().empty());
}

TEST_F(ConsoleTest, BreakShowsItsMessageDiscardsTypeAheadAndWaitsForAKey) {
  backend.PressBreak().Press("q").Press("r");
  const int status = RunProgram(console, [&] {
    console.Locate(3, 1);
    console.Write("menu");
    console.WaitKey();  // ended by the break
    console.Tone(40, 1);
  });
  EXPECT_EQ(status, kExitBreak);
  EXPECT_EQ(Row(3).substr(0, 11), "menu*Break*");
  EXPECT_EQ(Row(4).substr(0, 31), "Hit any key to return to system");
  // "q" was waited for and typed after the message; "r" stays unread.
  EXPECT_EQ(console.type_ahead().size(), 1U);
  EXPECT_EQ(backend.pending_presses(), 1U);
}

TEST_F(ConsoleTest, AFaultShowsWhereItOccurredAndEndsWithStatusOne) {
  backend.Press("k");
  const int status = RunProgram(console, [&] {
    console.Locate(1, 1);
    console.Tone(5, 1);
  });
  EXPECT_EQ(status, kExitFault);
  const std::string shown = Row(1) + Row(2);
  EXPECT_EQ(shown.find("Runtime error: tone frequency out of range at console_test.cpp:"), 0U);
  EXPECT_EQ(Row(3).substr(0, 31), "Hit any key to return to system");
}

TEST(Keys, AltGivesTheScanCodeOfTheKeysPlace) {
  const struct {
    char key;
    int scan_code;
  } cases[] = {{'q', 16}, {'Q', 16}, {'p', 25},  {'a', 30},  {'l', 38},
               {'z', 44}, {'m', 50}, {'1', 120}, {'9', 128}, {'0', 129}};
  for (const auto& c : cases) {
    ASSERT_TRUE(scan::AltScanCode(c.key).has_value()) << c.key;
    EXPECT_EQ(static_cast<unsigned char>(*scan::AltScanCode(c.key)), c.scan_code) << c.key;
  }
  // None of them is a cursor key's, so the game ignores them all.
  for (char key = 32; key < 127; ++key) {
    const auto code = scan::AltScanCode(key);
    if (code) {
      EXPECT_NE(*code, scan::kUp);
      EXPECT_NE(*code, scan::kDown);
      EXPECT_NE(*code, scan::kLeft);
      EXPECT_NE(*code, scan::kRight);
    }
  }
  EXPECT_FALSE(scan::AltScanCode(';').has_value());
  EXPECT_FALSE(scan::AltScanCode(' ').has_value());
}

TEST_F(ConsoleTest, ScreenDumpsShowGlyphsAndLegendColours) {
  console.SetColor(30, 1);
  console.Locate(13, 13);
  console.Write("◄♦►"_cp866);
  const std::string characters = DumpCharacters(console.screen());
  EXPECT_EQ(characters.substr(characters.find("◄"), 9), "◄♦►");
  const std::string colours =
      DumpColours(console.screen(), {{Attribute::Of(30, 1).value, 'm'}, {0x07, '.'}});
  EXPECT_EQ(colours.substr(12 * 41, 16), "............mmm.");
  EXPECT_EQ(colours.substr(0, 41), std::string(40, '.') + "\n");
}

// A front end's sleep: never shorter than the time it waits for, since a
// wake-up before it would only go round and sleep again.
TEST(SleepUntilEarlier, TheEarlierTimeRoundedUpToWholeMilliseconds) {
  using std::chrono::microseconds;
  const Nanoseconds now = milliseconds(1000);
  const struct {
    std::optional<Nanoseconds> a, b;
    std::optional<milliseconds> sleep;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},                      // wait for input alone
      {milliseconds(1005), std::nullopt, milliseconds(5)},             // only a deadline
      {std::nullopt, milliseconds(1267), milliseconds(267)},           // only a blink turn
      {milliseconds(1300), milliseconds(1267), milliseconds(267)},     // the earlier wins
      {now + microseconds(100), milliseconds(2000), milliseconds(1)},  // a part is a whole one
      {milliseconds(990), std::nullopt, milliseconds(0)},              // past: do not sleep
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SleepUntilEarlier(now, c.a, c.b), c.sleep);
    EXPECT_EQ(SleepUntilEarlier(now, c.b, c.a), c.sleep);
  }
}

}  // namespace
}  // namespace eir
