// Row kernels of the drawing module.
//
// Each kernel mixes the rows of one clipped rectangle of 16-bit pixels:
// target rows, source rows, mask rows (alpha kernels only), stepping each by
// its pitch, with its weights prepared once per call. Every family (5-6-5, 5-5-5) has its
// own set working on the packed bit fields without unpacking: a channel
// field F mixed with weights x and y gives (Fa * x + Fb * y) >> 8, which is
// exactly the 8-bit formula followed by packing. Draw calls pick the kernel
// and prepare its weights once; the kernels themselves never branch on the
// format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/image.h"

namespace tarsel {

// What a row kernel does to each pixel it counts (see draw.h for the modes).
enum SpanKind : uint8_t {
  SPAN_COPY,            // source pixel (keyed only: opaque copies are block copies)
  SPAN_SILHOUETTE,      // the colour
  SPAN_BLEND,           // (src * take + dst * keep) >> 8, equal pixels left alone
  SPAN_BLEND_HALF,      // half of src plus half of dst, equal pixels left alone
  SPAN_TINT,            // (dst * keep + colour * take) >> 8
  SPAN_TINT_HALF,       // half of dst plus half of the colour
  SPAN_TINTED,          // (src * keep + colour * take) >> 8
  SPAN_TINTED_HALF,     // half of src plus half of the colour
  SPAN_ALPHA,           // src mixed in by mask - bias
  SPAN_ALPHA_COLOUR,    // colour mixed in by mask - bias
  SPAN_KIND_COUNT
};

// Everything a kernel needs, prepared once per draw call.
struct SpanParams {
  Colour key = 0;
  Colour colour = 0;
  uint16_t halfMask = 0;
  uint16_t keep = 0;   // weight a of the kept pixel (target, or source for SPAN_TINTED)
  uint16_t take = 0;   // weight i = 255 - a of the source or the colour
  int16_t bias = 0;    // alpha kernels: h = mask - bias
};

// The rows a kernel works on: width x height pixels, pitches in pixels (the
// mask shares the source's pitch). mask is null for kernels without alpha.
struct SpanRows {
  uint16_t* dst = nullptr;
  const uint16_t* src = nullptr;
  const uint8_t* mask = nullptr;
  size_t dstPitch = 0;
  size_t srcPitch = 0;
  int32_t width = 0;
  int32_t height = 0;
};

using SpanFunction = void (*)(const SpanRows& rows, const SpanParams& params);

// The kernel of kind for family formatId (FORMAT_555, anything else 5-6-5);
// keyed kernels skip source pixels equal to params.key (ignored by the alpha
// kinds, which never use the key). Null for SPAN_COPY without key.
SpanFunction spanFunction(uint8_t formatId, SpanKind kind, bool keyed);
// The same kernels built for AVX2; null when this build has none. Call only
// on a processor with AVX2 (spanFunction checks).
SpanFunction avx2SpanFunction(uint8_t formatId, SpanKind kind, bool keyed);
// The keyed copy and keyed fill built for AVX-512 (BW and VL); null for the
// other kinds and when this build has none. Call only on a processor with
// both (spanFunction checks).
SpanFunction avx512SpanFunction(uint8_t formatId, SpanKind kind, bool keyed);
// Allows (the default) or forbids the AVX2 and AVX-512 kernels; tests run both builds.
void allowWideKernels(bool allowed);
// Allows (the default) or forbids only the AVX-512 kernels, so that tests run
// the AVX2 build on machines that have both.
void allowMaskedKernels(bool allowed);

}  // namespace tarsel
