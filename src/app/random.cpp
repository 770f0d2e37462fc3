// RANMAR in single precision.
#include "app/random.h"

#include <algorithm>

namespace tarsel {

namespace {

constexpr int kLagCount = 97;
constexpr int32_t kSeedRange = 32000;
constexpr float kCorrStart = 362436.0f / 16777216.0f;
constexpr float kCorrStep = 7654321.0f / 16777216.0f;
constexpr float kCorrModulus = 16777213.0f / 16777216.0f;
constexpr int32_t kMaxIj = 31328;
constexpr int32_t kMaxKl = 30081;

struct RandomState {
  float u[kLagCount] = {};
  float corr = 0.0f;
  float corrStep = kCorrStep;
  float corrModulus = kCorrModulus;
  int32_t i97 = 0;
  int32_t j97 = 0;
};

RandomState rng;

// Fills the lag table from the four small seeds of the two RANMAR seeds.
void initialise(int32_t ij, int32_t kl) {
  int32_t i = (ij / 177) % 177 + 2;
  int32_t j = ij % 177 + 2;
  int32_t k = (kl / 169) % 178 + 1;
  int32_t l = kl % 169;
  for (int n = 0; n < kLagCount; ++n) {
    float s = 0.0f;
    float t = 0.5f;
    for (int bit = 0; bit < 24; ++bit) {
      int32_t m = (((i * j) % 179) * k) % 179;
      i = j;
      j = k;
      k = m;
      l = (53 * l + 1) % 169;
      if ((l * m) % 64 >= 32) s += t;
      t *= 0.5f;
    }
    rng.u[n] = s;
  }
  rng.corr = kCorrStart;
  rng.corrStep = kCorrStep;
  rng.corrModulus = kCorrModulus;
  rng.i97 = 96;
  rng.j97 = 32;
}

// Static construction seeds the generator with 1.
struct RandomSeeder {
  RandomSeeder() { seedRandom(1); }
};
RandomSeeder seeder;

}  // namespace

void seedRandom(int32_t seed) {
  // Fold into [0, 31999] for negatives, then into [1, 32000] above 32000.
  // 64-bit arithmetic keeps the extreme seeds from overflowing.
  int64_t s = seed;
  if (s < 0) s += int64_t{kSeedRange} * ((-s - 1) / kSeedRange + 1);
  if (s > kSeedRange) s -= int64_t{kSeedRange} * ((s - kSeedRange - 1) / kSeedRange + 1);
  initialise(static_cast<int32_t>(s), kSeedRange - static_cast<int32_t>(s));
}

bool seedRandomPair(int32_t ij, int32_t kl) {
  if (ij < 0 || ij > kMaxIj || kl < 0 || kl > kMaxKl) return false;
  initialise(ij, kl);
  return true;
}

float nextRandom() {
  float x = rng.u[rng.i97] - rng.u[rng.j97];
  if (x < 0.0f) x += 1.0f;
  rng.u[rng.i97] = x;
  if (--rng.i97 < 0) rng.i97 = kLagCount - 1;
  if (--rng.j97 < 0) rng.j97 = kLagCount - 1;
  rng.corr -= rng.corrStep;
  if (rng.corr < 0.0f) rng.corr += rng.corrModulus;
  x -= rng.corr;
  if (x < 0.0f) x += 1.0f;
  return x;
}

int32_t randomRange(int32_t low, int32_t high) {
  if (high < low) return low;
  float r = nextRandom();
  // Product and sum are rounded to single precision one by one: the build
  // never fuses them into one multiply-add (-ffp-contract=off).
  float v = r * (static_cast<float>(static_cast<int64_t>(high) - low) + 1.0f) + static_cast<float>(low);
  // Beyond 2^24 the ends of the range round to other floats, so v can land
  // a little outside [low, high] (even at 2^31, which no int32 holds): the
  // truncated value is kept inside the range.
  const int64_t truncated = static_cast<int64_t>(v);
  return static_cast<int32_t>(std::clamp<int64_t>(truncated, low, high));
}

uint32_t randomBelow(uint32_t n) {
  if (n == 0) return 0;
  float r = nextRandom();
  float scaled = r * static_cast<float>(n);
  // r * n can round up to n (or past 2^32 - 1 when n is huge).
  if (scaled >= static_cast<float>(n)) return n - 1;
  uint32_t v = static_cast<uint32_t>(scaled);
  return v >= n ? n - 1 : v;
}

}  // namespace tarsel
