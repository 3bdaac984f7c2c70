// The test double's arrival rules, on which every scripted run depends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/headless.h"

namespace eir {
namespace {

using std::chrono::milliseconds;
using Arrival = HeadlessBackend::Arrival;

// Kinds of deadline a scripted wait can have; DeadlineOf turns them into the argument of
// WaitForInput.
enum class Wait { kCollectOnly, kUntil100ms, kUntil30ms, kForKey };

std::optional<Nanoseconds> DeadlineOf(Wait wait) {
  switch (wait) {
    case Wait::kCollectOnly:
      // A deadline at the clock's start has already been reached, so the wait only gathers what is
      // there.
      return Nanoseconds{0};
    case Wait::kUntil100ms:
      return milliseconds(100);
    case Wait::kUntil30ms:
      return milliseconds(30);
    case Wait::kForKey:
      break;
  }
  // No deadline: only a key can end the wait.
  return std::nullopt;
}

// Pairs each arrival rule with each kind of wait. The timed press is set for 50 ms: a wait until
// 100 ms returns early with it at 50, one until 30 ms returns empty at 30, and a key wait moves
// the clock on to 50.
TEST(HeadlessArrival, EachKindOfPressArrivesAtItsOwnKindOfWait) {
  const struct {
    const char* name;
    Arrival arrival;
    Wait wait;
    bool arrives;
    bool exhausted;  // the wait would last for ever
    Nanoseconds now_after;
  } cases[] = {
      {"key press, collecting", Arrival::kNextKeyWait, Wait::kCollectOnly, false, false, {}},
      {"key press, tone wait", Arrival::kNextKeyWait, Wait::kUntil100ms, false, false,
       milliseconds(100)},
      {"key press, key wait", Arrival::kNextKeyWait, Wait::kForKey, true, false, {}},
      {"tone-time press, collecting", Arrival::kNextToneWait, Wait::kCollectOnly, false, false, {}},
      {"tone-time press, tone wait", Arrival::kNextToneWait, Wait::kUntil100ms, true, false, {}},
      {"tone-time press, key wait", Arrival::kNextToneWait, Wait::kForKey, false, true, {}},
      {"timed press, collecting", Arrival::kAtTime, Wait::kCollectOnly, false, false, {}},
      {"timed press, tone wait past it", Arrival::kAtTime, Wait::kUntil100ms, true, false,
       milliseconds(50)},
      {"timed press, tone wait before it", Arrival::kAtTime, Wait::kUntil30ms, false, false,
       milliseconds(30)},
      {"timed press, key wait", Arrival::kAtTime, Wait::kForKey, true, false, milliseconds(50)},
  };
  for (const auto& c : cases) {
    // A fresh backend for each case, so the clock starts at zero and no press is left over from
    // the case before.
    HeadlessBackend backend;
    if (c.arrival == Arrival::kAtTime) {
      backend.PressAt(milliseconds(50), "k");
    } else {
      backend.Press("k", c.arrival);
    }
    std::vector<InputEvent> events;
    // A tone-time press can't end a key wait, so the double throws instead of hanging; there is no
    // event or time to check after that.
    if (c.exhausted) {
      EXPECT_THROW(backend.io().WaitForInput(DeadlineOf(c.wait), events), ScriptExhausted)
          << c.name;
      continue;
    }
    backend.io().WaitForInput(DeadlineOf(c.wait), events);
    EXPECT_EQ(events.size(), c.arrives ? 1U : 0U) << c.name;
    EXPECT_EQ(backend.Now(), c.now_after) << c.name;
  }
}

TEST(HeadlessArrival, OnePressAKeyWaitAndThenThePlayerThenTheEnd) {
  HeadlessBackend backend;
  backend.Press("a").Press("b");
  int turns = 0;
  // The player is asked only when a key wait finds no press queued. The third wait is its first
  // turn and yields "c"; on the second turn it adds nothing, and the script is exhausted.
  backend.SetPlayer([&] {
    if (++turns == 1) {
      backend.Press("c");
    }
  });
  std::string typed;
  for (int wait = 0; wait < 3; ++wait) {
    std::vector<InputEvent> events;
    backend.io().WaitForInput(std::nullopt, events);
    ASSERT_EQ(events.size(), 1U);
    typed += events[0].key;
  }
  EXPECT_EQ(typed, "abc");
  std::vector<InputEvent> events;
  EXPECT_THROW(backend.io().WaitForInput(std::nullopt, events), ScriptExhausted);
  EXPECT_EQ(turns, 2);
}

// A tone keeps both its planned start and the clock's time at the call. The wait moves the clock
// to 58 ms, so the second tone, placed at 55, is recorded as asked for at 58. A frequency of 0 is
// recorded like a note.
TEST(HeadlessArrival, TonesAreRecordedAsPlacedAndWhenTheyWereHandedOver) {
  HeadlessBackend backend;
  backend.speaker().Play(40, milliseconds(0), milliseconds(55));
  std::vector<InputEvent> events;
  backend.io().WaitForInput(milliseconds(58), events);
  backend.speaker().Play(0, milliseconds(55), milliseconds(55));
  backend.speaker().StopAt(milliseconds(60));
  backend.speaker().Silence();
  ASSERT_EQ(backend.tones().size(), 2U);
  EXPECT_EQ(backend.tones()[1].start, milliseconds(55));
  EXPECT_EQ(backend.tones()[1].asked_at, milliseconds(58));
  EXPECT_EQ(backend.tones()[1].frequency_hz, 0);
  EXPECT_EQ(backend.stops(), std::vector<Nanoseconds>{milliseconds(60)});
  EXPECT_EQ(backend.silences(), 1);
  // The double's day starts at noon, and the 58 ms waited are added to it.
  EXPECT_DOUBLE_EQ(backend.clock().SecondsSinceMidnight(), 12 * 3600.0 + 0.058);
}

}  // namespace
}  // namespace eir
