// The last two unknowns at once: every solution of 1/x + 1/y = a/b, in words,
// from the divisors of b by the meet in the middle of meet_in_the_middle.h,
// or one x at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/words/factoring.h"
#include "search/words/pair_rules.h"

// The divisor search's working storage, kept by its caller from call to call
// so that its vectors keep their room (a pair node has its own: one per
// thread).
struct PairWorkspace {
  // A half: for each entry, how its primes are sent into u and v, and its key.
  struct Half {
    std::vector<u64> keys, us, vs;
    std::size_t size = 0;
    void Reserve(std::size_t count, bool sides) {
      if (keys.size() < count) keys.resize(count);
      if (sides && us.size() < count) {
        us.resize(count);
        vs.resize(count);
      }
    }
  };
  // Open-addressing table of the keys of half B, at most an eighth full so
  // that nearly every probe of a key that is not there ends at its first slot.
  struct Slot {
    u64 key;
    std::int32_t head;  // first entry of B with this key; -1: empty
  };

  Half halfA, halfB;
  std::vector<Slot> slots;
  std::vector<u64> filter;  // the bitmap of half B's keys, all clear between calls
  std::vector<std::int32_t> chainNext;
  std::vector<std::uint32_t> usedSlots;
};

// The solutions with ceiling > x, the largest `limit` of them by x, in
// decreasing order of x. `factors` is the factorisation of b (b < 2^64, a
// and b coprime). Returns false when solutions below the last one returned
// were left out because of the limit.
bool SolvePairs(u64 a, u64 b, const PrimePower* factors, int factorCount, const PairLimits& limits, u128 ceiling,
                std::size_t limit, PairWorkspace& work, std::vector<Pair>& out);

// One x at a time (TryEachX): appends the solutions with x = high, high -
// step, ... down to `low` (x > b/a, a and b coprime, b < 2^64), in decreasing
// order of x.
void TryPairs(u64 a, u64 b, u128 high, u128 low, u64 step, const PairLimits& limits, std::vector<Pair>& out);
