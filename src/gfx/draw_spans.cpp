// The drawing kernels for every x86-64 machine (SSE2, eight pixels a step)
// or, without SSE2, scalar only; on machines with AVX2 the sixteen-pixel
// build of draw_spans_avx2.cpp is used instead.
#include "gfx/draw_spans.h"

#include "gfx/draw_spans_kernels.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------- module state

// Whether the AVX2 kernels may be used (tests switch them off to run the
// baseline build on machines that have AVX2).
struct SpanState {
  bool wideAllowed = true;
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

}  // namespace

// ---------------------------------------------------------------- operations

SpanFunction spanFunction(uint8_t formatId, SpanKind kind, bool keyed) {
  if (useAvx2()) {
    const SpanFunction wide = avx2SpanFunction(formatId, kind, keyed);
    if (wide != nullptr) return wide;
  }
  return lookUpSpan<BaseVector>(formatId, kind, keyed);
}

void allowWideKernels(bool allowed) { spanState.wideAllowed = allowed; }

}  // namespace tarsel
