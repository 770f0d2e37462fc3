// The program's one random number generator: Marsaglia and Zaman's universal
// generator (RANMAR), a lagged Fibonacci sequence with a Weyl correction,
// computed in single precision and seeded from one integer so sequences can
// be replayed. The small integer and float helpers the engine shares live
// below it, in storage/numbers.h, which comes along with this header.
#pragma once

#include <cstdint>

#include "storage/numbers.h"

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

}  // namespace tarsel
