// Layer: calculation and report (may include calculation/, report/, search/
// and dialogue/ headers; never the program's own files).
//
// How far the search of one n is, for the status line: an estimate of its
// tree (search/estimate.h), made on a thread of its own while the search
// runs, gives the nodes and solutions under prefixes of the tree (its parts,
// in walk order, none holding more than a few per cent of the nodes where
// the tree allows). The share done is the nodes of the parts that the walk
// has left behind, plus, for the part it is in, its nodes in the proportion
// of its solutions already counted to those estimated. Without parts to go
// by, the solutions counted against those estimated. It only grows.
#pragma once

#include <NTL/ZZ.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "search/engine.h"
#include "search/estimate.h"
#include "search/setup.h"

// Where the search stands: x[1..k] of the last solution read (empty before
// the first), and x1 where the walk that writes ahead of the reader stands.
struct SearchPosition {
  std::vector<NTL::ZZ> solution;
  NTL::ZZ first;
  bool firstKnown = false;
};

class SearchProgress {
 public:
  // Starts the estimate of `setup`'s tree (n of at least 4 only: smaller
  // trees are searched at once).
  explicit SearchProgress(const SearchSetup& setup);
  // Goes by an estimate already made (the tests').
  explicit SearchProgress(TreeEstimate estimate);
  // Stops the estimate if it is still running.
  ~SearchProgress();
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // The position of `search`, with `solutions` read, as far as the parts
  // tell positions apart, into `at`. On the thread that reads `search`.
  void Locate(const SolutionSource& search, std::int64_t solutions, SearchPosition& at);
  // The share done, from 0 to 1 (never 1 itself), with the search at `at`
  // and `solutions` counted; false while no estimate is ready.
  bool Share(const SearchPosition& at, std::int64_t solutions, double& share);

 private:
  // On the estimate's thread, which holds its own copy of the set-up.
  void Estimate(const SearchSetup& setup);
  // The nodes of the parts before `at`, and the index of the part it is in
  // (parts.size() when none).
  double NodesBefore(const SearchPosition& at, std::size_t& current) const;

  std::thread worker_;
  std::mutex lock_;  // guards estimate_, ready_ and depth_
  TreeEstimate estimate_;
  bool ready_ = false;
  int depth_ = 0;  // the longest prefix of a part

  // Read by the status line only.
  std::size_t currentPart_ = 0;
  bool partSeen_ = false;
  std::int64_t partSolutions_ = 0;  // counted before the part being walked
  double shown_ = 0;
};
