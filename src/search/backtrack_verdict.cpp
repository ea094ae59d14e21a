#include "search/backtrack_verdict.h"

#include <algorithm>

#include "search/bounds.h"

void BacktrackVerdict::Start(const SearchSetup& setup) {
  setup_ = &setup;
  const std::size_t size = static_cast<std::size_t>(setup.n) + 1;
  if (remainders_.size() < size) remainders_.resize(size);
  remainders_[0].a = setup.p;
  remainders_[0].b = setup.q;
  remainders_[0].factored = false;
  valid_ = 1;
  prefixAtEndKnown_ = false;
  nodeAtEndKnown_ = false;
}

// What the solution's changes since the last look make unknown again.
void BacktrackVerdict::Forget(CurrentSolution& solution) {
  const int from = solution.TakeChangedFrom();
  // The remainder after x[1..i] depends on x[1..i] only.
  valid_ = std::max(1, std::min(valid_, from));
  if (from <= solution.prefixLength() || solution.prefixStamp() != prefixStamp_) prefixAtEndKnown_ = false;
  if (from <= solution.n() - 2) nodeAtEndKnown_ = false;
}

const Remainder& BacktrackVerdict::RemainderAfter(CurrentSolution& solution, int level) {
  Forget(solution);
  solution.Materialize();
  return Remainders(solution, level);
}

// The remainders up to the one after x[1..level], from values already there.
const Remainder& BacktrackVerdict::Remainders(const CurrentSolution& solution, int level) {
  for (; valid_ <= level; ++valid_) {
    const std::size_t i = static_cast<std::size_t>(valid_);
    SubtractUnit(remainders_[i - 1], solution.BigValue(valid_), nullptr, remainders_[i], work_);
  }
  return remainders_[static_cast<std::size_t>(level)];
}

// Whether x[i] can be lowered; x[1..i] are among the big values.
bool BacktrackVerdict::Lowerable(const CurrentSolution& solution, int i) {
  const SearchSetup& setup = *setup_;
  const Remainder& r = Remainders(solution, i - 1);
  BacktrackLowerBound(setup, r.a, r.b, bound_);
  const NTL::ZZ& x = solution.BigValue(i);
  NTL::sub(scratch_, x, setup.step);
  if (scratch_ < bound_) return false;
  NTL::sub(scratch_, x, setup.gap);
  return i == 1 ? NTL::sign(scratch_) > 0 : scratch_ > solution.BigValue(i - 1);
}

bool BacktrackVerdict::PrefixAtEnd(const CurrentSolution& solution) {
  if (!prefixAtEndKnown_) {
    prefixAtEndKnown_ = true;
    prefixStamp_ = solution.prefixStamp();
    prefixAtEnd_ = true;
    for (int i = 1; i <= solution.prefixLength() && prefixAtEnd_; ++i) prefixAtEnd_ = !Lowerable(solution, i);
  }
  return prefixAtEnd_;
}

bool BacktrackVerdict::EndsSearch(CurrentSolution& solution) {
  Forget(solution);
  const int n = solution.n();
  if (!PrefixAtEnd(solution)) return false;
  // The values beyond the prefix, for the rare solutions that get this far.
  solution.Materialize();
  if (solution.isCompletion()) {
    // The move starts from L+1 (beyond the prefix), or from n-1 at most.
    const int top = solution.prefixLength() + 1;
    return top > n - 1 || !Lowerable(solution, top);
  }
  if (n >= 3) {
    if (!nodeAtEndKnown_) {
      nodeAtEnd_ = !Lowerable(solution, n - 2);
      nodeAtEndKnown_ = true;
    }
    if (!nodeAtEnd_) return false;
  }
  return !Lowerable(solution, n - 1);
}
