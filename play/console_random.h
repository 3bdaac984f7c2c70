#pragma once
// The console's clock and generator as the pair table's shuffle draws them.

#include "console/console.h"
#include "core/random_source.h"

namespace eir {

class ConsoleRandom final : public RandomSource {
 public:
  explicit ConsoleRandom(Console& console) : console_(console) {}
  double ClockSeconds() override { return console_.ClockSeconds(); }
  void Randomize(double seed) override { console_.Randomize(seed); }
  double Random() override { return console_.Random(); }

 private:
  Console& console_;
};

}  // namespace eir
