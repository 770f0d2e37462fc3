// The numeric helpers: distance, square root, sign, clamps (upper bound
// first), oddness, absolute value, minimum and maximum.
#include "storage/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarsel;

namespace {

TEST(Numbers, HelpersFollowTheirTieRules) {
  EXPECT_EQ(distanceBetween(0, 0, 3, 4), 5u);
  EXPECT_EQ(distanceBetween(0, 0, 1, 1), 1u);
  EXPECT_EQ(distanceBetween(3, 4, 0, 0), 5u);
  EXPECT_EQ(distanceBetween(-10, 0, 10, 0), 20u);
  EXPECT_DOUBLE_EQ(squareRootOf(2.25), 1.5);
  EXPECT_EQ(signOf(0), 1);
  EXPECT_EQ(signOf(-7), -1);
  EXPECT_EQ(clampInt(5, 10, 0), 0);  // the upper bound is tested first
  EXPECT_EQ(clampInt(-3, 0, 9), 0);
  EXPECT_EQ(clampInt(4, 0, 9), 4);
  EXPECT_FLOAT_EQ(clampFloat(2.5f, 0.0f, 1.0f), 1.0f);
  EXPECT_TRUE(isOdd(-3));
  EXPECT_FALSE(isOdd(-4));
  EXPECT_EQ(absInt(-9), 9);
  EXPECT_EQ(absInt(INT32_MIN), INT32_MIN);  // no overflow trap
  EXPECT_EQ(minInt(-1, 2), -1);
  EXPECT_EQ(maxInt(-1, 2), 2);
  EXPECT_FLOAT_EQ(minFloat(1.5f, -2.0f), -2.0f);
  EXPECT_FLOAT_EQ(maxFloat(1.5f, -2.0f), 1.5f);
  // NaN compares false, so the second argument comes back.
  EXPECT_FLOAT_EQ(minFloat(std::nanf(""), 3.0f), 3.0f);
}

}  // namespace
