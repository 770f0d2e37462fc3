// The small integer and float helpers every layer shares: minimum, maximum,
// clamp, absolute value, sign, oddness and a truncated distance. Plain
// functions; the square roots go through the platform services object.
#pragma once

#include <cstdint>

namespace tarsel {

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
