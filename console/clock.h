#pragma once
// The console's time: a monotonic clock for the pacing of tones and waits,
// and the time of day for the random seed.

#include <algorithm>
#include <chrono>
#include <optional>

namespace eir {

using Nanoseconds = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time since the clock was made.
  virtual Nanoseconds Now() = 0;
  // Local time of day: seconds since midnight, with fraction.
  virtual double SecondsSinceMidnight() = 0;
};

// The machine's own clocks.
class SystemClock final : public Clock {
 public:
  Nanoseconds Now() override;
  double SecondsSinceMidnight() override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// How long a front end may sleep at `now` until the earlier of two times
// (either may be absent), in whole milliseconds rounded up so that it never
// wakes before it; none when there is neither.
inline std::optional<std::chrono::milliseconds> SleepUntilEarlier(Nanoseconds now,
                                                                  std::optional<Nanoseconds> a,
                                                                  std::optional<Nanoseconds> b) {
  if (!a && !b) {
    return std::nullopt;
  }
  const Nanoseconds until = a && b ? std::min(*a, *b) : a ? *a : *b;
  return std::chrono::ceil<std::chrono::milliseconds>(std::max(until - now, Nanoseconds{0}));
}

}  // namespace eir
