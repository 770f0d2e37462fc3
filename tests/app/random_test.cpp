// RANMAR against Marsaglia and Zaman's published check, seed folding and the
// ranged draws.
#include <gtest/gtest.h>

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

}  // namespace
