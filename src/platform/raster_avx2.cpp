// The span routines with 256-bit shading and blending, built for processors with AVX2 (the
// build file compiles this file alone with -mavx2; the device only calls it where the processor
// says it has AVX2).
#if defined(__AVX2__)
#define DM_SIMD_NS avx2
#include "platform/raster_simd.h"

namespace plat::raster {
const SpanFn* Avx2Spans() { return avx2::kSpans.data(); }
}  // namespace plat::raster
#else
#include "platform/raster.h"
namespace plat::raster {
const SpanFn* Avx2Spans() { return nullptr; }
}  // namespace plat::raster
#endif
