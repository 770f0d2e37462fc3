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

// Wide ranges against values worked out in single precision by a separate
// model of the generator (tools/ranmar_reference.py). The product and the sum
// of a ranged draw are rounded one by one; a build that fuses them into one
// multiply-add (-ffp-contract=fast on a CPU with FMA) gives other values in
// the first rows. The last three rows have ends that round to other floats
// and must still give values inside the range.
TEST(Random, WideRangesMatchSinglePrecisionReference) {
  struct Case {
    int32_t seed, low, high;
    int32_t expected[8];
  };
  const Case cases[] = {
      {1, -1000000000, 1000000000, {642036096, -423726336, -905706048, -787175872, 553764096, 147219840, 142595328, -109775296}},
      {2024, -123456789, 987654321, {200697376, 613465408, 297242208, 155533280, -97081208, 676720896, 796846848, 45427288}},
      {31999, -2147483647, 2000000000, {36044032, -928435584, -1882814208, -2071559296, -617885312, 839840768, 411193600, 1881006080}},
      {77, 5, 2147483647, {625550464, 1880791424, 376210944, 1540804224, 469344512, 1788421248, 948394496, 1594584448}},
      {12345, -50000000, 50000003, {9773280, 29337920, 18037368, -16416652, 1130288, 4589320, 20964784, 16541056}},
      {500, 100000, 33654431, {20686148, 12784318, 18958690, 8514160, 28432070, 12192262, 32387116, 11554942}},
      {9, 16777217, 16777219, {16777217, 16777218, 16777218, 16777217, 16777218, 16777218, 16777217, 16777218}},
      {4242, 2147483637, 2147483647, {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647}},
      {-7, -2147483648, -2147483600, {-2147483648, -2147483648, -2147483648, -2147483648, -2147483648, -2147483648, -2147483648, -2147483648}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", range " << c.low << " to " << c.high);
    seedRandom(c.seed);
    for (int32_t expected : c.expected) EXPECT_EQ(randomRange(c.low, c.high), expected);
  }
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

}  // namespace
