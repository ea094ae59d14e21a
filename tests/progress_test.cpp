// The status line's share of a running search: the estimate's parts of a
// tree, and the share read from them as the walk moves on.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <cstdint>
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

// 1 as 8 distinct unit fractions, x1 > 1: nearly all of its tree lies under
// x1 = 2, which the parts must split until none holds much of it.
TEST(TreeEstimate, PartsFollowTheWalkAndShareOutTheNodes) {
  const SearchSetup setup = SetupOf({1, 1, 2, 0, 2, 0, 8});
  EstimateOptions options;
  options.probes = 2000;
  const TreeEstimate estimate = EstimateTree(setup, options);
  ASSERT_GT(estimate.parts.size(), 20u);
  double nodes = 0, largest = 0;
  for (std::size_t i = 0; i < estimate.parts.size(); ++i) {
    const TreePart& part = estimate.parts[i];
    nodes += part.nodes;
    largest = std::max(largest, part.nodes);
    ASSERT_FALSE(part.prefix.empty());
    if (i == 0) continue;
    // Strictly before in walk order (values falling), and no part inside another.
    const std::vector<ZZ>& before = estimate.parts[i - 1].prefix;
    std::size_t k = 0;
    while (k < before.size() && k < part.prefix.size() && before[k] == part.prefix[k]) ++k;
    ASSERT_LT(k, std::min(before.size(), part.prefix.size())) << "part " << i << " nests in its predecessor";
    EXPECT_GT(before[k], part.prefix[k]) << "part " << i;
  }
  // Only the split prefixes' own nodes lie outside the parts.
  EXPECT_LE(nodes, estimate.nodes.value);
  EXPECT_GT(nodes, 0.999 * estimate.nodes.value);
  EXPECT_LE(largest, 2 * kMostPartShare * estimate.nodes.value);
}

// A tree of 100 nodes in five parts, walked from its first to its last.
TEST(SearchProgress, ShareGrowsWithTheWalkAndStaysBelowTheWhole) {
  TreeEstimate estimate;
  estimate.n = 6;
  estimate.nodes.value = 100;
  estimate.solutions.value = 100;
  estimate.parts = {{Prefix({5}), 10, 10},
                    {Prefix({4}), 10, 10},
                    {Prefix({3, 9}), 30, 30},
                    {Prefix({3, 8}), 30, 30},
                    {Prefix({2}), 20, 20}};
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
      {Prefix({2, 3, 7}), 2, 40, 0.8, 0.8},
      {Prefix({2, 3, 7}), 2, 1000, 0.98, 0.999},  // far more solutions than estimated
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
