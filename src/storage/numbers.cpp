// The numeric helpers.
#include "storage/numbers.h"

#include "platform/platform.h"

namespace tarsel {

uint32_t distanceBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Subtracting the smaller from the larger in unsigned arithmetic gives the exact gap even where
  // the signed difference would overflow; e.g. (0,0) to (3,4) gives d2 = 25 and distance 5.
  uint32_t dx = static_cast<uint32_t>(maxInt(x1, x2)) - static_cast<uint32_t>(minInt(x1, x2));
  uint32_t dy = static_cast<uint32_t>(maxInt(y1, y2)) - static_cast<uint32_t>(minInt(y1, y2));
  uint32_t d2 = dx * dx + dy * dy;  // 32-bit arithmetic, as the game expects
  return static_cast<uint32_t>(platform().squareRoot(static_cast<double>(d2)));
}

double squareRootOf(double x) { return platform().squareRoot(x); }

// Tests != 0 because % keeps the sign of n: -3 % 2 is -1.
bool isOdd(int32_t n) { return n % 2 != 0; }

int32_t minInt(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t maxInt(int32_t a, int32_t b) { return a > b ? a : b; }

float minFloat(float a, float b) { return a < b ? a : b; }

float maxFloat(float a, float b) { return a > b ? a : b; }

// Negates in unsigned arithmetic, e.g. -7 is 0xFFFFFFF9 and 0u minus that is 7.
int32_t absInt(int32_t n) { return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n; }

int32_t signOf(int32_t n) { return n < 0 ? -1 : 1; }

// When low is above high, high wins: clampInt(5, 10, 3) returns 3.
int32_t clampInt(int32_t v, int32_t low, int32_t high) {
  if (v > high) return high;
  if (v < low) return low;
  return v;
}

float clampFloat(float v, float low, float high) {
  if (v > high) return high;
  if (v < low) return low;
  return v;
}

}  // namespace tarsel
