// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// What every thread of one search reads and none writes: the problem of one
// n, the constraints in force, and the values derived from them once per n.
// The caller fills the problem's fields and calls CompleteSetup.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "search/factorization.h"
#include "search/words/words.h"

// The factorisation of q beyond 64 bits, found once on first need by
// whichever thread needs it first (the others wait), and kept for every n of
// one problem: the caller creates it and hands it to each n's setup.
class RootFactoring {
 public:
  // The factorisation of q, null when it could not be found; a factoring
  // that `control` stopped is not kept, so the next need tries again.
  const Factorization* Of(const NTL::ZZ& q, const FactorControl& control);
  // The factorisation of q when the quick effort finds it (tried once per q)
  // or a thorough factoring already has; null otherwise.
  const Factorization* QuickOf(const NTL::ZZ& q);
  // q was tried and could not be factored: the search scans values one by one
  // where it would have walked divisors. A hint, from any thread.
  bool Failed() const { return failed_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> failed_{false};
  std::mutex lock_;
  bool tried_ = false;
  bool found_ = false;
  bool quickTried_ = false;
  NTL::ZZ q_;
  Factorization factors_;
};

struct SearchSetup {
  // Word forms of N and M where they fit 128 bits (0 for M: none or too large
  // to bind a word value), M again when it fits 64 bits (else 0) with the
  // square root of M.
  u128 minFirstWord = 0;
  u128 maxLastWord = 0;
  u64 maxLast64 = 0;
  NTL::ZZ maxLastRoot;

  NTL::ZZ p, q;      // P/Q in lowest terms
  NTL::ZZ minFirst;  // N in force: admissible, at least 1
  NTL::ZZ maxLast;   // M in force; 0: none

  // With M: the least sum of k admissible values up to M, leastNum[k] /
  // leastDen[k] for k = 0..n (the k largest ones, or k times the largest for
  // type 1); possible[k] is false when fewer than k distinct admissible values
  // lie in [N, M] (type 2). And the largest product of k such values.
  std::vector<NTL::ZZ> leastNum, leastDen, largestProduct;
  std::vector<char> possible;

  // The factorisation of q, when it was cheap to find up front (q < 2^64,
  // rootFactored); otherwise `root` finds it on first need.
  Factorization rootFactors;
  std::shared_ptr<RootFactoring> root;
  // How the thorough factoring of q is stopped and shown: the pool of the
  // search sets these to its own stop and its flag of a long factoring.
  FactorControl rootControl;

  int n = 0;
  int type = 2;    // 1: unknowns may be equal; 2: all different
  int parity = 0;  // 0 any, 1 all odd, 2 all even
  int step = 1;    // between two admissible values
  int gap = 1;     // least difference between neighbours: step for type 2, 0 for type 1
  bool hasMax = false;
  bool minFirstFits = false;
  bool rootFactored = false;
};

// Derives the rest of `setup` from its problem: n, type, parity, step, p, q,
// minFirst and maxLast (0: none), and `root` (made here when null).
void CompleteSetup(SearchSetup& setup);

// The factorisation of q: the setup's own, or found once per q on first need.
// Null when q could not be factored.
const Factorization* RootFactors(const SearchSetup& setup);
// The same with the quick effort only, for cuts that can do without it.
const Factorization* QuickRootFactors(const SearchSetup& setup);
