// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// Whether the backtracking move after a solution ends the search, as the
// step-by-step search would find it: the search is over exactly when no
// x[i], i = 1 .. top, can be lowered by one admissible value, where top is the
// level the move starts from (n-1 for a pair, L+1 for a completion from the
// level bound of level L, at most n-1), and x[i] can be lowered when x[i] - step
// is at least the backtracking bound of x[i] (the smallest admissible value
// above floor(1/r) for the remainder r left by x[1..i-1], at least N) and stays
// above x[i-1] (by more than 0 for possibly equal unknowns, by more than step
// for different ones). The paging answer -1 takes effect only when it does not.
//
// The remainders after x[1..i] are kept from one solution to the next, taken
// with the search's one remainder step (search/remainder.h), and forgotten as
// far as the solution's changes reach (CurrentSolution::TakeChangedFrom).
#pragma once

#include <NTL/ZZ.h>

#include <vector>

#include "search/remainder.h"
#include "search/setup.h"
#include "search/solution.h"

class BacktrackVerdict {
 public:
  // A new search: nothing is known.
  void Start(const SearchSetup& setup);

  // The verdict on the current solution (the last of a run).
  bool EndsSearch(CurrentSolution& solution);

  // The remainder after x[1..level] of the current solution, 0 <= level <= n-2.
  const Remainder& RemainderAfter(CurrentSolution& solution, int level);

 private:
  void Forget(CurrentSolution& solution);
  const Remainder& Remainders(const CurrentSolution& solution, int level);
  bool Lowerable(const CurrentSolution& solution, int i);
  bool PrefixAtEnd(const CurrentSolution& solution);

  const SearchSetup* setup_ = nullptr;
  std::vector<Remainder> remainders_;  // after x[1..i], valid for i < valid_
  RemainderWork work_;
  NTL::ZZ bound_, scratch_;
  std::uint64_t prefixStamp_ = 0;  // of the prefix whose prefixAtEnd_ is known
  int valid_ = 0;
  bool prefixAtEndKnown_ = false, prefixAtEnd_ = false;
  bool nodeAtEndKnown_ = false, nodeAtEnd_ = false;
};
