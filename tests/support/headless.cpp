/*
 * Plays a scripted user against a fake clock. The Press methods queue events, and each wait of the
 * program comes to WaitForInput, which moves the clock, hands over the events due, or ends the run
 * by throwing. The clock and the speaker read the same `now_`, so times agree across the parts.
 */
#include "support/headless.h"

#include <chrono>

namespace eir {

HeadlessBackend& HeadlessBackend::Press(std::string key, Arrival arrival) {
  script_.push_back({InputEvent{InputEvent::Kind::kKey, std::move(key)}, arrival, {}});
  return *this;
}

// The script is not sorted: with presses added for 200 ms and then 100 ms, both arrive at 200.
HeadlessBackend& HeadlessBackend::PressAt(Nanoseconds time, std::string key) {
  script_.push_back({InputEvent{InputEvent::Kind::kKey, std::move(key)}, Arrival::kAtTime, time});
  return *this;
}

HeadlessBackend& HeadlessBackend::PressShift(Arrival arrival) {
  script_.push_back({InputEvent{InputEvent::Kind::kPressOnly, {}}, arrival, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::PressBreak(Arrival arrival) {
  script_.push_back({InputEvent{InputEvent::Kind::kBreak, {}}, arrival, {}});
  return *this;
}

double HeadlessBackend::FakeClock::SecondsSinceMidnight() {
  return backend_.time_of_day_at_start_ + std::chrono::duration<double>(backend_.now_).count();
}

bool HeadlessBackend::ArrivesNow(const Scripted& next, Wait wait) const {
  switch (next.arrival) {
    case Arrival::kNextKeyWait:
      return wait == Wait::kForKey;
    case Arrival::kNextToneWait:
      return wait == Wait::kUntilTime;
    case Arrival::kAtTime:
      return next.time <= now_;
  }
  return false;
}

// With a deadline of 100 ms, a press set for 60 ends the wait at 60, while one for 150 leaves it
// to run to 100. Only the front of the script is looked at, so a press that is not due holds back
// those behind it.
void HeadlessBackend::WaitForInput(std::optional<Nanoseconds> deadline,
                                   std::vector<InputEvent>& events) {
  const Wait wait = !deadline           ? Wait::kForKey
                    : *deadline <= now_ ? Wait::kCollectOnly
                                        : Wait::kUntilTime;
  // Runs before the script is examined, so presses the player adds can answer this same wait.
  if (wait == Wait::kForKey && script_.empty() && player_) {
    player_();
  }
  // Time passes only while the program waits.
  if (wait != Wait::kCollectOnly && !script_.empty()) {
    const Scripted& next = script_.front();
    if (next.arrival == Arrival::kAtTime && next.time > now_ &&
        (!deadline || next.time <= *deadline)) {
      now_ = next.time;
    }
  }
  while (!script_.empty() && ArrivesNow(script_.front(), wait)) {
    const bool typed_at_this_wait = script_.front().arrival == Arrival::kNextKeyWait;
    events.push_back(script_.front().event);
    script_.pop_front();
    if (typed_at_this_wait) {
      break;  // one press per wait, as a person types
    }
  }
  if (!events.empty() || wait == Wait::kCollectOnly) {
    return;
  }
  // Also reached with presses left, when the front one is meant for a tone's wait.
  if (wait == Wait::kForKey) {
    throw ScriptExhausted{};  // nothing will ever come
  }
  now_ = *deadline + wake_late_;
}

}  // namespace eir
