// The last two unknowns at once: every solution of 1/x + 1/y = a/b, in words,
// from the divisors of b by the meet in the middle of meet_in_the_middle.h,
// or one x at a time.
#pragma once

#include <vector>

#include "search/words/factoring.h"
#include "search/words/pair_rules.h"

// The solutions with ceiling > x, the largest `limit` of them by x, in
// decreasing order of x. `factors` is the factorisation of b (b < 2^64, a
// and b coprime). Returns false when solutions below the last one returned
// were left out because of the limit.
bool SolvePairs(u64 a, u64 b, const PrimePower* factors, int factorCount, const PairLimits& limits, u128 ceiling,
                std::size_t limit, std::vector<Pair>& out);

// One x at a time (TryEachX): appends the solutions with x = high, high -
// step, ... down to `low` (x > b/a, a and b coprime, b < 2^64), in decreasing
// order of x.
void TryPairs(u64 a, u64 b, u128 high, u128 low, u64 step, const PairLimits& limits, std::vector<Pair>& out);
