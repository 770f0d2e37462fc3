// Keyed copies and keyed fills built for AVX-512 (word lanes in 256- and
// 128-bit registers): the key test gives a lane mask and a masked store
// writes only the lanes that are not the key, so the target is never read and
// no lanes are blended. Sixteen pixels a step, eight for narrower rows; a
// group wholly inside the sprite takes a plain store and one wholly outside
// none, as masked stores cost more (the row's last group, at its ragged edge,
// always takes the masked store). 512-bit steps measured slower: rows of
// sprites are short, and the wide masked stores cross cache lines. Only
// called when the processor reports AVX512BW and AVX512VL (see spanFunction);
// the other kinds stay with the AVX2 build.
#include "gfx/draw_spans.h"

#if defined(__GNUC__) && defined(__x86_64__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512bw,avx512vl")
#endif
#include <immintrin.h>

namespace tarsel {
namespace {

// ---------------------------------------------------------------- types

// One register length: T holds kLanes pixels; store writes the lanes of a
// lane mask, storeAll every lane.
struct Lanes256 {
  using T = __m256i;
  static constexpr int32_t kLanes = 16;
  static T load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static T set1(uint16_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
  static __mmask16 notKey(T s, T key) { return _mm256_cmpneq_epi16_mask(s, key); }
  static void store(uint16_t* p, __mmask16 m, T v) { _mm256_mask_storeu_epi16(p, m, v); }
  static void storeAll(uint16_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static constexpr __mmask16 kAll = 0xFFFF;
};

struct Lanes128 {
  using T = __m128i;
  static constexpr int32_t kLanes = 8;
  static T load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static T set1(uint16_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
  static __mmask8 notKey(T s, T key) { return _mm_cmpneq_epi16_mask(s, key); }
  static void store(uint16_t* p, __mmask8 m, T v) { _mm_mask_storeu_epi16(p, m, v); }
  static void storeAll(uint16_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static constexpr __mmask8 kAll = 0xFF;
};

// ---------------------------------------------------------------- internal helpers

// Writes the lanes of v that mask m picks.
template <class L, class Mask>
inline void put(uint16_t* p, Mask m, typename L::T v) {
  if (m == L::kAll) L::storeAll(p, v);
  else if (m != 0) L::store(p, m, v);
}

// Rows of at least L::kLanes pixels: a group at a time, the last group read
// first from the untouched row and stored last, so that an overlapping final
// group needs no scalar tail (as the other builds do).
template <class L, bool Fill>
void keyedRows(const SpanRows& r, const SpanParams& p) {
  const typename L::T key = L::set1(p.key);
  const typename L::T colour = L::set1(p.colour);
  const int32_t last = r.width - L::kLanes;
  uint16_t* dst = r.dst;
  const uint16_t* src = r.src;
  for (int32_t y = 0; y < r.height; ++y, dst += r.dstPitch, src += r.srcPitch) {
    const typename L::T tail = L::load(src + last);
    const auto tailMask = L::notKey(tail, key);
    for (int32_t x = 0; x < last; x += L::kLanes) {
      const typename L::T s = L::load(src + x);
      put<L>(dst + x, L::notKey(s, key), Fill ? colour : s);
    }
    L::store(dst + last, tailMask, Fill ? colour : tail);
  }
}

template <bool Fill>
void keyedScalarRows(const SpanRows& r, const SpanParams& p) {
  uint16_t* dst = r.dst;
  const uint16_t* src = r.src;
  for (int32_t y = 0; y < r.height; ++y, dst += r.dstPitch, src += r.srcPitch) {
    for (int32_t x = 0; x < r.width; ++x) {
      if (src[x] != p.key) dst[x] = Fill ? p.colour : src[x];
    }
  }
}

// The widest register that fits the row.
template <bool Fill>
void keyedSpan(const SpanRows& rows, const SpanParams& params) {
  if (rows.width >= Lanes256::kLanes) keyedRows<Lanes256, Fill>(rows, params);
  else if (rows.width >= Lanes128::kLanes) keyedRows<Lanes128, Fill>(rows, params);
  else keyedScalarRows<Fill>(rows, params);
}

}  // namespace

// ---------------------------------------------------------------- operations

SpanFunction avx512SpanFunction(uint8_t, SpanKind kind, bool keyed) {
  // Copies and fills never look inside a pixel, so both families share them.
  if (!keyed) return nullptr;
  if (kind == SPAN_COPY) return keyedSpan<false>;
  if (kind == SPAN_SILHOUETTE) return keyedSpan<true>;
  return nullptr;
}

}  // namespace tarsel
#if defined(__clang__)
#pragma clang attribute pop
#endif
#else
namespace tarsel {
SpanFunction avx512SpanFunction(uint8_t, SpanKind, bool) { return nullptr; }
}  // namespace tarsel
#endif
