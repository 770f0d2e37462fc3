// Row kernels of the drawing module: one set per pixel family, each with an
// eight-pixel SSE2 loop and a scalar loop for short rows (and for builds
// without SSE2).
#include "gfx/draw_spans.h"

#include <array>
#include <utility>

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

template <class F>
ScalarParams scalarParams(const SpanParams& p) {
  return {p.key, p.colour, p.halfMask, p.keep, p.take, p.bias, spread<F>(p.colour) * p.take};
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
    dst[x] = pixelResult<F, K>(src[x], dst[x], isAlpha(K) ? mask[x] : 0, c);
  }
}

#if defined(__SSE2__)
// ---------------------------------------------------------------- SSE2 helpers

constexpr int32_t kLanes = 8;
constexpr int kAllLanes = 0xFFFF;  // movemask of eight 16-bit lanes all set
constexpr int kLowHalf = 0xFF;     // movemask of the low eight bytes

struct VectorParams {
  __m128i key, colour, halfMask, keep, take;
  __m128i termRed, termGreen, termBlue;  // colour fields times take
  __m128i bias, clearMax, copyMin;       // alpha: h = m - bias; masks <= clearMax clear, >= copyMin copy
  bool copyMinValid;                     // false when no mask value reaches copyMin
};

struct Fields {
  __m128i red, green, blue;
};

inline __m128i load8(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store8(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i select(__m128i useA, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(useA, a), _mm_andnot_si128(useA, b));
}
inline __m128i half(__m128i a, __m128i b, __m128i halfMask) {
  return _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(a, 1), halfMask), _mm_and_si128(_mm_srli_epi16(b, 1), halfMask));
}

template <class F>
inline Fields split(__m128i p) {
  const __m128i five = _mm_set1_epi16(kFiveBits);
  return {_mm_and_si128(_mm_srli_epi16(p, F::kRedShift), five),
          _mm_and_si128(_mm_srli_epi16(p, kGreenShift), _mm_set1_epi16(F::kGreenMask)), _mm_and_si128(p, five)};
}

template <class F>
inline __m128i join(const Fields& f) {
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(f.red, F::kRedShift), _mm_slli_epi16(f.green, kGreenShift)),
                      f.blue);
}

inline __m128i mixLane(__m128i a, __m128i wa, __m128i b, __m128i wb) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), 8);
}

template <class F>
inline __m128i mixFields(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  const Fields fa = split<F>(a);
  const Fields fb = split<F>(b);
  return join<F>({mixLane(fa.red, wa, fb.red, wb), mixLane(fa.green, wa, fb.green, wb), mixLane(fa.blue, wa, fb.blue, wb)});
}

template <class F>
inline __m128i mixTerm(__m128i a, const VectorParams& v) {
  const Fields f = split<F>(a);
  return join<F>({_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f.red, v.keep), v.termRed), 8),
                  _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f.green, v.keep), v.termGreen), 8),
                  _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f.blue, v.keep), v.termBlue), 8)});
}

// True when every one of the eight mask bytes is <= limit (saturating difference 0).
inline bool allAtMost(__m128i m8, __m128i limit) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(m8, limit), _mm_setzero_si128())) & kLowHalf) == kLowHalf;
}

template <class F>
VectorParams vectorParams(const ScalarParams& c) {
  const auto lane = [](uint64_t v) { return _mm_set1_epi16(static_cast<int16_t>(v & 0xFFFF)); };
  const int32_t clearMax = c.bias + kAlphaClearMax;
  const int32_t copyMin = c.bias + kAlphaCopyAbove + 1;
  return {lane(c.key), lane(c.colour), lane(c.halfMask), lane(c.keep), lane(c.take),
          lane(c.colourTerm >> 32), lane(c.colourTerm >> 16), lane(c.colourTerm),
          lane(static_cast<uint32_t>(c.bias)), _mm_set1_epi8(static_cast<char>(clearMax > 255 ? 255 : clearMax)),
          _mm_set1_epi8(static_cast<char>(copyMin > 255 ? 255 : copyMin)), copyMin <= 255};
}

// Eight alpha pixels; false when the mask leaves them all untouched.
template <class F, SpanKind K>
inline bool alphaChunk(const uint16_t* s, const uint16_t* d, const uint8_t* m, const VectorParams& v, __m128i& out) {
  const __m128i m8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
  if (allAtMost(m8, v.clearMax)) return false;
  const __m128i value = K == SPAN_ALPHA ? load8(s) : v.colour;
  if (v.copyMinValid && allAtMost(v.copyMin, m8)) {
    out = value;
    return true;
  }
  const __m128i dv = load8(d);
  const __m128i h = _mm_sub_epi16(_mm_unpacklo_epi8(m8, _mm_setzero_si128()), v.bias);
  const __m128i copy = _mm_cmpgt_epi16(h, _mm_set1_epi16(kAlphaCopyAbove));
  const __m128i leave = _mm_or_si128(_mm_cmpeq_epi16(dv, value), _mm_cmpgt_epi16(_mm_set1_epi16(kAlphaClearMax + 1), h));
  const __m128i mixed = mixFields<F>(dv, value, _mm_sub_epi16(_mm_set1_epi16(kFullWeight), h), h);
  out = select(copy, value, select(leave, dv, mixed));
  return true;
}

// The new values of eight counted pixels for the kinds without a mask.
template <class F, SpanKind K>
inline __m128i shapeResult(__m128i sv, const uint16_t* d, const VectorParams& v) {
  if constexpr (K == SPAN_COPY) return sv;
  if constexpr (K == SPAN_SILHOUETTE) return v.colour;
  if constexpr (K == SPAN_BLEND) return mixFields<F>(sv, load8(d), v.take, v.keep);
  if constexpr (K == SPAN_BLEND_HALF) return half(sv, load8(d), v.halfMask);
  if constexpr (K == SPAN_TINT) return mixTerm<F>(load8(d), v);
  if constexpr (K == SPAN_TINT_HALF) return half(load8(d), v.colour, v.halfMask);
  if constexpr (K == SPAN_TINTED) return mixTerm<F>(sv, v);
  if constexpr (K == SPAN_TINTED_HALF) return half(sv, v.colour, v.halfMask);
  return sv;
}

// Eight pixels of any kind; false when none of them changes.
template <class F, SpanKind K, bool Keyed>
inline bool chunk(const uint16_t* s, const uint16_t* d, const uint8_t* m, const VectorParams& v, __m128i& out) {
  if constexpr (isAlpha(K)) {
    return alphaChunk<F, K>(s, d, m, v, out);
  } else {
    const __m128i sv = load8(s);
    __m128i leave = _mm_setzero_si128();
    if constexpr (Keyed) leave = _mm_cmpeq_epi16(sv, v.key);
    if constexpr (K == SPAN_BLEND || K == SPAN_BLEND_HALF) leave = _mm_or_si128(leave, _mm_cmpeq_epi16(sv, load8(d)));
    const int leaveBits = _mm_movemask_epi8(leave);
    if (leaveBits == kAllLanes) return false;
    out = shapeResult<F, K>(sv, d, v);
    if (leaveBits != 0) out = select(leave, load8(d), out);
    return true;
  }
}

// Rows of eight or more pixels: eight at a time, the last eight computed
// first from the untouched row and stored last, so that an overlapping final
// group needs no scalar tail.
template <class F, SpanKind K, bool Keyed>
inline void vectorRow(uint16_t* dst, const uint16_t* src, const uint8_t* mask, int32_t count, const VectorParams& v) {
  const int32_t last = count - kLanes;
  const auto maskAt = [mask](int32_t x) { return isAlpha(K) ? mask + x : nullptr; };
  __m128i tail;
  const bool tailChanged = chunk<F, K, Keyed>(src + last, dst + last, maskAt(last), v, tail);
  for (int32_t x = 0; x < last; x += kLanes) {
    __m128i out;
    if (chunk<F, K, Keyed>(src + x, dst + x, maskAt(x), v, out)) store8(dst + x, out);
  }
  if (tailChanged) store8(dst + last, tail);
}
#endif

// ---------------------------------------------------------------- kernels

// Steps through the rows; the mask pointer only moves for the alpha kinds.
template <class Row>
inline void eachRow(const SpanRows& r, Row row) {
  uint16_t* dst = r.dst;
  const uint16_t* src = r.src;
  const uint8_t* mask = r.mask;
  for (int32_t y = 0; y < r.height; ++y, dst += r.dstPitch, src += r.srcPitch) {
    row(dst, src, mask);
    if (mask != nullptr) mask += r.srcPitch;
  }
}

template <class F, SpanKind K, bool Keyed>
void span(const SpanRows& rows, const SpanParams& params) {
  const ScalarParams c = scalarParams<F>(params);
  const int32_t width = rows.width;
#if defined(__SSE2__)
  if (width >= kLanes) {
    const VectorParams v = vectorParams<F>(c);
    eachRow(rows, [&](uint16_t* d, const uint16_t* s, const uint8_t* m) { vectorRow<F, K, Keyed>(d, s, m, width, v); });
    return;
  }
#endif
  eachRow(rows, [&](uint16_t* d, const uint16_t* s, const uint8_t* m) { scalarRow<F, K, Keyed>(d, s, m, width, c); });
}

template <class F, SpanKind K, bool Keyed>
constexpr SpanFunction pick() {
  if constexpr (K == SPAN_COPY && !Keyed) return nullptr;
  else if constexpr (isAlpha(K)) return span<F, K, false>;
  else return span<F, K, Keyed>;
}

using SpanTable = std::array<SpanFunction, SPAN_KIND_COUNT>;

template <class F, bool Keyed, size_t... Kinds>
constexpr SpanTable makeTable(std::index_sequence<Kinds...>) {
  return {{pick<F, static_cast<SpanKind>(Kinds), Keyed>()...}};
}

template <class F, bool Keyed>
constexpr SpanTable kSpans = makeTable<F, Keyed>(std::make_index_sequence<SPAN_KIND_COUNT>{});

}  // namespace

// ---------------------------------------------------------------- operations

SpanFunction spanFunction(uint8_t formatId, SpanKind kind, bool keyed) {
  if (kind >= SPAN_KIND_COUNT) return nullptr;
  if (formatId == FORMAT_555) return keyed ? kSpans<Family555, true>[kind] : kSpans<Family555, false>[kind];
  return keyed ? kSpans<Family565, true>[kind] : kSpans<Family565, false>[kind];
}

}  // namespace tarsel
