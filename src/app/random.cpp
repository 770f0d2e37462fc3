// RANMAR in single precision.
#include "app/random.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/platform.h"

namespace tarsel {

namespace {

constexpr int kLagCount = 97;
constexpr int32_t kSeedRange = 32000;
constexpr float kCorrStart = 362436.0f / 16777216.0f;
constexpr float kCorrStep = 7654321.0f / 16777216.0f;
constexpr float kCorrModulus = 16777213.0f / 16777216.0f;
constexpr int32_t kMaxIj = 31328;
constexpr int32_t kMaxKl = 30081;
// The second lag index runs this far ahead of the first (mod 97); a run of up
// to this many steps writes no lag value it also reads.
constexpr int kLagDistance = 33;
// Every value the generator holds is a multiple of 2^-24 below 1, so float
// arithmetic on them is exact and the correction can be stepped in integers.
constexpr float kUnit = 16777216.0f;
constexpr int64_t kCorrStepUnits = 7654321;
constexpr int64_t kCorrModulusUnits = 16777213;

// Four lag values at once (a vector that g++ and clang map onto the
// machine's SIMD registers, or split where there are none).
constexpr int kLanes = 4;
using FloatLanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using IntLanes = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));
constexpr FloatLanes kOneLanes = {1.0f, 1.0f, 1.0f, 1.0f};

struct RandomState {
  float u[kLagCount] = {};
  float corr = 0.0f;
  float corrStep = kCorrStep;
  float corrModulus = kCorrModulus;
  int32_t i97 = 0;
  int32_t j97 = 0;
};

RandomState rng;

// Seeding runs two small generators side by side, 24 steps for each lag
// value: m = (i * j * k) mod 179 with (i, j, k) moving on by one, and
// l = (53 l + 1) mod 169; bit 5 of l * m is the next bit of the value. The
// products mod 179 are taken as sums of discrete logarithms (2 generates
// every non-zero residue, and i, j, k are never 0), and l steps through a
// table, so that neither chain waits on a multiplication and a division.
constexpr int kMPrime = 179;
constexpr int kMOrder = kMPrime - 1;
constexpr int kLModulus = 169;

struct SeedTables {
  uint8_t power[kMOrder];  // 2^a mod 179
  uint8_t log[kMPrime];    // a with 2^a = v mod 179 (v from 1)
  uint8_t nextL[kLModulus];
};

constexpr SeedTables makeSeedTables() {
  SeedTables tables{};
  int value = 1;
  for (int a = 0; a < kMOrder; ++a) {
    tables.power[a] = static_cast<uint8_t>(value);
    tables.log[value] = static_cast<uint8_t>(a);
    value = value * 2 % kMPrime;
  }
  for (int l = 0; l < kLModulus; ++l) tables.nextL[l] = static_cast<uint8_t>((53 * l + 1) % kLModulus);
  return tables;
}

constexpr SeedTables kSeedTables = makeSeedTables();

// Fills the lag table from the four small seeds of the two RANMAR seeds.
void initialise(int32_t ij, int32_t kl) {
  int logI = kSeedTables.log[(ij / 177) % 177 + 2];
  int logJ = kSeedTables.log[ij % 177 + 2];
  int logK = kSeedTables.log[(kl / 169) % 178 + 1];
  int l = kl % kLModulus;
  for (int n = 0; n < kLagCount; ++n) {
    float s = 0.0f;
    float t = 0.5f;
    for (int bit = 0; bit < 24; ++bit) {
      int logM = logI + logJ + logK;
      logM -= logM >= kMOrder ? kMOrder : 0;
      logM -= logM >= kMOrder ? kMOrder : 0;
      logI = logJ;
      logJ = logK;
      logK = logM;
      l = kSeedTables.nextL[l];
      // s gains t when bit 5 of l * m is set (adding 0 leaves s as it is).
      s += t * static_cast<float>((l * kSeedTables.power[logM]) >> 5 & 1);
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

// One step of the generator (nextRandom, and the ranged draws without a
// call). Each "below 0" is taken without a branch: the outcomes are coin
// flips that a branch predictor would miss half of the time.
inline float stepGenerator() {
  float x = rng.u[rng.i97] - rng.u[rng.j97];
  x += static_cast<float>(x < 0.0f);
  rng.u[rng.i97] = x;
  if (--rng.i97 < 0) rng.i97 = kLagCount - 1;
  if (--rng.j97 < 0) rng.j97 = kLagCount - 1;
  rng.corr -= rng.corrStep;
  rng.corr += rng.corr < 0.0f ? rng.corrModulus : 0.0f;
  x -= rng.corr;
  x += static_cast<float>(x < 0.0f);
  return x;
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

float nextRandom() { return stepGenerator(); }

void skipRandom(uint32_t count) {
  // The correction after count steps: it loses count steps modulo its
  // modulus (each step adds the modulus back when it goes below 0).
  const auto corrUnits = static_cast<int64_t>(rng.corr * kUnit);
  int64_t corr = (corrUnits - int64_t{count} % kCorrModulusUnits * kCorrStepUnits) % kCorrModulusUnits;
  if (corr < 0) corr += kCorrModulusUnits;
  rng.corr = static_cast<float>(corr) / kUnit;
  // The lag table in runs that neither wrap an index nor read a value written
  // in the same run, so that the steps of a run are independent: four at a
  // time, without branches (a value below 0 gains 1).
  while (count > 0) {
    const int run = static_cast<int>(std::min<uint32_t>({count, static_cast<uint32_t>(rng.i97 + 1),
                                                         static_cast<uint32_t>(rng.j97 + 1), kLagDistance}));
    float* written = rng.u + rng.i97 + 1 - run;
    const float* read = rng.u + rng.j97 + 1 - run;
    int step = 0;
    for (; step + kLanes <= run; step += kLanes) {
      FloatLanes x;
      FloatLanes y;
      std::memcpy(&x, written + step, sizeof x);
      std::memcpy(&y, read + step, sizeof y);
      x -= y;
      const IntLanes below = x < FloatLanes{};  // all ones where true
      x += std::bit_cast<FloatLanes>(below & std::bit_cast<IntLanes>(kOneLanes));
      std::memcpy(written + step, &x, sizeof x);
    }
    for (; step < run; ++step) {
      const float x = written[step] - read[step];
      written[step] = x + static_cast<float>(x < 0.0f);
    }
    rng.i97 -= run;
    rng.j97 -= run;
    if (rng.i97 < 0) rng.i97 = kLagCount - 1;
    if (rng.j97 < 0) rng.j97 = kLagCount - 1;
    count -= static_cast<uint32_t>(run);
  }
}

int32_t randomRange(int32_t low, int32_t high) {
  if (high < low) return low;
  float r = stepGenerator();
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
  float r = stepGenerator();
  float scaled = r * static_cast<float>(n);
  // r * n can round up to n (or past 2^32 - 1 when n is huge).
  if (scaled >= static_cast<float>(n)) return n - 1;
  uint32_t v = static_cast<uint32_t>(scaled);
  return v >= n ? n - 1 : v;
}

}  // namespace tarsel
