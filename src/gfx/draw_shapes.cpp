// Pixels and lines on the current target.
#include <cstdlib>

#include "gfx/draw.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- constants

constexpr uint8_t kPixelBytes = 2;

// ---------------------------------------------------------------- internal helpers

// The target pixel at (x, y), or null outside a 16-bit target.
uint16_t* targetPixel(int32_t x, int32_t y) {
  ImageSlot* target = targetSlot();
  if (target == nullptr || target->bytesPerPixel != kPixelBytes) return nullptr;
  if (x < 0 || y < 0 || x >= target->width || y >= target->height) return nullptr;
  // The y times width product is taken in size_t, so large targets do not overflow int32
  // arithmetic; rows are width pixels apart.
  return reinterpret_cast<uint16_t*>(target->pixels) + static_cast<size_t>(y) * target->width + x;
}

void plot(int32_t x, int32_t y, Colour colour, uint8_t lineMode) {
  uint16_t* pixel = targetPixel(x, y);
  if (pixel == nullptr) return;
  // Each operand is halved before the add, so the sum cannot carry out of a channel field;
  // halfMask() keeps bits shifted down from one field out of the next.
  if (lineMode == LINE_HALF_BLEND) {
    const uint16_t mask = halfMask();
    *pixel = static_cast<uint16_t>(((colour >> 1) & mask) + ((*pixel >> 1) & mask));
  } else {
    *pixel = colour;
  }
}

}  // namespace

// ---------------------------------------------------------------- operations

void putPixel(int32_t x, int32_t y, Colour colour) {
  uint16_t* pixel = targetPixel(x, y);
  if (pixel != nullptr) *pixel = colour;
}

Colour getPixel(Colour& out, int32_t x, int32_t y) {
  const uint16_t* pixel = targetPixel(x, y);
  // A point outside the target reads as 0, the same as a black pixel.
  out = pixel != nullptr ? *pixel : 0;
  return out;
}

void drawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, Colour colour, uint8_t lineMode) {
  // Widened to int32 before subtracting, so any two int16 ends give a difference that fits.
  const int32_t dx = std::abs(int32_t{x1} - x0);
  const int32_t dy = std::abs(int32_t{y1} - y0);
  const int32_t sx = x1 < x0 ? -1 : 1;
  const int32_t sy = y1 < y0 ? -1 : 1;
  int32_t x = x0;
  int32_t y = y0;
  // x-major: (0,0) to (4,2) plots (0,0), (1,1), (2,1), (3,2), (4,2).
  if (dy < dx) {
    for (int32_t e = 2 * dy - dx;; e += 2 * dy, x += sx) {
      plot(x, y, colour, lineMode);
      if (x == x1) return;
      if (e >= 0) {
        y += sy;
        e -= 2 * dx;
      }
    }
  }
  // Also takes equal slopes, and dx = dy = 0, which plots one point.
  for (int32_t e = 2 * dx - dy;; e += 2 * dx, y += sy) {
    plot(x, y, colour, lineMode);
    if (y == y1) return;
    if (e >= 0) {
      x += sx;
      e -= 2 * dy;
    }
  }
}

}  // namespace tarsel
