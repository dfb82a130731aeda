// The four-pixel span routines in 128-bit vectors: the baseline of every x86-64 processor.
#if defined(__SSE2__) && !defined(__AVX2__)
#define DM_SIMD_NS sse2
#include "platform/raster_simd.h"

namespace plat::raster {
const SpanFn* Sse2Spans() { return sse2::kSpans.data(); }
}  // namespace plat::raster
#else
#include "platform/raster.h"
namespace plat::raster {
const SpanFn* Sse2Spans() { return nullptr; }
}  // namespace plat::raster
#endif
