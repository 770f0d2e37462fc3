// The program's one random number generator: Marsaglia and Zaman's universal
// generator (RANMAR), a lagged Fibonacci sequence with a Weyl correction,
// computed in single precision and seeded from one integer so sequences can
// be replayed. Also the small integer and float helpers the engine shares.
#pragma once

#include <cstdint>

namespace tarsel {

// Reinitialises the generator from seed folded into [0, 32000].
void seedRandom(int32_t seed);
// Reinitialises from the two RANMAR seeds (ij 0..31328, kl 0..30081); false
// (state unchanged) when out of range.
bool seedRandomPair(int32_t ij, int32_t kl);
// Next value in [0, 1).
float nextRandom();
// Moves the generator on by count values without computing them: the same
// state as count calls of nextRandom, at a fraction of their cost.
void skipRandom(uint32_t count);
// Integer in [low, high], both included; low when high < low.
int32_t randomRange(int32_t low, int32_t high);
// Integer in [0, n - 1]; 0 when n is 0.
uint32_t randomBelow(uint32_t n);

// Euclidean distance, truncated.
uint32_t distanceBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Square root through the platform services.
double squareRootOf(double x);
bool isOdd(int32_t n);
int32_t minInt(int32_t a, int32_t b);
int32_t maxInt(int32_t a, int32_t b);
float minFloat(float a, float b);
float maxFloat(float a, float b);
int32_t absInt(int32_t n);
// -1 for negative n, else 1 (also for 0).
int32_t signOf(int32_t n);
// high if v > high, else low if v < low, else v (high is tested first).
int32_t clampInt(int32_t v, int32_t low, int32_t high);
float clampFloat(float v, float low, float high);

}  // namespace tarsel
