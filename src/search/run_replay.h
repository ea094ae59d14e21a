// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// A solution inside a run (search/events.h), found by walking the run's nodes
// again on the calling thread with an event for each solution: a run holds at
// most about its limit of solutions, and only the runs that hold a printed
// solution are walked again.
#pragma once

#include <cstdint>

#include "search/events.h"
#include "search/remainder.h"
#include "search/setup.h"
#include "search/walk.h"

class RunReplay final : public WalkOutput {
 public:
  // x[n-2], x[n-1], x[n] of the index-th solution (from 1) of `run`, whose
  // prefix x[1..n-3] is `prefix[0..n-4]` with the remainder `after` it.
  void Find(const SearchSetup& setup, const NTL::ZZ* prefix, const Remainder& after, const RunSummary& run,
            std::int64_t index, u128& node, u128& x, u128& y);

  void ChunkFull() override { Scan(); }
  bool Poll(Walk& /*walk*/) override { return left_ > 0; }

 private:
  void Scan();

  Walk walk_;
  Task task_;
  Chunk chunk_;
  std::int64_t left_ = 0;
  u128 node_ = 0, x_ = 0, y_ = 0;
};
