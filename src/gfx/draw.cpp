// Drawing whole slots and regions of slots into the current target: mode
// and percent resolution, clipping, and the choice of one row kernel per call.
#include "gfx/draw.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw_spans.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- constants

constexpr int32_t kDefaultPercent = 50;
constexpr int32_t kDefaultAlphaPercent = 100;  // drawImage only; regions default to 50
// DRAW_TINTED works with q = 100 - percent: below 3 a silhouette, above 97 a plain copy.
constexpr int32_t kTintedFull = 100;
constexpr int32_t kTintedSilhouetteBelow = 3;
constexpr int32_t kTintedCopyAbove = 97;
// DRAW_TINT and DRAW_BLEND: below 2 a silhouette (tint) or plain copy (blend), above 98 nothing.
constexpr int32_t kMixSolidBelow = 2;
constexpr int32_t kMixNothingAbove = 98;
// 47 < percent < 53 takes the shift-and-mask 50 % path.
constexpr int32_t kHalfAbove = 47;
constexpr int32_t kHalfBelow = 53;
constexpr double kWeightPerPercent = 2.55;
constexpr double kBiasPerPercent = 2.56;
constexpr int32_t kFullWeight = 255;
// Alpha: h = mask - bias with bias = 255 - percent * 2.56 below 100 %, 0 from there.
constexpr int32_t kAlphaUnbiasedFrom = 100;
// Alpha bias at which no mask value gets past h > 3: nothing is drawn.
constexpr int32_t kAlphaInvisibleBias = 252;
constexpr uint8_t kPixelBytes = 2;

// ---------------------------------------------------------------- types

// The visible part of a draw: a source rectangle and where it lands.
struct Clip {
  int32_t srcLeft = 0;
  int32_t srcTop = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t dstLeft = 0;
  int32_t dstTop = 0;
};

// A draw mode with its percent after the defaults and the DRAW_TINTED rule.
struct Resolved {
  uint8_t mode = 0;
  int32_t percent = 0;
};

// What the row loop runs: a block copy, or a span kernel with its parameters.
struct Plan {
  bool blockCopy = false;
  SpanKind kind = SPAN_COPY;
  bool keyed = false;
  SpanParams params{};
};

// ---------------------------------------------------------------- internal helpers

// A mask covering the whole image.
bool hasUsableMask(const ImageSlot& slot) {
  return slot.mask != nullptr && slot.maskBytes >= int32_t{slot.width} * slot.height;
}

Resolved resolveMode(uint8_t mode, int32_t percent, int32_t alphaDefault) {
  if (mode & DRAW_ALPHA) return {mode, percent == -1 ? alphaDefault : percent};
  const int32_t p = percent == -1 ? kDefaultPercent : percent;
  if (!(mode & DRAW_TINTED)) return {mode, p};
  const int32_t q = kTintedFull - p;
  if (q < kTintedSilhouetteBelow) return {DRAW_SILHOUETTE, q};
  if (q > kTintedCopyAbove) return {0, q};
  return {mode, q};
}

// Source rectangle (srcX, srcY, w, h) with (srcX, srcY) landing on (dstX,
// dstY), cut to the source image and to the target; false when nothing is left.
bool clipRegion(const ImageSlot& source, const ImageSlot& target, int64_t srcX, int64_t srcY, int64_t w, int64_t h,
                int64_t dstX, int64_t dstY, Clip& out) {
  const int64_t offsetX = dstX - srcX;
  const int64_t offsetY = dstY - srcY;
  const int64_t left = std::max(std::max(srcX, int64_t{0}), -offsetX);
  const int64_t top = std::max(std::max(srcY, int64_t{0}), -offsetY);
  const int64_t right = std::min(std::min(srcX + w, int64_t{source.width}), int64_t{target.width} - offsetX);
  const int64_t bottom = std::min(std::min(srcY + h, int64_t{source.height}), int64_t{target.height} - offsetY);
  if (right <= left || bottom <= top) return false;
  out = {static_cast<int32_t>(left),          static_cast<int32_t>(top),
         static_cast<int32_t>(right - left),  static_cast<int32_t>(bottom - top),
         static_cast<int32_t>(left + offsetX), static_cast<int32_t>(top + offsetY)};
  return true;
}

void setWeights(SpanParams& params, int32_t percent) {
  params.keep = static_cast<uint16_t>(static_cast<unsigned>(percent * kWeightPerPercent));
  params.take = static_cast<uint16_t>(kFullWeight - params.keep);
}

bool isHalf(int32_t percent) { return percent > kHalfAbove && percent < kHalfBelow && halfMask() != 0; }

bool planAlpha(uint8_t mode, int32_t percent, Plan& plan) {
  const int32_t bias = percent < kAlphaUnbiasedFrom ? static_cast<int32_t>(kFullWeight - percent * kBiasPerPercent) : 0;
  if (bias >= kAlphaInvisibleBias) return false;
  plan.kind = (mode & DRAW_SILHOUETTE) ? SPAN_ALPHA_COLOUR : SPAN_ALPHA;
  plan.params.bias = static_cast<int16_t>(bias);
  return true;
}

// Picks the kernel for a resolved mode; false when the mode draws nothing.
bool planKernel(const Resolved& resolved, Colour colour, Plan& plan) {
  plan.params.key = colourKey();
  plan.params.colour = colour;
  plan.params.halfMask = halfMask();
  if (resolved.mode & DRAW_ALPHA) return planAlpha(resolved.mode, resolved.percent, plan);
  plan.keyed = !(resolved.mode & DRAW_OPAQUE);
  uint8_t mode = resolved.mode & static_cast<uint8_t>(~DRAW_OPAQUE);
  const int32_t p = resolved.percent;
  if (mode == DRAW_TINT || mode == DRAW_BLEND) {
    if (p > kMixNothingAbove) return false;
    if (p < kMixSolidBelow) mode = mode == DRAW_TINT ? DRAW_SILHOUETTE : 0;
  }
  switch (mode) {
    case 0:
      plan.kind = SPAN_COPY;
      plan.blockCopy = !plan.keyed;
      return true;
    case DRAW_SILHOUETTE:
      plan.kind = SPAN_SILHOUETTE;
      return true;
    // The mixing modes reach here with 2 <= p <= 98 (tinted: 3 <= q <= 97).
    case DRAW_TINT:
      plan.kind = isHalf(p) ? SPAN_TINT_HALF : SPAN_TINT;
      setWeights(plan.params, p);
      return true;
    case DRAW_BLEND:
      plan.kind = isHalf(p) ? SPAN_BLEND_HALF : SPAN_BLEND;
      setWeights(plan.params, p);
      return true;
    case DRAW_TINTED:
      plan.kind = isHalf(p) ? SPAN_TINTED_HALF : SPAN_TINTED;
      setWeights(plan.params, p);
      return true;
    default:
      return false;
  }
}

// Rows copied as blocks; any depth, as long as source and target agree.
void copyBlocks(const ImageSlot& source, ImageSlot& target, const Clip& clip) {
  const size_t bytes = source.bytesPerPixel;
  if (bytes != target.bytesPerPixel) return;
  const size_t rowBytes = clip.width * bytes;
  const size_t srcPitch = source.width * bytes;
  const size_t dstPitch = target.width * bytes;
  const uint8_t* src = source.pixels + clip.srcTop * srcPitch + clip.srcLeft * bytes;
  uint8_t* dst = target.pixels + clip.dstTop * dstPitch + clip.dstLeft * bytes;
  if (rowBytes == srcPitch && rowBytes == dstPitch) {
    std::memmove(dst, src, rowBytes * clip.height);
    return;
  }
  for (int32_t row = 0; row < clip.height; ++row, src += srcPitch, dst += dstPitch) std::memmove(dst, src, rowBytes);
}

void runSpans(const Plan& plan, const ImageSlot& source, ImageSlot& target, const Clip& clip) {
  // The colour mixed in by the mask reads no source pixels, so it also draws
  // mask-only images (the 8-bit slots that hold just a brightness mask).
  const bool colourByMask = plan.kind == SPAN_ALPHA_COLOUR;
  if (target.bytesPerPixel != kPixelBytes) return;
  if (!colourByMask && source.bytesPerPixel != kPixelBytes) return;
  const SpanFunction span = spanFunction(formatId(), plan.kind, plan.keyed);
  if (span == nullptr) return;
  const bool masked = plan.kind == SPAN_ALPHA || colourByMask;
  SpanRows rows;
  rows.srcPitch = source.width;
  rows.dstPitch = target.width;
  rows.src = colourByMask ? nullptr
                          : reinterpret_cast<const uint16_t*>(source.pixels) + clip.srcTop * rows.srcPitch + clip.srcLeft;
  rows.dst = reinterpret_cast<uint16_t*>(target.pixels) + clip.dstTop * rows.dstPitch + clip.dstLeft;
  rows.mask = masked ? source.mask + clip.srcTop * rows.srcPitch + clip.srcLeft : nullptr;
  rows.width = clip.width;
  rows.height = clip.height;
  span(rows, plan.params);
}

void drawClipped(const ImageSlot& source, ImageSlot& target, const Clip& clip, const Resolved& resolved,
                 Colour colour) {
  Plan plan;
  if (!planKernel(resolved, colour, plan)) return;
  if (plan.blockCopy) {
    copyBlocks(source, target, clip);
  } else {
    runSpans(plan, source, target, clip);
  }
}

}  // namespace

// ---------------------------------------------------------------- operations

int32_t drawImage(uint32_t slot, int32_t x, int32_t y, uint8_t drawMode, Colour colour, int16_t percent) {
  const int32_t targetIndex = currentTarget();
  ImageSlot* target = targetSlot();
  const ImageSlot* source = imageSlot(slot);
  if (target == nullptr || source == nullptr) return targetIndex;
  if ((drawMode & DRAW_ALPHA) && !hasUsableMask(*source)) drawMode &= static_cast<uint8_t>(~DRAW_ALPHA);
  Resolved resolved = resolveMode(drawMode, percent, kDefaultAlphaPercent);
  if (!source->hasKeyPixels) resolved.mode |= DRAW_OPAQUE;
  Clip clip;
  if (clipRegion(*source, *target, 0, 0, source->width, source->height, int64_t{x} - source->originX,
                 int64_t{y} - source->originY, clip)) {
    drawClipped(*source, *target, clip, resolved, colour);
  }
  return targetIndex;
}

int32_t drawImageRegion(uint32_t slot, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                        int32_t dstY, uint8_t drawMode, Colour colour, int16_t percent) {
  const int32_t targetIndex = currentTarget();
  ImageSlot* target = targetSlot();
  const ImageSlot* source = imageSlot(slot);
  if (target == nullptr || source == nullptr) return targetIndex;
  // Callers pass DRAW_ALPHA only for slots with a mask; one without is drawn
  // as if the flag were absent rather than read through a null mask.
  if ((drawMode & DRAW_ALPHA) && !hasUsableMask(*source)) drawMode &= static_cast<uint8_t>(~DRAW_ALPHA);
  const Resolved resolved = resolveMode(drawMode, percent, kDefaultPercent);
  Clip clip;
  if (clipRegion(*source, *target, srcX, srcY, w, h, dstX, dstY, clip)) {
    drawClipped(*source, *target, clip, resolved, colour);
  }
  return targetIndex;
}

}  // namespace tarsel
