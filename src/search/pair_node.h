// The last two unknowns under a prefix x[1..n-2]: every (x, y) with
// 1/x + 1/y = a/b, x above x[n-2] (or equal to it, for possibly equal
// unknowns), x <= y, both admissible, at least N and at most M, handed out in
// decreasing order of x, in batches so that a node with millions of solutions
// needs no more memory than a batch.
//
// x lies in a range known before any divisor is looked at: above b/a (y is
// finite), at most 2b/a (x <= y), and with M, at least 1/(r - 1/M) (y <= M)
// and, when b is factored, at most the largest admissible multiple up to M of
// each prime power of b (search/bounds.h).
// A node takes one of four forms, decided once when it starts:
//  - word trial or big trial: each admissible x of the range tried in turn,
//    when the range is narrow, or when b could not be factored;
//  - word divisors (a, b below 2^64) or big divisors (larger): the divisor
//    pairs of b, from its factorisation.
#pragma once

#include <NTL/ZZ.h>

#include <vector>

#include "search/big_pairs.h"
#include "search/bounds.h"
#include "search/factorization.h"
#include "search/setup.h"
#include "search/words/pair_solver.h"

enum class PairForm { kDone, kWordTrial, kWordDivisors, kBigTrial, kBigDivisors };

struct PairNode {
  PairForm form = PairForm::kDone;
  // Set when the node was started without the factorisation of b on a range
  // long enough for the divisors to pay: start it again with them if possible.
  bool wantsFactors = false;
  bool big = false;  // the batches are in bigPairs (the big forms), not in pairs
  // Word forms: the remainder, the x still to try (trial: cursor down to low;
  // divisors: below ceiling) and the limits of the word solver.
  u64 a = 0, b = 0;
  const PrimePower* factors = nullptr;  // the caller's, kept until the node is done
  std::size_t factorCount = 0;
  PairLimits limits;
  u128 cursor = 0, low = 0;
  u128 ceiling = 0;
  // Big forms: the same in NTL integers.
  NTL::ZZ bigA, bigB, bigCursor;
  const Factorization* bigFactors = nullptr;  // the caller's, kept until the node is done
  BigLimits bigLimits;
  NTL::ZZ bigCeiling, t1, t2, t3;
  PairWorkspace wordWork;  // the word divisor search's storage, kept from node to node
  BigPairWork bigWork;     // the halves of the divisor search, kept from batch to batch
  BoundsWork bounds;       // scratch of the cuts by M
  // The last batch: `pairs` in the word forms, `bigPairs` in the big ones.
  std::vector<Pair> pairs;
  std::vector<BigPair> bigPairs;
};

// Starts the node of remainder a/b (in lowest terms, both below 2^64) after
// x[n-2] = previous (0 when n = 2), with the factorisation of b when known
// (factors null otherwise), which must stay as it is until the node is done.
// False when the range of x is empty.
bool StartWordPairNode(PairNode& node, const SearchSetup& setup, u64 a, u64 b, const PrimePower* factors,
                       std::size_t factorCount, u128 previous);

// The same for any remainder, in NTL integers; it takes the word forms when
// the values allow.
bool StartPairNode(PairNode& node, const SearchSetup& setup, const NTL::ZZ& a, const NTL::ZZ& b,
                   const Factorization* factors, const NTL::ZZ& previous);

// Whether every node whose x is at least `low` tries its range whatever the
// divisors: with M, fewer values lie in [low, M] than a big node ever tries.
// Such nodes need no factorisation of b.
bool TriesWholeWindow(const SearchSetup& setup, const NTL::ZZ& low);

// The next batch of solutions, into node.pairs (word forms) or node.bigPairs
// (big forms), in decreasing order of x. False when the node has no more; a
// batch may be empty while a long trial goes on.
bool NextPairBatch(PairNode& node, const SearchSetup& setup);
