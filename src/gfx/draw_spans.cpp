// The drawing kernels for every x86-64 machine (SSE2, eight pixels a step)
// or, without SSE2, scalar only; on machines with AVX2 the sixteen-pixel
// build of draw_spans_avx2.cpp is used instead, and on machines with AVX-512
// the masked-store keyed copies and fills of draw_spans_avx512.cpp.
#include "gfx/draw_spans.h"

#include "gfx/draw_spans_kernels.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- module state

// Whether the AVX2 and AVX-512 kernels may be used (tests switch them off to
// run the baseline build on machines that have them).
struct SpanState {
  bool wideAllowed = true;
  bool maskedAllowed = true;
};

SpanState spanState;

// ---------------------------------------------------------------- internal helpers

bool useAvx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported && spanState.wideAllowed;
#else
  return false;
#endif
}

bool useAvx512() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  static const bool supported = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return supported && spanState.wideAllowed && spanState.maskedAllowed;
#else
  return false;
#endif
}

}  // namespace

// ---------------------------------------------------------------- operations

SpanFunction spanFunction(uint8_t formatId, SpanKind kind, bool keyed) {
  if (useAvx512()) {
    const SpanFunction masked = avx512SpanFunction(formatId, kind, keyed);
    if (masked != nullptr) return masked;
  }
  if (useAvx2()) {
    const SpanFunction wide = avx2SpanFunction(formatId, kind, keyed);
    if (wide != nullptr) return wide;
  }
  return lookUpSpan<BaseVector>(formatId, kind, keyed);
}

void allowWideKernels(bool allowed) { spanState.wideAllowed = allowed; }

void allowMaskedKernels(bool allowed) { spanState.maskedAllowed = allowed; }

}  // namespace tarsel
