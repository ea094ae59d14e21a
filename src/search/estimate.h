// Layer: search (may include search/ and search/words/ headers, NTL and the
// standard library; never calculation/, report/ or dialogue/).
//
// The cost of one n's search before it runs: the number of nodes of its tree
// (the values x[1..n-2] that the search fixes), of solutions, and the time on
// one core, each with a plain range (two standard errors below, four above),
// from random probes of the tree (Knuth's estimator: a path from the root
// taking one child at random, each level's count weighted by the inverse of
// the chance of the choices above).
//
// Variance is cut three ways: the tree is stratified by x1, and where one
// stratum holds a large share of the nodes, by its children (x1, x2), and so
// on (each stratum gets its own probes, more to those that vary most; the
// children are picked half uniformly, half log-uniformly); a subtree that a bounded exact
// count can finish is counted exactly; and at the last level but one, the
// pair nodes of a node are all solved when they are few, a random sample of
// them otherwise. The time is the nodes times the engine's own processor
// time per node, measured on a few subtrees (x1) that the estimator counted
// exactly; without such subtrees, the estimator's own time on the pair nodes
// (a cruder figure). Nothing is printed and no environment is read: the
// seed comes from the caller, so that the same seed gives the same figures
// (the time's aside).
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>
#include <vector>

#include "search/setup.h"

// SplitMix64's next output from `sequence` (advanced): the estimate's random
// sequence of a seed, small, fast and the same everywhere; of a copy of a
// value, a seed far from that value's neighbours'.
inline std::uint64_t SplitMix64Next(std::uint64_t& sequence) {
  std::uint64_t z = (sequence += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

struct EstimateOptions {
  std::uint64_t seed = 1;
  std::int64_t probes = 0;  // 0: kDefaultProbes
  // True once the caller wants the estimate to end early (with what it has).
  bool (*stopRequested)() = nullptr;
};

// Probes when the caller names no number: the solutions within 20 % on the
// trees measured in bench/, in several seconds.
constexpr std::int64_t kDefaultProbes = 50000;

// The range: this many standard errors below (floored by what was counted
// exactly) and above. Knuth's estimates are skewed: their mean rests on rare
// probes into large subtrees, which a sample more often misses than
// overweights, so it errs low more often.
constexpr double kErrorsBelow = 2.0;
constexpr double kErrorsAbove = 4.0;

// An estimate with its range (low <= value <= high).
struct Estimated {
  double value = 0, low = 0, high = 0;
};

// The estimated nodes and solutions under one prefix x[1..k] of the tree,
// or under those of its children x[k+1] from lowest to highest.
struct TreePart {
  std::vector<NTL::ZZ> prefix;
  double nodes = 0, solutions = 0;
  double seconds = 0;       // the estimator's own time on its pair nodes, a relative weight
  NTL::ZZ lowest, highest;  // 0, 0: the whole subtree of the prefix
};

// A stratum is split into its children while it holds more than this share
// of the estimated nodes: a display that goes by the parts then errs by
// little more within any one of them.
constexpr double kMostPartShare = 0.02;

struct TreeEstimate {
  int n = 0;
  // The strata, in walk order (prefixes falling), when the tree was
  // stratified (at most a few thousand values of x1, n >= 4); empty
  // otherwise. Their nodes add up to all the tree's but those of the
  // prefixes that were split.
  std::vector<TreePart> parts;
  Estimated nodes, solutions, coreSeconds;
  std::int64_t probes = 0;  // random probes made (0 when the count was exact)
  bool exact = false;       // the whole tree was counted: nodes and solutions are exact
  double seconds = 0;       // the estimate's own time
};

// The estimate of setup.n's tree (setup completed by CompleteSetup).
TreeEstimate EstimateTree(const SearchSetup& setup, const EstimateOptions& options);
