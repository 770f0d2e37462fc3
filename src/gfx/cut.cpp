// Cutting sprites: cropping to the non-key content, copying the rectangle
// into its own slot, and the brightness, soft-edge and outline masks.
#include "gfx/cut.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "storage/numbers.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- constants

constexpr double kBrightnessFactor = 0.3448275862068966;  // 10 / 29: white (248, 252, 248) saturates
constexpr double kOutlineScale = 1.6;                      // outline radius against a soft edge
constexpr int32_t kRadiusDivisor = 8;
constexpr double kEdgeWeight = 6.0;    // w = 6 / (m + 1)
constexpr double kCentreWeights = 4.0;  // H starts at 4 w
constexpr double kMaskScale = 256.0;
constexpr int32_t kMaskMax = 255;
constexpr uint8_t kMaskedCutFlags = CUT_ALPHA_FROM_BRIGHTNESS | CUT_SOFT_EDGE | CUT_OUTLINE;

// ---------------------------------------------------------------- types

// Read access to the key test of a 1- or 2-byte slot.
struct KeyView {
  const ImageSlot& slot;
  Colour key;

  bool isKey(int32_t x, int32_t y) const {
    const size_t index = static_cast<size_t>(y) * slot.width + x;
    if (slot.bytesPerPixel == 1) return slot.pixels[index] == (key & 0xFF);
    return reinterpret_cast<const uint16_t*>(slot.pixels)[index] == key;
  }
  bool rowIsKey(int32_t y, int32_t left, int32_t right) const {
    for (int32_t x = left; x < right; ++x) {
      if (!isKey(x, y)) return false;
    }
    return true;
  }
  bool columnIsKey(int32_t x, int32_t top, int32_t bottom) const {
    for (int32_t y = top; y < bottom; ++y) {
      if (!isKey(x, y)) return false;
    }
    return true;
  }
};

// The soft-edge kernel: weight M = base - dist(k, l) of every offset within
// radius (a table of (2 radius + 1)^2 entries), the extra weight w of the
// centre cross, and the total H, which is the same for every pixel.
struct EdgeKernel {
  int32_t radius = 1;
  double crossWeight = 0;
  double total = 0;
  std::vector<int32_t> weights;

  int32_t weight(int32_t k, int32_t l) const {
    return weights[static_cast<size_t>(l + radius) * (2 * radius + 1) + (k + radius)];
  }
};

// ---------------------------------------------------------------- internal helpers

bool isInside(const ImageSlot& slot, const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.right <= slot.width && r.bottom <= slot.height && r.left < r.right &&
         r.top < r.bottom;
}

int32_t clampMask(int32_t value) { return std::clamp(value, 0, kMaskMax); }

const uint16_t* wordsAt(const ImageSlot& slot, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(slot.pixels) + static_cast<size_t>(y) * slot.width + x;
}

// Makes slot to a copy of rectangle r of source, with the crop in its origin.
bool copyRectangle(uint32_t to, const ImageSlot& source, const Rect& r, uint16_t x, uint16_t y) {
  const auto width = static_cast<uint16_t>(r.right - r.left);
  const auto height = static_cast<uint16_t>(r.bottom - r.top);
  if (!createImage(to, width, height, static_cast<uint8_t>(source.bytesPerPixel * 8))) return false;
  ImageSlot& dest = *imageSlot(to);
  const size_t bytes = source.bytesPerPixel;
  const size_t rowBytes = width * bytes;
  for (int32_t row = 0; row < height; ++row) {
    std::memcpy(dest.pixels + row * rowBytes, source.pixels + ((r.top + row) * size_t{source.width} + r.left) * bytes,
                rowBytes);
  }
  dest.originX = static_cast<int16_t>(x - r.left);
  dest.originY = static_cast<int16_t>(y - r.top);
  return true;
}

void brightnessMask(const ImageSlot& source, const Rect& r, uint8_t* mask) {
  const int32_t width = r.right - r.left;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const uint16_t* row = wordsAt(source, r.left, y);
    for (int32_t x = 0; x < width; ++x) {
      uint8_t red = 0, green = 0, blue = 0;
      unpackRgb(row[x], red, green, blue);
      *mask++ = static_cast<uint8_t>(clampMask(static_cast<int32_t>((red + green + blue) * kBrightnessFactor)));
    }
  }
}

EdgeKernel edgeKernel(uint16_t softEdgeParam, bool outline) {
  int32_t m = std::min(softEdgeParam, kMaxSoftEdgeParam);
  if (outline) m = static_cast<int32_t>(m * kOutlineScale);
  EdgeKernel kernel;
  kernel.radius = std::max(m / kRadiusDivisor, 1);
  kernel.crossWeight = kEdgeWeight / (m + 1);
  const int32_t radius = kernel.radius;
  const int32_t base = static_cast<int32_t>(distanceBetween(0, 0, radius, radius)) + 1;
  const int32_t side = 2 * radius + 1;
  kernel.weights.resize(static_cast<size_t>(side) * side);
  for (int32_t l = -radius; l <= radius; ++l) {
    for (int32_t k = -radius; k <= radius; ++k) {
      kernel.weights[static_cast<size_t>(l + radius) * side + (k + radius)] =
          base - static_cast<int32_t>(distanceBetween(0, 0, k, l));
    }
  }
  kernel.total = kCentreWeights * kernel.crossWeight;
  for (int32_t k = -radius; k <= radius; ++k) {
    for (int32_t l = -radius; l <= radius; ++l) kernel.total += kernel.weight(k, l);
  }
  return kernel;
}

// Soft-edge mask value of pixel (px, py) of rectangle r (relative coordinates).
uint8_t edgeValue(const KeyView& view, const Rect& r, const EdgeKernel& kernel, int32_t px, int32_t py) {
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  double sum = 0;
  for (int32_t k = std::max(-kernel.radius, -px); k <= std::min(kernel.radius, width - 1 - px); ++k) {
    for (int32_t l = std::max(-kernel.radius, -py); l <= std::min(kernel.radius, height - 1 - py); ++l) {
      if (view.isKey(r.left + px + k, r.top + py + l)) continue;
      sum += kernel.weight(k, l);
      if (std::abs(k) + std::abs(l) <= 1) sum += kernel.crossWeight;
    }
  }
  return static_cast<uint8_t>(clampMask(static_cast<int32_t>(kMaskScale / kernel.total * sum)));
}

void softEdgeMask(const ImageSlot& source, const Rect& r, bool outline, uint16_t softEdgeParam, uint8_t* mask) {
  const KeyView view{source, colourKey()};
  const EdgeKernel kernel = edgeKernel(softEdgeParam, outline);
  for (int32_t py = 0; py < r.bottom - r.top; ++py) {
    for (int32_t px = 0; px < r.right - r.left; ++px) {
      const bool key = view.isKey(r.left + px, r.top + py);
      *mask++ = (key && !outline) ? 0 : edgeValue(view, r, kernel, px, py);
    }
  }
}

// One channel mixed twice with the outline colour at alpha a.
uint8_t outlineChannel(uint32_t p, uint32_t o, uint32_t a) {
  const uint32_t t = (p * a + o * (kMaskMax - a)) >> 8;
  return static_cast<uint8_t>((p * a + t * (kMaskMax - a)) >> 8);
}

// Colours the partial edge: key pixels take the outline colour, others are
// pulled towards it by their mask.
void recolourOutline(ImageSlot& image, Colour outlineColour) {
  if (image.bytesPerPixel != 2) return;
  const Colour key = colourKey();
  uint8_t outRed = 0, outGreen = 0, outBlue = 0;
  unpackRgb(outlineColour, outRed, outGreen, outBlue);
  auto* pixels = reinterpret_cast<uint16_t*>(image.pixels);
  const int32_t count = int32_t{image.width} * image.height;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t a = image.mask[i];
    if (a == 0 || a == kMaskMax) continue;
    if (pixels[i] == key) {
      pixels[i] = outlineColour;
      continue;
    }
    uint8_t red = 0, green = 0, blue = 0;
    unpackRgb(pixels[i], red, green, blue);
    pixels[i] = packRgb(outlineChannel(red, outRed, a), outlineChannel(green, outGreen, a),
                        outlineChannel(blue, outBlue, a));
  }
}

// Steps 6 to 9 of a cut: the mask of slot to from rectangle r of source.
bool addMask(uint32_t to, const ImageSlot& source, const Rect& r, uint8_t flags, uint16_t softEdgeParam,
             Colour outlineColour) {
  const auto width = static_cast<uint16_t>(r.right - r.left);
  const auto height = static_cast<uint16_t>(r.bottom - r.top);
  const ImageSlot* existing = imageSlot(to);
  if (existing != nullptr && (existing->width != width || existing->height != height)) return false;
  // Brightness and key tests read the source as 16-bit pixels.
  if (source.bytesPerPixel != 2) return false;
  if (!createMask(to, width, height)) return false;
  ImageSlot& dest = *imageSlot(to);
  if (flags & CUT_ALPHA_FROM_BRIGHTNESS) brightnessMask(source, r, dest.mask);
  if (flags & (CUT_SOFT_EDGE | CUT_OUTLINE)) {
    softEdgeMask(source, r, (flags & CUT_OUTLINE) != 0, softEdgeParam, dest.mask);
  }
  if (flags & CUT_OUTLINE) recolourOutline(dest, outlineColour);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- operations

bool cropToContent(uint32_t slot, Rect& rect) {
  const ImageSlot* image = imageSlot(slot);
  if (image == nullptr || !isInside(*image, rect)) return false;
  if (screenBits() != 8 && screenBits() != 16) return true;
  if (image->bytesPerPixel != 1 && image->bytesPerPixel != 2) return true;
  const KeyView view{*image, colourKey()};
  Rect r = rect;
  while (r.top < r.bottom - 1 && view.rowIsKey(r.top, r.left, r.right)) ++r.top;
  while (r.left < r.right - 1 && view.columnIsKey(r.left, r.top, r.bottom)) ++r.left;
  // The first remaining row and column hold content (or are all that is
  // left), so the trailing passes may stop at them: the result is the exact
  // bounding box, one pixel wide for a one-pixel glyph.
  while (r.bottom - 1 > r.top && view.rowIsKey(r.bottom - 1, r.left, r.right)) --r.bottom;
  while (r.right - 1 > r.left && view.columnIsKey(r.right - 1, r.top, r.bottom)) --r.right;
  rect = r;
  return true;
}

bool cutImage(uint32_t to, uint32_t from, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t flags,
              uint16_t softEdgeParam, Colour outlineColour) {
  const ImageSlot* source = imageSlot(from);
  if (source == nullptr || to >= imageSlotCount()) return false;
  if (flags & CUT_OUTLINE) flags |= CUT_NO_CROP;
  Rect r{x, y, int32_t{x} + w, int32_t{y} + h};
  if (!isInside(*source, r)) return false;
  if (!(flags & CUT_NO_CROP) && !cropToContent(from, r)) return false;
  const bool newImage = !(flags & CUT_ALPHA_FROM_BRIGHTNESS);
  // Rebuilding the source slot would free the pixels being cut.
  if (newImage && to == from) return false;
  if (newImage && !copyRectangle(to, *source, r, x, y)) return false;
  refreshKeyFlag(to);
  if (!(flags & kMaskedCutFlags)) return true;
  return addMask(to, *source, r, flags, softEdgeParam, outlineColour);
}

}  // namespace tarsel
