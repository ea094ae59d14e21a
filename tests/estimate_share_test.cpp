// A rank's share of an estimate: its options among the ranks, and its text
// on the way back to rank 0, which must give the same figures bit for bit.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <cstdint>
#include <set>
#include <string>

#include "batch/estimate_share.h"

namespace {

TEST(EstimateShare, TheTextReadsBackBitForBit) {
  TreeEstimate estimate;
  estimate.n = 9;
  estimate.probes = 6001;
  estimate.seconds = 0.1;
  estimate.nodes = {1.0 / 3, 0, 1e300};
  estimate.solutions = {2.0 / 7, 4.9e-324, 1.7976931348623157e308};
  estimate.coreSeconds = {12345.678901234567, 0.001, 98765.4321};
  // A whole subtree under a long prefix, and a run of values under a short one.
  estimate.parts.push_back(
      {{NTL::conv<NTL::ZZ>("123456789012345678901234567890"), NTL::ZZ(7)}, 0.7, 1.0 / 9, 0.25, NTL::ZZ(), NTL::ZZ()});
  estimate.parts.push_back({{NTL::ZZ(3)}, 5, 0, 1, NTL::ZZ(7), NTL::ZZ(9)});
  TreeEstimate back;
  ASSERT_TRUE(ReadEstimateText(EstimateText(estimate), back));
  EXPECT_EQ(EstimateText(back), EstimateText(estimate));
  EXPECT_EQ(back.n, 9);
  EXPECT_EQ(back.probes, 6001);
  EXPECT_FALSE(back.exact);
  EXPECT_EQ(back.seconds, 0.1);
  EXPECT_EQ(back.nodes.value, 1.0 / 3);
  EXPECT_EQ(back.solutions.low, 4.9e-324);
  EXPECT_EQ(back.solutions.high, 1.7976931348623157e308);
  ASSERT_EQ(back.parts.size(), 2u);
  EXPECT_EQ(back.parts[0].prefix, estimate.parts[0].prefix);
  EXPECT_EQ(back.parts[0].solutions, 1.0 / 9);
  EXPECT_EQ(back.parts[1].highest, NTL::ZZ(9));
  const std::string text = EstimateText(estimate);
  for (const std::string& bad : {std::string(), text.substr(0, text.size() - 4), text + " 1", std::string("stopped")}) {
    EXPECT_FALSE(ReadEstimateText(bad, back)) << bad;
  }
}

TEST(EstimateShare, RanksShareTheProbesWithSeedsOfTheirOwn) {
  EstimateOptions whole;
  whole.seed = 5;
  whole.probes = 6001;
  const EstimateOptions alone = ShareOptions(whole, 0, 1);
  EXPECT_EQ(alone.seed, 5u);
  EXPECT_EQ(alone.probes, 6001);
  for (const std::int64_t probes : {std::int64_t{6001}, std::int64_t{0}}) {
    whole.probes = probes;
    for (const int ranks : {2, 3, 7}) {
      std::int64_t total = 0;
      std::set<std::uint64_t> seeds;
      for (int rank = 0; rank < ranks; ++rank) {
        const EstimateOptions share = ShareOptions(whole, rank, ranks);
        if (rank == 0) {
          EXPECT_EQ(share.seed, 5u);
        }
        seeds.insert(share.seed);
        total += share.probes;
      }
      EXPECT_EQ(seeds.size(), static_cast<std::size_t>(ranks));
      EXPECT_EQ(total, probes > 0 ? probes : kDefaultProbes);
    }
  }
  whole.probes = 2;  // fewer probes than ranks: one each, never the default
  EXPECT_EQ(ShareOptions(whole, 2, 3).probes, 1);
}

}  // namespace
