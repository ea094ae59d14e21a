// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// The children of a prefix: which values the next unknown x[c] (c = level + 1)
// can take, for a prefix x[1..level] with k = n - level >= 2 unknowns left
// and remainder r = a/b.
//
// The first value U is the classic level bound: floor(k/r) for possibly equal
// unknowns; for different ones the first window start v (from the larger of
// floor(1/r) + 1 and x[level] + step, one admissible value at a time) whose
// window sum S(v) = 1/v + 1/(v + step) + ... (k terms) is at most r, which no
// solution can exceed (any solution has S(x[c]) >= r). It is capped by M and
// rounded down to the parity. When r is exactly k/U, or S(U), the completion
// from U (all equal to U, or the window from U) is the only solution with
// x[c] = U, and the other children start below U.
//
// Every cut below is a necessary condition of any solution under the prefix,
// so the children and completions kept are exactly those that hold solutions
// or may hold them: with M, the k unknowns are admissible values in [x[c], M],
//  - r is at least the least sum of k such values (the k largest ones);
//  - x[c] leaves at least the least sum of k - 1 of them: x[c] >= 1/(r - that);
//  - b divides the lcm of the unknowns, so b is at most their product, and
//    every prime power p^e exactly dividing b divides one of them: each has an
//    admissible multiple in [x[c], M], and no two above sqrt(M) can share one,
//    so there are at most k of those;
//  - the same prime powers bound x[c] from above: the unknown that p^e divides
//    is admissible and lies in [x[c], M], so x[c] is at most the largest
//    admissible multiple of p^e up to M. In a narrow window a prime power above
//    its width has at most one multiple there, which pins x[c] down at once.
// The last two unknowns (search/pair_node.h) take the same cuts with k = 2.
#pragma once

#include <NTL/ZZ.h>

#include "search/remainder.h"
#include "search/setup.h"

struct ChildRange {
  bool completion = false;  // x[c..n] from `first` is a solution
  NTL::ZZ first;            // U
  NTL::ZZ next, lowest;     // the other children: next, next - step, ..., lowest (none when next < lowest)
};

// Scratch of ComputeChildRange, one per thread.
struct BoundsWork {
  NTL::ZZ t1, t2, t3, t4, t5, start, lowIndex, highIndex, middleIndex, ceiling;
};

// The children of the prefix whose last value is `previous` (0 at level 0).
void ComputeChildRange(const SearchSetup& setup, int level, const NTL::ZZ& previous, const Remainder& r,
                       ChildRange& range, BoundsWork& work);

// The prime powers of b (a remainder's denominator) against k unknowns that
// lie in [low, M], M in force: false when one of them has no admissible
// multiple there or more than k of them exceed sqrt(M); otherwise `ceiling`
// is lowered to the largest admissible multiple up to M of each, which the
// least of the k unknowns cannot exceed. The word form needs M and low below
// 2^64 and b without prime beyond 64 bits.
bool PrimePowersFitWords(const SearchSetup& setup, int k, const PrimePower* factors, std::size_t count, u64 low,
                         u64& ceiling);
bool PrimePowersFit(const SearchSetup& setup, int k, const Factorization& factors, const NTL::ZZ& low, NTL::ZZ& ceiling,
                    BoundsWork& work);

// The lower bound that the backtracking of the classic search keeps for x[c],
// c < n: the smallest admissible value above floor(b/a), raised to N.
void BacktrackLowerBound(const SearchSetup& setup, const NTL::ZZ& a, const NTL::ZZ& b, NTL::ZZ& bound);

// Rounds `value` up (or down) to the nearest admissible value.
void RoundUpToParity(const SearchSetup& setup, NTL::ZZ& value);
void RoundDownToParity(const SearchSetup& setup, NTL::ZZ& value);
