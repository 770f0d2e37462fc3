// The drawing kernels as templates over a vector width, included by
// draw_spans.cpp (SSE2, or scalar only without it) and draw_spans_avx2.cpp
// (AVX2, compiled for that target). Everything here has internal linkage, so
// the two builds of a kernel never meet at link time.
//
// A vector type V provides: T (a register of V::kLanes 16-bit pixels), M (a
// register holding the matching mask bytes), lane-wise operations on them,
// and Narrow, the type that takes rows shorter than V::kLanes. V::kLanes == 0
// means no vector unit: rows run the scalar loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "gfx/draw_spans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarsel {
namespace {

// ---------------------------------------------------------------- constants

// Alpha kernels: h above this copies, h at or below kAlphaClearMax leaves the target.
constexpr int32_t kAlphaCopyAbove = 251;
constexpr int32_t kAlphaClearMax = 3;
constexpr uint32_t kFullWeight = 255;
// Mask of the five-bit red and blue fields.
constexpr uint32_t kFiveBits = 0x1F;

// ---------------------------------------------------------------- types

// Bit fields of the two families; blue is always bits 0-4, green starts at bit 5.
struct Family565 {
  static constexpr int kRedShift = 11;
  static constexpr uint32_t kGreenMask = 0x3F;
};
struct Family555 {
  static constexpr int kRedShift = 10;
  static constexpr uint32_t kGreenMask = 0x1F;
};
constexpr int kGreenShift = 5;

// Scalar form of the prepared parameters: channels spread into 16-bit lanes
// of a 64-bit word (blue, green, red), so one multiply mixes all three.
struct ScalarParams {
  uint32_t key;
  uint32_t colour;
  uint32_t halfMask;
  uint32_t keep;
  uint32_t take;
  int32_t bias;
  uint64_t colourTerm;  // spread colour times take
};

// ---------------------------------------------------------------- scalar helpers

template <class F>
constexpr uint64_t spreadMask() {
  return kFiveBits | (uint64_t{F::kGreenMask} << 16) | (uint64_t{kFiveBits} << 32);
}

template <class F>
inline uint64_t spread(uint32_t p) {
  return (p & kFiveBits) | (uint64_t{(p >> kGreenShift) & F::kGreenMask} << 16) |
         (uint64_t{(p >> F::kRedShift) & kFiveBits} << 32);
}

template <class F>
inline uint16_t join(uint64_t v) {
  return static_cast<uint16_t>((v & kFiveBits) | (((v >> 16) & F::kGreenMask) << kGreenShift) |
                               (((v >> 32) & kFiveBits) << F::kRedShift));
}

// (a * wa + b * wb) >> 8 per channel field; every lane stays below 2^14.
template <class F>
inline uint16_t mixFields(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
  return join<F>(((spread<F>(a) * wa + spread<F>(b) * wb) >> 8) & spreadMask<F>());
}

// (a * wa + term) >> 8 per channel field, term prepared per call.
template <class F>
inline uint16_t mixTerm(uint32_t a, uint32_t wa, uint64_t term) {
  return join<F>(((spread<F>(a) * wa + term) >> 8) & spreadMask<F>());
}

inline uint16_t halfSum(uint32_t a, uint32_t b, uint32_t halfMask) {
  return static_cast<uint16_t>(((a >> 1) & halfMask) + ((b >> 1) & halfMask));
}

template <class F, SpanKind K>
ScalarParams scalarParams(const SpanParams& p) {
  const bool colourMix = K == SPAN_TINT || K == SPAN_TINTED;
  return {p.key, p.colour, p.halfMask, p.keep, p.take, p.bias, colourMix ? spread<F>(p.colour) * p.take : 0};
}

constexpr bool isAlpha(SpanKind kind) { return kind == SPAN_ALPHA || kind == SPAN_ALPHA_COLOUR; }

// The new target value of one counted pixel (the key test is the caller's).
template <class F, SpanKind K>
inline uint16_t pixelResult(uint16_t s, uint16_t d, uint8_t m, const ScalarParams& c) {
  if constexpr (K == SPAN_COPY) return s;
  if constexpr (K == SPAN_SILHOUETTE) return static_cast<uint16_t>(c.colour);
  if constexpr (K == SPAN_BLEND) return s == d ? d : mixFields<F>(s, d, c.take, c.keep);
  if constexpr (K == SPAN_BLEND_HALF) return s == d ? d : halfSum(s, d, c.halfMask);
  if constexpr (K == SPAN_TINT) return mixTerm<F>(d, c.keep, c.colourTerm);
  if constexpr (K == SPAN_TINT_HALF) return halfSum(d, c.colour, c.halfMask);
  if constexpr (K == SPAN_TINTED) return mixTerm<F>(s, c.keep, c.colourTerm);
  if constexpr (K == SPAN_TINTED_HALF) return halfSum(s, c.colour, c.halfMask);
  if constexpr (isAlpha(K)) {
    const uint16_t value = K == SPAN_ALPHA ? s : static_cast<uint16_t>(c.colour);
    const int32_t h = m - c.bias;
    if (h > kAlphaCopyAbove) return value;
    if (h <= kAlphaClearMax || d == value) return d;
    return mixFields<F>(d, value, kFullWeight - static_cast<uint32_t>(h), static_cast<uint32_t>(h));
  }
}

template <class F, SpanKind K, bool Keyed>
inline void scalarRow(uint16_t* dst, const uint16_t* src, const uint8_t* mask, int32_t count, const ScalarParams& c) {
  for (int32_t x = 0; x < count; ++x) {
    if constexpr (Keyed) {
      if (src[x] == c.key) continue;
    }
    // The colour-by-mask kind never reads the source (it may be a mask-only image).
    const uint16_t source = K == SPAN_ALPHA_COLOUR ? 0 : src[x];
    dst[x] = pixelResult<F, K>(source, dst[x], isAlpha(K) ? mask[x] : 0, c);
  }
}

// ---------------------------------------------------------------- vector types

// No vector unit: rows run the scalar loop.
struct ScalarOnly {
  static constexpr int32_t kLanes = 0;
};

#if defined(__SSE2__)
// Eight 16-bit pixels per register; mask bytes in the low half of another.
struct Sse2 {
  using Narrow = ScalarOnly;  // rows shorter than a group
  using T = __m128i;
  using M = __m128i;
  static constexpr int32_t kLanes = 8;
  static constexpr uint32_t kAllBits = 0xFFFF;  // movemask of eight set lanes
  static constexpr int kLowMaskBits = 0xFF;     // movemask of the eight mask bytes

  static T load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(uint16_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T set1(int32_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
  static T zero() { return _mm_setzero_si128(); }
  static T andBits(T a, T b) { return _mm_and_si128(a, b); }
  static T orBits(T a, T b) { return _mm_or_si128(a, b); }
  static T add(T a, T b) { return _mm_add_epi16(a, b); }
  static T sub(T a, T b) { return _mm_sub_epi16(a, b); }
  static T mullo(T a, T b) { return _mm_mullo_epi16(a, b); }
  static T cmpeq(T a, T b) { return _mm_cmpeq_epi16(a, b); }
  static T cmpgt(T a, T b) { return _mm_cmpgt_epi16(a, b); }
  template <int N>
  static T srli(T a) { return _mm_srli_epi16(a, N); }
  template <int N>
  static T slli(T a) { return _mm_slli_epi16(a, N); }
  static T select(T useA, T a, T b) { return _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, b)); }
  static uint32_t bits(T m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); }

  static M loadMask(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
  static M maskSet1(int32_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
  // Every mask byte <= the matching limit byte (saturating difference 0).
  static bool maskAllAtMost(M m, M limit) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(m, limit), _mm_setzero_si128())) & kLowMaskBits) ==
           kLowMaskBits;
  }
  static T widen(M m) { return _mm_unpacklo_epi8(m, _mm_setzero_si128()); }
};
using BaseVector = Sse2;
#else
using BaseVector = ScalarOnly;
#endif

// ---------------------------------------------------------------- vector helpers

template <class V>
struct VectorParams {
  using T = typename V::T;
  using M = typename V::M;
  T key, colour, halfMask, keep, take;
  T termRed, termGreen, termBlue;  // colour fields times take
  T bias;                          // alpha: h = m - bias
  M clearMax, copyMin;             // masks <= clearMax leave the target, >= copyMin copy
  bool copyMinValid;               // false when no mask value reaches copyMin
};

template <class V>
struct Fields {
  typename V::T red, green, blue;
};

template <class V>
inline typename V::T half(typename V::T a, typename V::T b, typename V::T halfMask) {
  return V::add(V::andBits(V::template srli<1>(a), halfMask), V::andBits(V::template srli<1>(b), halfMask));
}

template <class V, class F>
inline Fields<V> split(typename V::T p) {
  const auto five = V::set1(kFiveBits);
  auto red = V::template srli<F::kRedShift>(p);
  // 5-6-5 red is the top field: the shift alone isolates it.
  if constexpr (F::kRedShift + 5 < 16) red = V::andBits(red, five);
  return {red, V::andBits(V::template srli<kGreenShift>(p), V::set1(F::kGreenMask)), V::andBits(p, five)};
}

template <class V, class F>
inline typename V::T join(const Fields<V>& f) {
  return V::orBits(V::orBits(V::template slli<F::kRedShift>(f.red), V::template slli<kGreenShift>(f.green)), f.blue);
}

template <class V>
inline typename V::T mixLane(typename V::T a, typename V::T wa, typename V::T b, typename V::T wb) {
  return V::template srli<8>(V::add(V::mullo(a, wa), V::mullo(b, wb)));
}

// (a * wa + b * wb) >> 8 per channel field.
template <class V, class F>
inline typename V::T mixFields(typename V::T a, typename V::T b, typename V::T wa, typename V::T wb) {
  const Fields<V> fa = split<V, F>(a);
  const Fields<V> fb = split<V, F>(b);
  return join<V, F>({mixLane<V>(fa.red, wa, fb.red, wb), mixLane<V>(fa.green, wa, fb.green, wb),
                     mixLane<V>(fa.blue, wa, fb.blue, wb)});
}

// (a * keep + colour * take) >> 8 per channel field.
template <class V, class F>
inline typename V::T mixTerm(typename V::T a, const VectorParams<V>& v) {
  const Fields<V> f = split<V, F>(a);
  return join<V, F>({V::template srli<8>(V::add(V::mullo(f.red, v.keep), v.termRed)),
                     V::template srli<8>(V::add(V::mullo(f.green, v.keep), v.termGreen)),
                     V::template srli<8>(V::add(V::mullo(f.blue, v.keep), v.termBlue))});
}

// The low 16 bits of v in every lane.
template <class V>
inline typename V::T lane(uint64_t v) {
  return V::set1(static_cast<int32_t>(v & 0xFFFF));
}

// The broadcasts kind K uses; the others stay zero.
template <class V, SpanKind K>
VectorParams<V> vectorParams(const ScalarParams& c) {
  VectorParams<V> v{};
  v.key = lane<V>(c.key);
  v.colour = lane<V>(c.colour);
  if constexpr (K == SPAN_BLEND_HALF || K == SPAN_TINT_HALF || K == SPAN_TINTED_HALF) v.halfMask = lane<V>(c.halfMask);
  if constexpr (K == SPAN_BLEND || K == SPAN_TINT || K == SPAN_TINTED) {
    v.keep = lane<V>(c.keep);
    v.take = lane<V>(c.take);
    v.termRed = lane<V>(c.colourTerm >> 32);
    v.termGreen = lane<V>(c.colourTerm >> 16);
    v.termBlue = lane<V>(c.colourTerm);
  }
  if constexpr (isAlpha(K)) {
    const int32_t clearMax = c.bias + kAlphaClearMax;
    const int32_t copyMin = c.bias + kAlphaCopyAbove + 1;
    v.bias = lane<V>(static_cast<uint32_t>(c.bias));
    v.clearMax = V::maskSet1(clearMax > 255 ? 255 : clearMax);
    v.copyMin = V::maskSet1(copyMin > 255 ? 255 : copyMin);
    v.copyMinValid = copyMin <= 255;
  }
  return v;
}

// One group of alpha pixels; false when the mask leaves them all untouched.
template <class V, class F, SpanKind K>
inline bool alphaChunk(const uint16_t* s, const uint16_t* d, const uint8_t* m, const VectorParams<V>& v,
                       typename V::T& out) {
  const typename V::M mv = V::loadMask(m);
  if (V::maskAllAtMost(mv, v.clearMax)) return false;
  const typename V::T value = K == SPAN_ALPHA ? V::load(s) : v.colour;
  if (v.copyMinValid && V::maskAllAtMost(v.copyMin, mv)) {
    out = value;
    return true;
  }
  const typename V::T dv = V::load(d);
  const typename V::T h = V::sub(V::widen(mv), v.bias);
  const typename V::T copy = V::cmpgt(h, V::set1(kAlphaCopyAbove));
  const typename V::T leave = V::orBits(V::cmpeq(dv, value), V::cmpgt(V::set1(kAlphaClearMax + 1), h));
  const typename V::T mixed = mixFields<V, F>(dv, value, V::sub(V::set1(kFullWeight), h), h);
  out = V::select(copy, value, V::select(leave, dv, mixed));
  return true;
}

// The new values of one group of counted pixels for the kinds without a mask.
template <class V, class F, SpanKind K>
inline typename V::T shapeResult(typename V::T sv, const uint16_t* d, const VectorParams<V>& v) {
  if constexpr (K == SPAN_SILHOUETTE) return v.colour;
  if constexpr (K == SPAN_BLEND) return mixFields<V, F>(sv, V::load(d), v.take, v.keep);
  if constexpr (K == SPAN_BLEND_HALF) return half<V>(sv, V::load(d), v.halfMask);
  if constexpr (K == SPAN_TINT) return mixTerm<V, F>(V::load(d), v);
  if constexpr (K == SPAN_TINT_HALF) return half<V>(V::load(d), v.colour, v.halfMask);
  if constexpr (K == SPAN_TINTED) return mixTerm<V, F>(sv, v);
  if constexpr (K == SPAN_TINTED_HALF) return half<V>(sv, v.colour, v.halfMask);
  return sv;
}

// One group of pixels of any kind; false when none of them changes.
template <class V, class F, SpanKind K, bool Keyed>
inline bool chunk(const uint16_t* s, const uint16_t* d, const uint8_t* m, const VectorParams<V>& v,
                  typename V::T& out) {
  if constexpr (isAlpha(K)) {
    return alphaChunk<V, F, K>(s, d, m, v, out);
  } else {
    const typename V::T sv = V::load(s);
    if constexpr (K == SPAN_COPY || K == SPAN_SILHOUETTE) {
      // Branch-free: a keyed copy or fill costs less than the mispredicted
      // tests at a sprite's ragged edges would.
      const typename V::T value = K == SPAN_COPY ? sv : v.colour;
      out = Keyed ? V::select(V::cmpeq(sv, v.key), V::load(d), value) : value;
      return true;
    }
    typename V::T leave = V::zero();
    if constexpr (Keyed) leave = V::cmpeq(sv, v.key);
    if constexpr (K == SPAN_BLEND || K == SPAN_BLEND_HALF) leave = V::orBits(leave, V::cmpeq(sv, V::load(d)));
    const uint32_t leaveBits = V::bits(leave);
    if (leaveBits == V::kAllBits) return false;
    out = shapeResult<V, F, K>(sv, d, v);
    if (leaveBits != 0) out = V::select(leave, V::load(d), out);
    return true;
  }
}

// Rows of at least one group: a group at a time, the last group computed
// first from the untouched row and stored last, so that an overlapping final
// group needs no scalar tail.
template <class V, class F, SpanKind K, bool Keyed>
inline void vectorRow(uint16_t* dst, const uint16_t* src, const uint8_t* mask, int32_t count,
                      const VectorParams<V>& v) {
  const int32_t last = count - V::kLanes;
  const auto maskAt = [mask](int32_t x) { return isAlpha(K) ? mask + x : nullptr; };
  const auto srcAt = [src](int32_t x) { return K == SPAN_ALPHA_COLOUR ? nullptr : src + x; };
  typename V::T tail = V::zero();
  const bool tailChanged = chunk<V, F, K, Keyed>(srcAt(last), dst + last, maskAt(last), v, tail);
  for (int32_t x = 0; x < last; x += V::kLanes) {
    typename V::T out;
    if (chunk<V, F, K, Keyed>(srcAt(x), dst + x, maskAt(x), v, out)) V::store(dst + x, out);
  }
  if (tailChanged) V::store(dst + last, tail);
}

// ---------------------------------------------------------------- kernels

// Steps through the rows; the mask pointer only moves for the alpha kinds.
template <class Row>
inline void eachRow(const SpanRows& r, Row row) {
  uint16_t* dst = r.dst;
  const uint16_t* src = r.src;
  const uint8_t* mask = r.mask;
  for (int32_t y = 0; y < r.height; ++y, dst += r.dstPitch) {
    row(dst, src, mask);
    if (src != nullptr) src += r.srcPitch;
    if (mask != nullptr) mask += r.srcPitch;
  }
}

template <class V, class F, SpanKind K, bool Keyed>
void span(const SpanRows& rows, const SpanParams& params) {
  const ScalarParams c = scalarParams<F, K>(params);
  const int32_t width = rows.width;
  if constexpr (V::kLanes > 0) {
    if (width < V::kLanes) {
      span<typename V::Narrow, F, K, Keyed>(rows, params);
      return;
    }
    const VectorParams<V> v = vectorParams<V, K>(c);
    eachRow(rows, [&](uint16_t* d, const uint16_t* s, const uint8_t* m) { vectorRow<V, F, K, Keyed>(d, s, m, width, v); });
    return;
  }
  eachRow(rows, [&](uint16_t* d, const uint16_t* s, const uint8_t* m) { scalarRow<F, K, Keyed>(d, s, m, width, c); });
}

template <class V, class F, SpanKind K, bool Keyed>
constexpr SpanFunction pick() {
  if constexpr (K == SPAN_COPY && !Keyed) return nullptr;
  else if constexpr (isAlpha(K)) return span<V, F, K, false>;
  else return span<V, F, K, Keyed>;
}

struct SpanTable {
  SpanFunction kinds[SPAN_KIND_COUNT];
};

template <class V, class F, bool Keyed, size_t... Kinds>
constexpr SpanTable makeTable(std::index_sequence<Kinds...>) {
  return {{pick<V, F, static_cast<SpanKind>(Kinds), Keyed>()...}};
}

template <class V, class F, bool Keyed>
constexpr SpanTable kSpans = makeTable<V, F, Keyed>(std::make_index_sequence<SPAN_KIND_COUNT>{});

// The kernel of one vector width (see spanFunction).
template <class V>
SpanFunction lookUpSpan(uint8_t formatId, SpanKind kind, bool keyed) {
  if (kind >= SPAN_KIND_COUNT) return nullptr;
  if (formatId == FORMAT_555) return (keyed ? kSpans<V, Family555, true> : kSpans<V, Family555, false>).kinds[kind];
  return (keyed ? kSpans<V, Family565, true> : kSpans<V, Family565, false>).kinds[kind];
}

}  // namespace
}  // namespace tarsel
