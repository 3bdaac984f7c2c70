#pragma once
// The pair table `os`: the plan by which the computer answers, and the
// symmetry shuffle that turns it at the start of every game.

#include "core/board.h"
#include "core/random_source.h"

namespace eir {

// Every line of this table holds both cells of exactly one pair.
inline constexpr PairTable kInitialPairTable{{{
    {'a', 'k', 'n', 't', 't', 'x', '1', '2'},
    {'b', 'k', 'n', 'u', 'u', 'h', '2', '1'},
    {'c', 'b', 'o', 'p', 'h', 'y', 'y', '6'},
    {'c', 'e', 'p', 'o', 'j', 'v', 'v', '6'},
    {'e', 'l', 'l', 'd', 'q', 'j', '3', '4'},
    {'f', 'm', 'm', 'd', 'q', 'z', '4', '3'},
    {'g', 'f', 'r', 's', 'z', 'w', '5', 'g'},
    {'i', 'a', 's', 'r', 'x', 'w', '5', 'i'},
}}};

void LoadPairTable(PairTable& os);

// Seeds the generator from the clock, draws one random value and turns
// the table by that many steps.
void ShufflePairTable(PairTable& os, RandomSource& random);

// The number of shuffle steps for a random value u in [0, 1): the integer
// nearest to 10u, halves going to the even one.
int ShuffleStepCount(double u);

// Steps 1, 3, 5, ... reverse the rows; steps 2, 4, ... transpose.
void ApplyShuffleSteps(PairTable& os, int step_count);

}  // namespace eir
