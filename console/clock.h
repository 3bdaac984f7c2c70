#pragma once
// The console's time: a monotonic clock for the pacing of tones and waits,
// and the time of day for the random seed.

#include <chrono>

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

}  // namespace eir
