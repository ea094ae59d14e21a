// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// How far the search of one n is, for the status line: an estimate of its
// tree (search/estimate.h), made on a thread of its own while the search
// runs, gives the nodes under each value of x1; the share done is the nodes
// of the values of x1 already left behind, plus, for the x1 being walked, the
// part that its time so far suggests. It only grows.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "search/estimate.h"
#include "search/setup.h"

class SearchProgress {
 public:
  // Starts the estimate of `setup`'s tree, searched on `threads` threads
  // (n of at least 4 only: smaller trees are searched at once).
  SearchProgress(const SearchSetup& setup, int threads);
  // Stops the estimate if it is still running.
  ~SearchProgress();
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // The share done, from 0 to 1, with the search standing at x1 = `first`
  // (null: not known); false while no estimate is ready.
  bool Share(const NTL::ZZ* first, double& share);

 private:
  using Clock = std::chrono::steady_clock;

  void Estimate(SearchSetup setup);

  std::thread worker_;
  std::mutex lock_;  // guards estimate_ and ready_
  TreeEstimate estimate_;
  bool ready_ = false;
  int threads_ = 1;
  Clock::time_point start_;
  // Read by the status line only.
  NTL::ZZ stratumFirst_;
  bool firstSeen_ = false;
  Clock::time_point stratumStart_;
  double shown_ = 0;
};
