// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// How far the search of one n is, for the status line: an estimate of its
// tree (search/estimate.h), made on a thread of its own while the search
// runs, gives the nodes and solutions under each value of x1; the share done
// is the nodes of the values of x1 already left behind, plus, for the x1 being
// walked, its nodes in the proportion of its solutions already counted to
// those estimated. Without values of x1 to go by, the solutions counted
// against those estimated. It only grows.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "search/estimate.h"
#include "search/setup.h"

class SearchProgress {
 public:
  // Starts the estimate of `setup`'s tree (n of at least 4 only: smaller
  // trees are searched at once).
  explicit SearchProgress(const SearchSetup& setup);
  // Stops the estimate if it is still running.
  ~SearchProgress();
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // The share done, from 0 to 1, with the search standing at x1 = `first`
  // (null: not known) and `solutions` counted; false while no estimate is ready.
  bool Share(const NTL::ZZ* first, std::int64_t solutions, double& share);

 private:
  // On the estimate's thread, which holds its own copy of the set-up.
  void Estimate(const SearchSetup& setup);

  std::thread worker_;
  std::mutex lock_;  // guards estimate_ and ready_
  TreeEstimate estimate_;
  bool ready_ = false;

  // Read by the status line only.
  NTL::ZZ stratumFirst_;
  bool firstSeen_ = false;
  std::int64_t stratumSolutions_ = 0;  // counted before the x1 being walked
  double shown_ = 0;
};
