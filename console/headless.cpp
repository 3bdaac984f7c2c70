#include "console/headless.h"

#include <chrono>

namespace eir {

HeadlessBackend& HeadlessBackend::Press(std::string key, Arrival arrival) {
  script_.push_back({InputEvent{InputEvent::Kind::kKey, std::move(key)}, arrival, {}});
  return *this;
}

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

double HeadlessBackend::SecondsSinceMidnight() {
  return time_of_day_at_start_ + std::chrono::duration<double>(now_).count();
}

// The tests read the console's own screen.
void HeadlessBackend::Present(const Screen& /*screen*/) {}

bool HeadlessBackend::ArrivesNow(const Scripted& next, WaitReason reason) const {
  switch (next.arrival) {
    case Arrival::kNextKeyWait:
      return reason != WaitReason::kTime;
    case Arrival::kNextToneWait:
      return reason == WaitReason::kTime;
    case Arrival::kAtTime:
      return next.time <= now_;
  }
  return false;
}

void HeadlessBackend::WaitForInput(std::optional<Nanoseconds> deadline, WaitReason reason,
                                   std::vector<InputEvent>& events) {
  const bool collect_only = deadline && *deadline <= now_;
  if (!collect_only && reason != WaitReason::kTime && script_.empty() && player_) {
    player_();
  }
  if (!collect_only && !script_.empty()) {
    Scripted& next = script_.front();
    if (next.arrival == Arrival::kAtTime && next.time > now_ &&
        (!deadline || next.time <= *deadline)) {
      now_ = next.time;
    }
  }
  // A press for the next key wait has not arrived when the program only
  // looks at what is there already.
  while (!script_.empty() && !(collect_only && script_.front().arrival != Arrival::kAtTime) &&
         ArrivesNow(script_.front(), reason)) {
    const bool typed_at_this_wait = script_.front().arrival == Arrival::kNextKeyWait;
    events.push_back(script_.front().event);
    script_.pop_front();
    if (typed_at_this_wait) {
      break;  // one press per wait, as a person types
    }
  }
  if (!events.empty()) {
    empty_polls_ = 0;
    return;
  }
  if (collect_only) {
    return;
  }
  const bool no_key_can_come = script_.empty() || script_.front().arrival == Arrival::kNextToneWait;
  // A poll loop gets one empty answer, so that what it does after a poll
  // (such as placing the cursor) is done before the run ends.
  if (!deadline || (reason == WaitReason::kPoll && no_key_can_come && ++empty_polls_ > 1)) {
    throw ScriptExhausted{};
  }
  now_ = *deadline;
}

}  // namespace eir
