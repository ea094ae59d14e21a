// The bounds in force, the range of n and the tests that settle an n.
#include "calculation/problem_analysis.h"

#include "calculation/calculation.h"

using NTL::ZZ;

namespace {

// The (unreduced) sum of 1/(first + i*step) for i in [from, to), by halves, so
// that a first n of a hundred thousand costs products of balanced sizes rather
// than a hundred thousand products by a small factor each.
void SumRange(const ZZ& first, long step, long from, long to, ZZ& num, ZZ& den) {
  if (to - from == 1) {
    num = 1;
    den = first;
    den += from * step;  // below 2^31: n is at most a million, |step| at most 2
    return;
  }
  const long middle = from + (to - from) / 2;
  ZZ rightNum, rightDen;
  SumRange(first, step, from, middle, num, den);
  SumRange(first, step, middle, to, rightNum, rightDen);
  NTL::mul(num, num, rightDen);
  NTL::mul(rightNum, rightNum, den);
  num += rightNum;
  den *= rightDen;
}

}  // namespace

void SetBoundsInForce(const ZZ& minFirstEntered, const ZZ& maxLastEntered, ProblemConstraints& problem) {
  ZZ& minFirst = problem.minFirst;
  minFirst = minFirstEntered;
  if (NTL::IsZero(minFirst)) minFirst = 1;
  if (problem.parity == 1 && !NTL::IsOdd(minFirst)) minFirst += 1;
  if (problem.parity == 2 && NTL::IsOdd(minFirst)) minFirst += 1;

  problem.maxLastEntered = maxLastEntered;
  ZZ& maxLast = problem.maxLast;
  maxLast = maxLastEntered;
  if (problem.parity == 1 && !NTL::IsOdd(maxLast) && !NTL::IsZero(maxLast)) maxLast -= 1;
  if (problem.parity == 2 && NTL::IsOdd(maxLast)) maxLast -= 1;
}

bool DeriveLengthRange(const ProblemConstraints& problem, const ZZ& nLowEntered, const ZZ& nHighEntered,
                       LengthRange& range) {
  // n/M <= P/Q <= n/N.
  range.nHighFromLast = (problem.p * problem.maxLast) / problem.q;
  range.nLowFromFirst = (problem.p * problem.minFirst) / problem.q;
  if (!NTL::IsZero(problem.p * problem.minFirst - problem.q * range.nLowFromFirst)) range.nLowFromFirst += 1;

  range.nLow = nLowEntered;
  if (nLowEntered < range.nLowFromFirst) range.nLow = range.nLowFromFirst;
  range.nHigh = nHighEntered;
  if (range.nHigh > range.nHighFromLast && !NTL::IsZero(range.nHighFromLast)) range.nHigh = range.nHighFromLast;
  // A first n beyond what the program can hold is as unreachable as one above
  // the upper bound.
  return !((range.nLow > range.nHigh && !NTL::IsZero(range.nHigh)) || range.nLow > kMaxUnknowns);
}

bool OddUnknownsImpossible(const ProblemConstraints& problem) { return problem.parity == 1 && !NTL::IsOdd(problem.q); }

SearchSetup SearchSetupFor(const ProblemConstraints& problem, int n, const std::shared_ptr<RootFactoring>& root) {
  SearchSetup setup;
  setup.n = n;
  setup.type = problem.type;
  setup.parity = problem.parity;
  setup.step = problem.step;
  setup.p = problem.p;
  setup.q = problem.q;
  setup.minFirst = problem.minFirst;
  setup.maxLast = problem.maxLast;
  setup.root = root;
  CompleteSetup(setup);
  return setup;
}

void LengthTests::Reset() {
  largestSum_.count = 0;
  leastSum_.count = 0;
}

// sum = 1/first + 1/(first + step) + ... over `count` terms (step may be
// negative), in lowest terms; from the previous count when it is one less.
void LengthTests::Update(UnitSum& sum, const ZZ& first, long step, int count) {
  if (sum.count != 0 && sum.count == count - 1) {
    ZZ term = first;
    term += static_cast<long>(count - 1) * step;
    NTL::mul(sum.num, sum.num, term);
    sum.num += sum.den;
    sum.den *= term;
  } else {
    SumRange(first, step, 0, count, sum.num, sum.den);
  }
  sum.count = count;
  const ZZ divisor = NTL::GCD(sum.num, sum.den);
  sum.num /= divisor;
  sum.den /= divisor;
}

// With M and all-different unknowns, whether n of them can no longer make
// P/Q: fewer than n admissible values lie in [N, M], or the n largest of them,
// the least sum there is, already exceed P/Q. Sums only grow with n, so no
// larger n can either.
bool LengthTests::BeyondLeastSum(const ProblemConstraints& problem, int n) {
  if (problem.type != 2 || NTL::IsZero(problem.maxLast)) return false;
  NTL::sub(work1_, problem.maxLast, static_cast<long>(n - 1) * problem.step);
  if (work1_ < problem.minFirst) return true;
  Update(leastSum_, problem.maxLast, -static_cast<long>(problem.step), n);
  NTL::mul(work1_, problem.p, leastSum_.den);
  NTL::mul(work2_, problem.q, leastSum_.num);
  return work1_ < work2_;
}

bool LengthTests::PastLastLength(const ProblemConstraints& problem, const LengthRange& range, const ZZ& n, int count) {
  if (n > range.nHigh && !NTL::IsZero(range.nHigh)) return true;
  // n unknowns of at most M sum to at least n/M: beyond floor(p*M/q) nothing is left.
  if (!NTL::IsZero(problem.maxLastEntered) && n > range.nHighFromLast) return true;
  return BeyondLeastSum(problem, count);
}

LengthVerdict LengthTests::Settle(const ProblemConstraints& problem, int n) {
  bool impossible = false;
  // Odd unknowns: the sum of n odd reciprocals has the parity of n over an odd denominator.
  if (problem.parity == 1) {
    const bool pOdd = NTL::IsOdd(problem.p);
    const bool qOdd = NTL::IsOdd(problem.q);
    if ((n % 2 == 0 && pOdd && qOdd) || (n % 2 == 1 && !pOdd && qOdd)) impossible = true;
  }

  progressionFirst_ = problem.minFirst;
  progressionStep_ = problem.type == 1 ? 0 : (problem.parity == 0 ? 1 : 2);

  Update(largestSum_, progressionFirst_, progressionStep_, n);
  NTL::mul(work1_, problem.p, largestSum_.den);
  NTL::mul(work2_, problem.q, largestSum_.num);
  if (work1_ > work2_) impossible = true;

  if (!NTL::IsZero(problem.maxLastEntered) && ProgressionTerm(n) > problem.maxLast) return LengthVerdict::kImpossible;
  if (work1_ == work2_) return LengthVerdict::kSingle;
  return impossible ? LengthVerdict::kImpossible : LengthVerdict::kSearch;
}

ZZ LengthTests::ProgressionTerm(int i) const { return progressionFirst_ + static_cast<long>(i - 1) * progressionStep_; }
