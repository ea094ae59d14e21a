// The status line's fields: dropped whole, lowest priority and rightmost
// first, to fit a width; and its numbers, exact or abbreviated at any size.
#include <gtest/gtest.h>

#include <NTL/ZZ.h>

#include <cstdint>
#include <string>

#include "dialogue/status_line.h"

namespace {

TEST(StatusLine, FieldsAreDroppedWholeByPriorityToFitTheWidth) {
  const StatusFields fields = {{kStatusEssential, "n = 8"},
                               {kStatusDetail, "x1 = 2"},
                               {kStatusProgress, "6 120 495 solutions"},
                               {kStatusProgress, "0:03"}};
  const std::string all = "n = 8  x1 = 2  6 120 495 solutions  0:03";
  const struct {
    std::size_t width;
    std::string shown;
  } cases[] = {
      {200, all},
      {all.size(), all},
      {all.size() - 1, "n = 8  6 120 495 solutions  0:03"},  // the detail first
      {32, "n = 8  6 120 495 solutions  0:03"},
      {31, "n = 8  6 120 495 solutions"},  // then the rightmost of the rest
      {25, "n = 8"},
      {5, "n = 8"},
      {4, ""},  // never a piece of a field
      {0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FitStatusFields(fields, c.width), c.shown) << "width " << c.width;
  EXPECT_EQ(FitStatusFields({}, 80), "");
}

TEST(StatusLine, NumbersAreGroupedOrAbbreviatedAtAnySize) {
  EXPECT_EQ(StatusNumber(std::int64_t{0}), "0");
  EXPECT_EQ(StatusNumber(std::int64_t{999}), "999");
  EXPECT_EQ(StatusNumber(std::int64_t{151182379}), "151 182 379");
  EXPECT_EQ(StatusNumber(std::int64_t{999999999999999999}), "999 999 999 999 999 999");
  EXPECT_EQ(StatusNumber(std::int64_t{1000000000000000000}), "10000...(19 digits)");
  NTL::ZZ large = NTL::power_ZZ(10, 40) * 3 + 7;
  EXPECT_EQ(StatusNumber(large), "30000...(41 digits)");
  EXPECT_EQ(StatusNumber(NTL::ZZ(123456)), "123 456");
}

}  // namespace
