// RANMAR against Marsaglia and Zaman's published check, seed folding, the
// ranged draws and the numeric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/random.h"

using namespace tarsel;

namespace {

std::vector<float> draws(int32_t seed, int count) {
  seedRandom(seed);
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(nextRandom());
  return values;
}

TEST(Random, ReproducesMarsagliaZamanCheck) {
  ASSERT_TRUE(seedRandomPair(1802, 9373));
  for (int i = 0; i < 20000; ++i) nextRandom();
  const double expected[] = {6533892.0, 14220222.0, 7275067.0, 6172232.0, 8354498.0, 10633180.0};
  for (double value : expected) EXPECT_EQ(static_cast<double>(nextRandom()) * 16777216.0, value);
  EXPECT_FALSE(seedRandomPair(31329, 0));
  EXPECT_FALSE(seedRandomPair(0, 30082));
}

TEST(Random, SeedsFoldIntoTheSeedRange) {
  struct Case {
    int32_t seed, same;
  };
  const Case cases[] = {{32001, 1},         {-1, 31999},     {64000, 32000}, {-32000, 0},
                        {-32001, 31999},    {96001, 1},      {INT32_MIN, INT32_MIN % 32000 + 32000},
                        {INT32_MAX, (INT32_MAX - 1) % 32000 + 1}};
  for (const Case& c : cases) EXPECT_EQ(draws(c.seed, 200), draws(c.same, 200)) << c.seed;
  EXPECT_NE(draws(0, 50), draws(32000, 50));
  EXPECT_NE(draws(1, 50), draws(2, 50));
}

TEST(Random, SkippingEqualsDrawingTheSameNumberOfValues) {
  // From several points of the lag cycle, runs shorter and longer than the
  // lag distance and the table, and a long run that wraps the correction.
  const uint32_t counts[] = {0, 1, 2, 31, 32, 33, 34, 62, 64, 96, 97, 98, 200, 1000, 12345, 100003};
  for (const int32_t seed : {1, 4242, 31999}) {
    for (const int offset : {0, 1, 30, 33, 64, 96}) {
      for (const uint32_t count : counts) {
        seedRandom(seed);
        for (int i = 0; i < offset; ++i) nextRandom();
        skipRandom(count);
        std::vector<float> skipped;
        for (int i = 0; i < 300; ++i) skipped.push_back(nextRandom());
        std::vector<float> drawn = draws(seed, offset + static_cast<int>(count) + 300);
        drawn.erase(drawn.begin(), drawn.end() - 300);
        ASSERT_EQ(skipped, drawn) << "seed " << seed << " offset " << offset << " count " << count;
      }
    }
  }
}

TEST(Random, RangedDrawsStayInRangeAndCoverIt) {
  seedRandom(77);
  std::vector<int> seen(11, 0);
  for (int i = 0; i < 5000; ++i) {
    int32_t v = randomRange(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    ++seen[v];
    ASSERT_EQ(randomRange(5, 5), 5);
    ASSERT_EQ(randomBelow(1), 0u);
    ASSERT_LT(randomBelow(7), 7u);
    int32_t wide = randomRange(INT32_MIN, INT32_MAX);
    (void)wide;  // any value is in range; the draw must not overflow
    ASSERT_LT(randomBelow(UINT32_MAX), UINT32_MAX);
  }
  for (int v = 0; v < 10; ++v) EXPECT_GT(seen[v], 0) << v;
  EXPECT_EQ(seen[10], 0);
  EXPECT_EQ(randomRange(9, 3), 9);
  EXPECT_EQ(randomBelow(0), 0u);
  // The same seed replays the same mixed sequence.
  auto mixed = [] {
    seedRandom(1234);
    return std::vector<int64_t>{randomRange(-5, 5), static_cast<int64_t>(randomBelow(1000)),
                                static_cast<int64_t>(nextRandom() * 1e6f)};
  };
  EXPECT_EQ(mixed(), mixed());
}

TEST(Random, NumericHelpers) {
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
