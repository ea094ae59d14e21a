// The status line's share of a running search: the estimate's parts of a
// tree, and the share read from them as the walk moves on.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "calculation/progress.h"
#include "search/estimate.h"
#include "support/search_problems.h"

namespace {

using NTL::ZZ;

std::vector<ZZ> Prefix(std::initializer_list<long> values) {
  std::vector<ZZ> prefix;
  for (long v : values) prefix.push_back(ZZ(v));
  return prefix;
}

TreePart Part(std::initializer_list<long> prefix, double nodes, long lowest = 0, long highest = 0) {
  TreePart part;
  part.prefix = Prefix(prefix);
  part.nodes = part.solutions = nodes;
  part.lowest = lowest;
  part.highest = highest;
  return part;
}

// The values that a part allows for x[i + 1]: one, a run of them, or any
// (false) beyond what it fixes.
bool Allowed(const TreePart& part, std::size_t i, ZZ& low, ZZ& high) {
  if (i < part.prefix.size()) {
    low = high = part.prefix[i];
    return true;
  }
  if (i > part.prefix.size() || NTL::IsZero(part.highest)) return false;
  low = part.lowest;
  high = part.highest;
  return true;
}

// 1 as 8 distinct unit fractions, x1 > 1: nearly all of its tree lies under
// x1 = 2, x2 = 3, x3 = 7, whose heaviest prefixes have thousands of children:
// the parts must split it until none holds much of it.
TEST(TreeEstimate, PartsFollowTheWalkAndShareOutTheNodes) {
  const SearchSetup setup = SetupOf({1, 1, 2, 0, 2, 0, 8});
  EstimateOptions options;
  options.probes = 2000;
  const TreeEstimate estimate = EstimateTree(setup, options);
  ASSERT_GT(estimate.parts.size(), 20u);
  double nodes = 0, largest = 0;
  for (std::size_t k = 0; k < estimate.parts.size(); ++k) {
    const TreePart& part = estimate.parts[k];
    nodes += part.nodes;
    largest = std::max(largest, part.nodes);
    ASSERT_FALSE(part.prefix.empty());
    if (k == 0) continue;
    // Wholly before in walk order (values falling): at the first value where
    // the two differ, each fixes it and the earlier's are all higher.
    const TreePart& before = estimate.parts[k - 1];
    ZZ lowBefore, highBefore, low, high;
    std::size_t i = 0;
    bool fixedBefore = false, fixed = false;
    for (;; ++i) {
      fixedBefore = Allowed(before, i, lowBefore, highBefore);
      fixed = Allowed(part, i, low, high);
      if (!fixedBefore || !fixed || lowBefore != low || highBefore != high) break;
    }
    ASSERT_TRUE(fixedBefore && fixed) << "part " << k << " overlaps its predecessor";
    EXPECT_GT(lowBefore, high) << "part " << k;
  }
  // Only the split prefixes' own nodes lie outside the parts.
  EXPECT_LE(nodes, estimate.nodes.value);
  EXPECT_GT(nodes, 0.999 * estimate.nodes.value);
  EXPECT_LE(largest, 2 * kMostPartShare * estimate.nodes.value);
}

// A tree of 100 nodes in six parts, walked from its first to its last.
TEST(SearchProgress, ShareGrowsWithTheWalkAndStaysBelowTheWhole) {
  TreeEstimate estimate;
  estimate.n = 6;
  estimate.nodes.value = 100;
  estimate.solutions.value = 100;
  // The last two: x1 = 2 with x2 from 5 to 9, then with x2 = 3 or 4.
  estimate.parts = {Part({5}, 10),    Part({4}, 10),       Part({3, 9}, 30),
                    Part({3, 8}, 30), Part({2}, 10, 5, 9), Part({2}, 10, 3, 4)};
  SearchProgress progress(estimate);
  struct Step {
    std::vector<ZZ> solution;
    long first;  // the writer's x1, 0: not known
    std::int64_t solutions;
    double least, most;
  };
  const Step steps[] = {
      {{}, 0, 0, 0, 0},                      // no position: the solutions' share
      {Prefix({5, 6, 30}), 5, 5, 0.0, 0.1},  // inside the first part
      {Prefix({4, 7, 40}), 4, 12, 0.1, 0.2},
      {Prefix({3, 9, 20}), 3, 12, 0.2, 0.2},    // a new part: nothing of it counted yet
      {Prefix({3, 9, 10}), 3, 27, 0.35, 0.35},  // half its solutions
      {Prefix({3, 9, 10}), 2, 27, 0.8, 0.8},    // the writer has reached x1 = 2
      {Prefix({3, 8, 10}), 2, 30, 0.8, 0.8},    // behind the writer: never back
      {Prefix({2, 6, 7}), 2, 40, 0.8, 0.8},
      {Prefix({2, 4, 7}), 2, 41, 0.9, 0.9},       // past the run of x2 from 5 to 9
      {Prefix({2, 3, 7}), 2, 1000, 0.99, 0.999},  // far more solutions than estimated
  };
  double last = 0;
  for (const Step& step : steps) {
    SearchPosition at;
    at.solution = step.solution;
    at.firstKnown = step.first != 0;
    at.first = step.first;
    double share = -1;
    ASSERT_TRUE(progress.Share(at, step.solutions, share));
    EXPECT_GE(share, last);
    EXPECT_LT(share, 1.0);
    EXPECT_GE(share, step.least - 1e-9) << step.solutions;
    EXPECT_LE(share, step.most + 1e-9) << step.solutions;
    last = share;
  }
}

}  // namespace
