// Estimates of one tree made apart, combined: by real probes of a tree too
// large to count, and by shares whose ranges below were floored.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "search/estimate.h"
#include "search/estimate_shares.h"
#include "search/setup.h"

namespace {

SearchSetup TreeOf(long p, long q, long minFirst, int n) {
  SearchSetup setup;
  setup.p = p;
  setup.q = q;
  setup.minFirst = minFirst;
  setup.n = n;
  CompleteSetup(setup);
  return setup;
}

TreeEstimate Estimate(const SearchSetup& setup, std::uint64_t seed, std::int64_t probes) {
  EstimateOptions options;
  options.seed = seed;
  options.probes = probes;
  return EstimateTree(setup, options);
}

// Two seeds' estimates of 4/5 in 7 unit fractions (probed, not counted): the
// combination lies between them with a range narrower than either's.
TEST(EstimateShares, ProbedSharesCombineBetweenThemWithANarrowerRange) {
  const SearchSetup setup = TreeOf(4, 5, 1, 7);
  const TreeEstimate a = Estimate(setup, 1, 2000), b = Estimate(setup, 2, 2000);
  ASSERT_FALSE(a.exact);
  const TreeEstimate both = CombineEstimates({a, b});
  EXPECT_FALSE(both.exact);
  EXPECT_EQ(both.n, 7);
  EXPECT_EQ(both.probes, a.probes + b.probes);
  EXPECT_EQ(both.seconds, std::max(a.seconds, b.seconds));
  for (Estimated TreeEstimate::*figure : {&TreeEstimate::nodes, &TreeEstimate::solutions}) {
    const Estimated &x = a.*figure, &y = b.*figure, &c = both.*figure;
    EXPECT_GE(c.value, std::min(x.value, y.value));
    EXPECT_LE(c.value, std::max(x.value, y.value));
    EXPECT_LT(c.high - c.value, std::min(x.high - x.value, y.high - y.value));
    EXPECT_LE(c.low, c.value);
  }
  ASSERT_EQ(both.parts.size(), a.parts.size());
  for (std::size_t i = 0; i < a.parts.size(); ++i) {
    EXPECT_EQ(both.parts[i].prefix, a.parts[i].prefix);
    EXPECT_GE(both.parts[i].nodes, std::min(a.parts[i].nodes, b.parts[i].nodes) * (1 - 1e-12));
    EXPECT_LE(both.parts[i].nodes, std::max(a.parts[i].nodes, b.parts[i].nodes) * (1 + 1e-12));
  }
  // One share alone is itself.
  const TreeEstimate alone = CombineEstimates({a});
  EXPECT_EQ(alone.solutions.value, a.solutions.value);
  EXPECT_EQ(alone.solutions.high, a.solutions.high);
}

// 1 as 6 unit fractions without 1 is counted exactly: whatever the other
// shares say, the exact one is the answer.
TEST(EstimateShares, AnExactShareIsTakenAsItIs) {
  const TreeEstimate exact = Estimate(TreeOf(1, 1, 2, 6), 1, 0);
  ASSERT_TRUE(exact.exact);
  TreeEstimate probed = exact;
  probed.exact = false;
  probed.probes = 100;
  probed.solutions = {1000, 900, 1400};
  for (const std::vector<TreeEstimate>& shares :
       {std::vector<TreeEstimate>{exact, exact}, std::vector<TreeEstimate>{probed, exact}}) {
    const TreeEstimate combined = CombineEstimates(shares);
    EXPECT_TRUE(combined.exact);
    EXPECT_EQ(combined.solutions.value, 2320);
    EXPECT_EQ(combined.nodes.value, exact.nodes.value);
    EXPECT_EQ(combined.probes, 0);
  }
}

// The floor of a range below (what was counted exactly) holds for the
// combination too; an unfloored range narrows with the error of the mean.
TEST(EstimateShares, TheFloorOfTheRangesBelowStays) {
  TreeEstimate floored;
  floored.probes = 100;
  floored.solutions = {10, 9, 14};  // one error of 1: 8 below, floored at 9
  floored.nodes = {10, 8, 14};      // not floored
  const TreeEstimate combined = CombineEstimates({floored, floored});
  EXPECT_EQ(combined.probes, 200);
  EXPECT_DOUBLE_EQ(combined.solutions.value, 10);
  EXPECT_DOUBLE_EQ(combined.solutions.low, 9);
  EXPECT_DOUBLE_EQ(combined.solutions.high, 10 + kErrorsAbove / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(combined.nodes.low, 10 - kErrorsBelow / std::sqrt(2.0));
  // Weighted by probes: a share of three times the probes pulls three times.
  TreeEstimate more = floored;
  more.probes = 300;
  more.nodes = {20, 18, 24};
  EXPECT_DOUBLE_EQ(CombineEstimates({floored, more}).nodes.value, 17.5);
}

}  // namespace
