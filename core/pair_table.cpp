/*
 * Turns the pair table in place by a random number of mirrorings, which move labels but keep their
 * pairing, starting from however the last shuffle left it.
 */
#include "core/pair_table.h"

#include <cmath>
#include <utility>

namespace eir {
namespace {

void ReverseRows(PairTable& os) {
  // Stops at the middle: going on would swap the rows back.
  for (int r = 1; r <= kBoardSize / 2; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      std::swap(os(r, c), os(kBoardSize + 1 - r, c));
    }
  }
}

void Transpose(PairTable& os) {
  for (int c = 2; c <= kBoardSize; ++c) {
    for (int r = 1; r < c; ++r) {
      std::swap(os(r, c), os(c, r));
    }
  }
}

}  // namespace

void LoadPairTable(PairTable& os) {
  os = kInitialPairTable;
}

void ShufflePairTable(PairTable& os, RandomSource& random) {
  random.Randomize(random.ClockSeconds());
  ApplyShuffleSteps(os, ShuffleStepCount(random.Random()));
}

int ShuffleStepCount(double u) {
  const double scaled = 10.0 * u;
  const double lower = std::floor(scaled);
  const double fraction = scaled - lower;
  int n = static_cast<int>(lower);
  // u = 0.25 gives 2.5 and stays 2; 0.75 gives 7.5 and becomes 8.
  if (fraction > 0.5 || (fraction == 0.5 && n % 2 != 0)) {
    ++n;
  }
  return n;
}

void ApplyShuffleSteps(PairTable& os, int step_count) {
  for (int step = 1; step <= step_count; ++step) {
    // Either step undoes itself, so they must alternate; eight steps restore the table.
    if (step % 2 == 1) {
      ReverseRows(os);
    } else {
      Transpose(os);
    }
  }
}

}  // namespace eir
