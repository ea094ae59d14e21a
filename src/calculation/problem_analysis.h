// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// The analysis of a problem that every front end shares: the bounds N and M
// in force, the range of n they leave, and the exact tests that settle one n
// without a search (or find its single solution). The dialogue's entry and
// driver and the batch program both call these, so that both find the same
// minimal n for the same problem.
#pragma once

#include <NTL/ZZ.h>

#include <memory>

#include "search/setup.h"

// The problem as the constraints leave it.
struct ProblemConstraints {
  NTL::ZZ p, q;                   // in lowest terms
  int type = 2;                   // 1: unknowns may be equal; 2: all different
  int parity = 0;                 // 0 any, 1 odd, 2 even
  int step = 1;                   // between two admissible values
  NTL::ZZ minFirst = NTL::ZZ(1);  // N in force, never 0
  NTL::ZZ maxLast;                // M in force; 0: none
  NTL::ZZ maxLastEntered;         // M as entered; 0: none
};

// N and M in force from the entered bounds (0: none): N at least 1, both
// moved inwards to the required parity. Sets minFirst, maxLast and
// maxLastEntered; reads parity.
void SetBoundsInForce(const NTL::ZZ& minFirstEntered, const NTL::ZZ& maxLastEntered, ProblemConstraints& problem);

// The range of n that n/M <= P/Q <= n/N and the entered bounds of n leave.
struct LengthRange {
  NTL::ZZ nLowFromFirst, nHighFromLast;
  NTL::ZZ nLow;   // the first n to try
  NTL::ZZ nHigh;  // the last n to try; 0: none
};

// False when the bounds leave no n (or a first n beyond kMaxUnknowns).
bool DeriveLengthRange(const ProblemConstraints& problem, const NTL::ZZ& nLowEntered, const NTL::ZZ& nHighEntered,
                       LengthRange& range);

// Odd unknowns have an odd product, hence need an odd reduced denominator.
bool OddUnknownsImpossible(const ProblemConstraints& problem);

// The search's set-up of n unknowns for `problem`; `root` keeps the
// factorisation of q from one n to the next.
SearchSetup SearchSetupFor(const ProblemConstraints& problem, int n, const std::shared_ptr<RootFactoring>& root);

// What the exact tests say of one n.
enum class LengthVerdict { kSearch, kImpossible, kSingle };

// The tests of successive n of one problem; the sums they need are carried
// from one n to the next.
class LengthTests {
 public:
  // A new problem: no sum kept.
  void Reset();
  // Whether n has passed the range's end, or (all different, with M) n
  // values of at most M can no longer make P/Q: then no larger n can either.
  bool PastLastLength(const ProblemConstraints& problem, const LengthRange& range, const NTL::ZZ& n, int count);
  // Settles n without a search where the parity test, the largest-sum test
  // or the test on M can; kSingle when P/Q is the largest sum, whose only
  // solution is then the smallest progression (ProgressionTerm).
  LengthVerdict Settle(const ProblemConstraints& problem, int n);
  // The i-th term (from 1) of the smallest progression of the last Settle.
  NTL::ZZ ProgressionTerm(int i) const;

 private:
  // A sum of unit fractions 1/(first + i*step), i = 0 .. count-1, in lowest
  // terms; 0 terms: not yet formed.
  struct UnitSum {
    int count = 0;
    NTL::ZZ num, den;
  };
  static void Update(UnitSum& sum, const NTL::ZZ& first, long step, int count);
  bool BeyondLeastSum(const ProblemConstraints& problem, int n);

  UnitSum largestSum_, leastSum_;
  NTL::ZZ progressionFirst_;
  int progressionStep_ = 0;
  NTL::ZZ work1_, work2_;
};
