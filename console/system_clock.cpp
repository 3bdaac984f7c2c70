/*
 * Elapsed time comes from the steady clock, counted from start_, so setting the system's time
 * cannot move it; the time of day follows the system clock and local zone.
 */
#include <ctime>

#include "console/clock.h"

namespace eir {

Nanoseconds SystemClock::Now() {
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - start_);
}

double SystemClock::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part of a second that time_t cannot hold.
  const auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         std::chrono::duration<double>(fraction).count();
}

}  // namespace eir
