#pragma once
// A clock that stands where the test sets it.

#include "console/clock.h"

namespace eir::testing {

class SetClock final : public Clock {
 public:
  Nanoseconds Now() override { return now; }
  double SecondsSinceMidnight() override { return 0; }
  Nanoseconds now{0};
};

}  // namespace eir::testing
