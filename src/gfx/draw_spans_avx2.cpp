// The drawing kernels built for AVX2: sixteen pixels a step. Only called
// when the processor reports AVX2 (see spanFunction); every function in this
// file is compiled for that target, and the kernels have internal linkage so
// none of this code can stand in for the baseline build.
#include "gfx/draw_spans.h"

#if defined(__GNUC__) && defined(__x86_64__)
// g++ takes the target for the rest of the file; clang wants it on every
// function, which its attribute region does.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#include <immintrin.h>

#include "gfx/draw_spans_kernels.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- types

// Sixteen 16-bit pixels per register; their sixteen mask bytes in an SSE register.
struct Avx2 {
  using Narrow = Sse2;  // rows of eight to fifteen pixels
  using T = __m256i;
  using M = __m128i;
  static constexpr int32_t kLanes = 16;
  static constexpr uint32_t kAllBits = 0xFFFFFFFF;  // movemask of sixteen set lanes
  static constexpr int kMaskBits = 0xFFFF;          // movemask of the sixteen mask bytes

  static T load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(uint16_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T set1(int32_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
  static T zero() { return _mm256_setzero_si256(); }
  static T andBits(T a, T b) { return _mm256_and_si256(a, b); }
  static T orBits(T a, T b) { return _mm256_or_si256(a, b); }
  static T add(T a, T b) { return _mm256_add_epi16(a, b); }
  static T sub(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T mullo(T a, T b) { return _mm256_mullo_epi16(a, b); }
  static T cmpeq(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
  static T cmpgt(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
  template <int N>
  static T srli(T a) { return _mm256_srli_epi16(a, N); }
  template <int N>
  static T slli(T a) { return _mm256_slli_epi16(a, N); }
  static T select(T useA, T a, T b) { return _mm256_blendv_epi8(b, a, useA); }
  static uint32_t bits(T m) { return static_cast<uint32_t>(_mm256_movemask_epi8(m)); }

  static M loadMask(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static M maskSet1(int32_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static bool maskAllAtMost(M m, M limit) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(m, limit), _mm_setzero_si128())) == kMaskBits;
  }
  static T widen(M m) { return _mm256_cvtepu8_epi16(m); }
};

}  // namespace

// ---------------------------------------------------------------- operations

SpanFunction avx2SpanFunction(uint8_t formatId, SpanKind kind, bool keyed) {
  return lookUpSpan<Avx2>(formatId, kind, keyed);
}

}  // namespace tarsel
#if defined(__clang__)
#pragma clang attribute pop
#endif
#else
namespace tarsel {
SpanFunction avx2SpanFunction(uint8_t, SpanKind, bool) { return nullptr; }
}  // namespace tarsel
#endif
