// The last two unknowns from divisors when the remainder leaves machine words:
// every solution of 1/x + 1/y = a/b, a/b in lowest terms with b factored, in
// NTL integers, by the meet in the middle of words/meet_in_the_middle.h with
// the rules of words/pair_rules.h. The keys are words whenever a is (the
// usual case, however large b is); the halves are built once for a node and
// joined in decreasing order of x, so that a node with millions of solutions
// costs about what writing them costs, batch after batch.
#pragma once

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/factorization.h"
#include "search/words/pair_rules.h"

using BigLimits = PairLimitsOf<NTL::ZZ>;
using BigPair = PairOf<NTL::ZZ>;

// What an entry of a half sends into u, into v and into neither, together
// since they are read together.
template <typename Part>
struct EntrySides {
  Part u, v, w;
};

// One half of the meet in the middle: for each entry its key, log(u/v) and
// its sides, in words when b is below 2^127 and a below 2^64, otherwise in
// NTL integers. Half B is sorted by key, then by decreasing log.
struct BigHalf {
  std::vector<std::uint64_t> keys;
  std::vector<double> logs;
  std::vector<EntrySides<u128>> words;
  std::vector<EntrySides<NTL::ZZ>> bigs;
};

// Where a solver of one remainder stands, kept from batch to batch by its
// caller (one per thread): the halves of a/b, and the join, which goes on
// when the next call continues the last.
struct BigPairWork {
  // What the halves are for.
  NTL::ZZ a, b;
  u64 aWord = 0;
  bool prepared = false;
  bool words = false;  // the sides in words
  BigHalf halfA, halfB;
  std::vector<std::uint32_t> bucketEnd;  // for each entry of A, the end of its key's run in B
  // The join: for each entry of A, the next place of B to pair it with, in a
  // heap by decreasing log(u/v).
  struct Cursor {
    double log;
    std::uint32_t entryA, entryB;
  };
  std::vector<Cursor> heap;
  double lowestLog = 0, lastLog = 0;  // the least log(u/v) within the limits; the last one taken
  u128 topWord = 0, xLowWord = 0;     // x < topWord and x >= xLowWord, for the sides in words
  // The call that the next one continues: its limits and the last x handed out.
  BigLimits limits;
  NTL::ZZ nextCeiling;
  // Pairs taken from the heap but not handed out yet (the first takenCount).
  std::vector<BigPair> taken, rest;
  std::size_t takenCount = 0;
  std::vector<std::uint32_t> order;
  NTL::ZZ u, v, w, h, sum, remainder;
};

// The solutions with x < ceiling within the limits, at most `limit` of them
// with the largest x, in decreasing order of x, into `out`. Returns false when
// solutions below the last one returned were left out because of the limit;
// a call whose ceiling is the last x of the call before, for the same a/b and
// limits, goes on from where that one stopped.
bool SolveBigPairs(const NTL::ZZ& a, const NTL::ZZ& b, const Factorization& factors, const BigLimits& limits,
                   const NTL::ZZ& ceiling, std::size_t limit, std::vector<BigPair>& out, BigPairWork& work);
