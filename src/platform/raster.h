// The rasterizer's span routines: what the device resolves its states into, and the tables of
// routines (one table per instruction set; the device picks one at start-up).
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::raster {

enum class Sampler { None, Point, PointKey, Linear, LinearKey };
enum class Shade { White, Const, Gouraud };
enum class Blend { Opaque, Add, Alpha, Generic };

struct DrawCtx {
  const uint32_t* tex = nullptr;   // the texels as stored
  const uint32_t* ktex = nullptr;  // the same with the key as alpha (Surface::KeyTexels)
  int tw = 1, th = 1;
  bool pot = true;
  uint32_t umask = 0, vmask = 0;
  int tshift = 0;
  // Constant colour and alpha, 0..255.
  uint32_t cr = 255, cg = 255, cb = 255, ca = 255;
  int srcBlend = 2, destBlend = 1;  // ONE, ZERO
};

struct SpanState {
  uint32_t* dst = nullptr;
  int n = 0;
  // Texel coordinates in 16.16 fixed point. Power-of-two textures wrap through 32-bit overflow
  // (the period divides 2^32); others keep 64 bits and wrap per sample.
  int64_t u = 0, v = 0, du = 0, dv = 0;
  // Colour and alpha, 0..255 in 8.16 fixed point.
  int32_t r = 0, g = 0, b = 0, a = 0, dr = 0, dg = 0, db = 0, da = 0;
  // Further rows of an upright rectangle (power-of-two textures only): each starts one pitch
  // down at the same u, with v from the 2^-32-texel row plane vRow + row * vRowStep.
  int rows = 1, pitch = 0;
  uint64_t vRow = 0, vRowStep = 0;
};

using SpanFn = void (*)(const DrawCtx&, SpanState&);

constexpr int kSpanCount = 5 * 2 * 3 * 2 * 4;
constexpr int SpanIndex(Sampler s, bool pot, Shade h, bool alphaInterp, Blend b) {
  return static_cast<int>(b) + 4 * (alphaInterp ? 1 : 0) + 8 * static_cast<int>(h) + 24 * (pot ? 1 : 0) +
         48 * static_cast<int>(s);
}

// Every combination, one pixel at a time (also the reference the vector routines are held to).
const SpanFn* ScalarSpans();
// Four pixels at a time in 128-bit vectors; null entries (textures of other sizes, the generic
// blend) take the scalar routine.
const SpanFn* Sse2Spans();
// The same with 256-bit shading and blending and gathered texels; null when the build has none.
const SpanFn* Avx2Spans();

}  // namespace plat::raster
