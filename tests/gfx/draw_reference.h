// An independent per-pixel model of drawing for the kernel tests: straight
// per-channel formulas on unpacked 8-bit values, clipping by testing every
// pixel against source and target. Shares no code with the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace drawref {

struct Rgb {
  int r, g, b;
};

inline Rgb unpack(uint16_t p, bool is555) {
  if (is555) return {((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3};
  return {((p >> 11) & 31) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
}

inline uint16_t pack(Rgb c, bool is555) {
  if (is555) return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

// (x * wx + y * wy) >> 8 per channel.
inline uint16_t mix(uint16_t x, int wx, uint16_t y, int wy, bool is555) {
  const Rgb a = unpack(x, is555);
  const Rgb b = unpack(y, is555);
  return pack({(a.r * wx + b.r * wy) >> 8, (a.g * wx + b.g * wy) >> 8, (a.b * wx + b.b * wy) >> 8}, is555);
}

// Half of each channel of x plus half of each channel of y, each half
// rounded down to the channel's own precision.
inline uint16_t half(uint16_t x, uint16_t y, bool is555) {
  const Rgb a = unpack(x, is555);
  const Rgb b = unpack(y, is555);
  const int greenShift = is555 ? 3 : 2;
  const auto channel = [](int u, int v, int shift) { return ((u >> (shift + 1)) + (v >> (shift + 1))) << shift; };
  return pack({channel(a.r, b.r, 3), channel(a.g, b.g, greenShift), channel(a.b, b.b, 3)}, is555);
}

struct Image {
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  bool hasKeyPixels = true;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> mask;  // empty: no mask
};

struct Call {
  bool region = false;  // drawImageRegion instead of drawImage
  int srcX = 0, srcY = 0, w = 0, h = 0;
  int x = 0, y = 0;
  uint8_t mode = 0;
  uint16_t colour = 0;
  int percent = -1;
};

// Mode bits, written out here so the model does not lean on the engine's header.
enum : uint8_t { OPAQUE = 1, SILHOUETTE = 2, TINT = 4, BLEND = 8, TINTED = 16, ALPHA = 64 };

struct Mode {
  uint8_t bits;
  int percent;
};

inline Mode resolve(const Image& src, const Call& c) {
  uint8_t mode = c.mode;
  int p = c.percent;
  if ((mode & ALPHA) && src.mask.empty()) mode &= static_cast<uint8_t>(~ALPHA);
  if (mode & ALPHA) {
    if (p == -1) p = c.region ? 50 : 100;
  } else if (mode & TINTED) {
    if (p == -1) p = 50;
    p = 100 - p;
    if (p < 3) mode = SILHOUETTE;
    else if (p > 97) mode = 0;
  } else if (p == -1) {
    p = 50;
  }
  if (!c.region && !src.hasKeyPixels) mode |= OPAQUE;
  return {mode, p};
}

inline uint16_t pixel(const Mode& m, uint16_t s, uint16_t d, int maskValue, uint16_t colour, uint16_t key,
                      bool is555) {
  const int p = m.percent;
  if (m.bits & ALPHA) {
    const int bias = p < 100 ? static_cast<int>(255 - p * 2.56) : 0;
    const uint16_t v = (m.bits & SILHOUETTE) ? colour : s;
    const int h = maskValue - bias;
    if (h > 251) return v;
    if (h <= 3 || d == v) return d;
    return mix(d, 255 - h, v, h, is555);
  }
  if (!(m.bits & OPAQUE) && s == key) return d;
  int bits = m.bits & ~OPAQUE;
  if (bits == TINT || bits == BLEND) {
    if (p > 98) return d;
    if (p < 2) bits = bits == TINT ? SILHOUETTE : 0;
  }
  // Only the mixing modes use the weights; they get 2 <= p <= 98.
  const int a = (bits == TINT || bits == BLEND || bits == TINTED) ? static_cast<int>(static_cast<unsigned>(p * 2.55)) : 0;
  const int i = 255 - a;
  const bool halfWay = p > 47 && p < 53;
  switch (bits) {
    case 0: return s;
    case SILHOUETTE: return colour;
    case TINT: return halfWay ? half(d, colour, is555) : mix(d, a, colour, i, is555);
    case BLEND:
      if (s == d) return d;
      return halfWay ? half(s, d, is555) : mix(s, i, d, a, is555);
    case TINTED: return halfWay ? half(s, colour, is555) : mix(s, a, colour, i, is555);
    default: return d;
  }
}

// Draws src into target (tw x th) as the engine should.
inline void draw(std::vector<uint16_t>& target, int tw, int th, const Image& src, const Call& c, uint16_t key,
                 bool is555) {
  const Mode m = resolve(src, c);
  int left = 0, top = 0, right = src.width, bottom = src.height;
  int placeX = c.x - src.originX, placeY = c.y - src.originY;  // where source pixel (0, 0) lands
  if (c.region) {
    left = c.srcX, top = c.srcY, right = c.srcX + c.w, bottom = c.srcY + c.h;
    placeX = c.x - c.srcX, placeY = c.y - c.srcY;
  }
  for (int sy = top; sy < bottom; ++sy) {
    for (int sx = left; sx < right; ++sx) {
      const int tx = placeX + sx, ty = placeY + sy;
      if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      if (tx < 0 || ty < 0 || tx >= tw || ty >= th) continue;
      const size_t si = size_t(sy) * src.width + sx;
      uint16_t& d = target[size_t(ty) * tw + tx];
      d = pixel(m, src.pixels[si], d, src.mask.empty() ? 0 : src.mask[si], c.colour, key, is555);
    }
  }
}

}  // namespace drawref
