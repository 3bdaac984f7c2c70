#pragma once
// The clock and the random generator that the symmetry shuffle draws from.
// The game hands over the console's; the core itself knows no console.

namespace eir {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The time of day: seconds since midnight, with fraction.
  virtual double ClockSeconds() = 0;
  virtual void Randomize(double seed) = 0;
  // The next number, uniform in [0, 1).
  virtual double Random() = 0;
};

}  // namespace eir
