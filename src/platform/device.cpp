// The scanline rasterizer behind Device.
//
// Conventions (those of the device the game was written for):
// - Pixel centres lie on integer coordinates; a pixel is covered when its centre is inside the
//   triangle, or on a left or top edge (the top-left rule), so two triangles sharing an edge
//   never both draw a pixel and a quad from (0, 0) to (w, h) covers exactly w x h pixels.
// - Texel centres lie at (i + 0.5) / size. Point sampling takes the texel under the sample; a
//   sample exactly on a texel border goes to the texel on the side the quad runs towards, so a
//   1:1 quad reproduces its texels exactly also when it is mirrored. Linear sampling weighs the
//   four nearest texel centres.
// - Addressing wraps. Colours are texel x interpolated diffuse, clamped to 0..255.
//
// Every draw resolves the device state into one span routine (a template instance chosen from a
// table), so the per-pixel loops carry no state tests beyond what the routine needs.
#include "platform/device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// Texture-stage operation values.
constexpr uint32_t kTopDisable = 1, kTopSelectArg1 = 2, kTopSelectArg2 = 3, kTopModulate = 4;
// The cull mode reads back as "none": both windings draw.
constexpr uint32_t kCullNone = 1;
constexpr int kRsCullMode = 22;
constexpr uint32_t kAddressWrap = 1;

// ---- Span routines ------------------------------------------------------------------------

enum class Sampler { None, Point, PointKey, Linear, LinearKey };
enum class Shade { White, Const, Gouraud };
enum class Blend { Opaque, Add, Alpha, Generic };

struct DrawCtx {
  const uint32_t* tex = nullptr;
  int tw = 1, th = 1;
  bool pot = true;
  uint32_t umask = 0, vmask = 0;
  int tshift = 0;
  // Constant colour and alpha, 0..255.
  uint32_t cr = 255, cg = 255, cb = 255, ca = 255;
  int srcBlend = BLEND_ONE, destBlend = BLEND_ZERO;
};

struct SpanState {
  uint32_t* dst;
  int n;
  // Texel coordinates in 16.16 fixed point. Power-of-two textures wrap through 32-bit overflow
  // (the period divides 2^32); others keep 64 bits and wrap per sample.
  int64_t u, v, du, dv;
  // Colour and alpha, 0..255 in 8.16 fixed point.
  int32_t r, g, b, a, dr, dg, db, da;
  // Further rows of an upright rectangle (power-of-two textures only): each starts one pitch
  // down at the same u, its v one rowDv further.
  int rows = 1, pitch = 0;
  uint32_t rowDv = 0;
};

#define DM_INLINE inline __attribute__((always_inline))

// The black key: RGB565 value 0, that is r < 8, g < 4 and b < 8.
DM_INLINE bool Keyed(uint32_t c) { return (c & 0xF8FCF8u) == 0; }

DM_INLINE uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t nf = 256 - f;
  const uint32_t rb = (((a & 0xFF00FFu) * nf + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t g = (((a & 0x00FF00u) * nf + (b & 0x00FF00u) * f) >> 8) & 0x00FF00u;
  return rb | g;
}

// Bilinear with keyed texels taking no part: the remaining weights are renormalised; false when
// all four are keyed (or carry no weight).
DM_INLINE bool KeyedBilinear(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, uint32_t fx, uint32_t fy,
                          uint32_t* out) {
  const bool k00 = Keyed(c00), k01 = Keyed(c01), k10 = Keyed(c10), k11 = Keyed(c11);
  if (!(k00 | k01 | k10 | k11)) {
    *out = Lerp(Lerp(c00, c01, fx), Lerp(c10, c11, fx), fy);
    return true;
  }
  uint32_t w00 = k00 ? 0 : (256 - fx) * (256 - fy), w01 = k01 ? 0 : fx * (256 - fy);
  uint32_t w10 = k10 ? 0 : (256 - fx) * fy, w11 = k11 ? 0 : fx * fy;
  const uint32_t ws = w00 + w01 + w10 + w11;
  if (ws == 0) return false;
  // The weights sum to at most 65536, so a channel's sum stays below 2^24: 32-bit division does.
  uint32_t res = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = ((c00 >> shift) & 255) * w00 + ((c01 >> shift) & 255) * w01 + ((c10 >> shift) & 255) * w10 +
                       ((c11 >> shift) & 255) * w11;
    res |= ((s + ws / 2) / ws) << shift;
  }
  *out = res;
  return true;
}

DM_INLINE int64_t WrapIndex(int64_t i, int size) {
  int64_t m = i % size;
  return m < 0 ? m + size : m;
}

template <Sampler S, bool Pot>
DM_INLINE bool Fetch(const DrawCtx& c, const SpanState& s, uint32_t* out) {
  if constexpr (S == Sampler::None) {
    *out = 0xFFFFFFu;
    return true;
  } else if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
    uint32_t t;
    if constexpr (Pot) {
      const uint32_t x = (static_cast<uint32_t>(s.u) >> 16) & c.umask;
      const uint32_t y = (static_cast<uint32_t>(s.v) >> 16) & c.vmask;
      t = c.tex[(y << c.tshift) | x];
    } else {
      t = c.tex[WrapIndex(s.v >> 16, c.th) * c.tw + WrapIndex(s.u >> 16, c.tw)];
    }
    if constexpr (S == Sampler::PointKey)
      if (Keyed(t)) return false;
    *out = t;
    return true;
  } else {
    uint32_t c00, c01, c10, c11, fx, fy;
    if constexpr (Pot) {
      const uint32_t u = static_cast<uint32_t>(s.u), v = static_cast<uint32_t>(s.v);
      const uint32_t x0 = (u >> 16) & c.umask, x1 = (x0 + 1) & c.umask;
      const uint32_t y0 = (v >> 16) & c.vmask, y1 = (y0 + 1) & c.vmask;
      fx = (u >> 8) & 255;
      fy = (v >> 8) & 255;
      const uint32_t* r0 = c.tex + (y0 << c.tshift);
      const uint32_t* r1 = c.tex + (y1 << c.tshift);
      c00 = r0[x0];
      c01 = r0[x1];
      c10 = r1[x0];
      c11 = r1[x1];
    } else {
      const int64_t x0 = WrapIndex(s.u >> 16, c.tw), x1 = (x0 + 1) % c.tw;
      const int64_t y0 = WrapIndex(s.v >> 16, c.th), y1 = (y0 + 1) % c.th;
      fx = static_cast<uint32_t>((s.u >> 8) & 255);
      fy = static_cast<uint32_t>((s.v >> 8) & 255);
      c00 = c.tex[y0 * c.tw + x0];
      c01 = c.tex[y0 * c.tw + x1];
      c10 = c.tex[y1 * c.tw + x0];
      c11 = c.tex[y1 * c.tw + x1];
    }
    if constexpr (S == Sampler::LinearKey) {
      return KeyedBilinear(c00, c01, c10, c11, fx, fy, out);
    } else {
      *out = Lerp(Lerp(c00, c01, fx), Lerp(c10, c11, fx), fy);
      return true;
    }
  }
}

// a * b / 255, rounded, for bytes.
DM_INLINE uint32_t Mul255(uint32_t a, uint32_t b) {
  const uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

DM_INLINE uint32_t Modulate(uint32_t t, uint32_t r, uint32_t g, uint32_t b) {
  return (Mul255((t >> 16) & 255, r) << 16) | (Mul255((t >> 8) & 255, g) << 8) | Mul255(t & 255, b);
}

DM_INLINE uint32_t AddSat(uint32_t d, uint32_t s) {
  uint32_t r = ((d >> 16) & 255) + ((s >> 16) & 255);
  uint32_t g = ((d >> 8) & 255) + ((s >> 8) & 255);
  uint32_t b = (d & 255) + (s & 255);
  r = r > 255 ? 255 : r;
  g = g > 255 ? 255 : g;
  b = b > 255 ? 255 : b;
  return (r << 16) | (g << 8) | b;
}

// s * a + d * (1 - a), rounded, two channels at a time.
DM_INLINE uint32_t Mix(uint32_t d, uint32_t s, uint32_t a) {
  const uint32_t na = 255 - a;
  uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t g = ((s >> 8) & 255) * a + ((d >> 8) & 255) * na + 128;
  g = ((g + (g >> 8)) >> 8) & 255;
  return rb | (g << 8);
}

// Blend factor 0..255 for one channel (the target has no alpha: it counts as 1).
DM_INLINE uint32_t Factor(int f, uint32_t sc, uint32_t dc, uint32_t a) {
  switch (f) {
    case BLEND_ZERO: return 0;
    case BLEND_ONE: return 255;
    case 3: return sc;         // source colour
    case 4: return 255 - sc;   // inverse source colour
    case BLEND_SRCALPHA: return a;
    case BLEND_INVSRCALPHA: return 255 - a;
    case 7: return 255;        // target alpha
    case 8: return 0;          // inverse target alpha
    case 9: return dc;         // target colour
    case 10: return 255 - dc;  // inverse target colour
    case 11: return 0;         // saturated source alpha: min(a, 1 - target alpha)
    default: return 255;
  }
}

DM_INLINE uint32_t GenericBlend(const DrawCtx& c, uint32_t d, uint32_t s, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    const uint32_t v = Mul255(sc, Factor(c.srcBlend, sc, dc, a)) + Mul255(dc, Factor(c.destBlend, sc, dc, a));
    out |= (v > 255 ? 255 : v) << shift;
  }
  return out;
}

template <Sampler S, bool Pot, Shade H, bool AlphaInterp, Blend B>
void SpanRoutine(const DrawCtx& ctx, SpanState& s) {
  const DrawCtx c = ctx;
  uint32_t* dst = s.dst;
  for (int i = 0; i < s.n; ++i) {
    uint32_t t;
    if (Fetch<S, Pot>(c, s, &t)) {
      if constexpr (H == Shade::Const) {
        t = Modulate(t, c.cr, c.cg, c.cb);
      } else if constexpr (H == Shade::Gouraud) {
        t = Modulate(t, static_cast<uint32_t>(s.r) >> 16, static_cast<uint32_t>(s.g) >> 16,
                     static_cast<uint32_t>(s.b) >> 16);
      }
      const uint32_t a = AlphaInterp ? static_cast<uint32_t>(s.a) >> 16 : c.ca;
      if constexpr (B == Blend::Opaque) {
        dst[i] = t;
      } else if constexpr (B == Blend::Add) {
        dst[i] = AddSat(dst[i], t);
      } else if constexpr (B == Blend::Alpha) {
        dst[i] = Mix(dst[i], t, a);
      } else {
        dst[i] = GenericBlend(c, dst[i], t, a);
      }
    }
    if constexpr (S != Sampler::None) {
      s.u += s.du;
      s.v += s.dv;
    }
    if constexpr (H == Shade::Gouraud) {
      s.r += s.dr;
      s.g += s.dg;
      s.b += s.db;
    }
    if constexpr (AlphaInterp) s.a += s.da;
  }
}

#if defined(__SSE2__)
// The same pipeline with one pixel's four channels in 16-bit lanes (blue, green, red, alpha).

// Bilinear weight pairs: lanes 0-3 carry 256 - f, lanes 4-7 carry f.
struct WeightTable {
  alignas(16) uint16_t w[256][8];
  WeightTable() {
    for (int f = 0; f < 256; ++f)
      for (int i = 0; i < 8; ++i) w[f][i] = static_cast<uint16_t>(i < 4 ? 256 - f : f);
  }
};
const WeightTable kWeights;

DM_INLINE __m128i Unpack(uint32_t c) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128()); }
DM_INLINE uint32_t Pack(__m128i v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
// (p + (p >> 8)) >> 8 per 16-bit lane: for every p below 2^16 that is (p * 257) >> 16.
DM_INLINE __m128i Div255(__m128i p) { return _mm_mulhi_epu16(p, _mm_set1_epi16(257)); }
// x * y / 255 rounded, per 16-bit lane, for lanes 0..255.
DM_INLINE __m128i Mul255x(__m128i x, __m128i y) {
  return Div255(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128)));
}

// Bilinear of two texel pairs (c00 c01 in the low and high half of top, c10 c11 of bottom).
DM_INLINE __m128i Bilinear16(__m128i top8, __m128i bottom8, uint32_t fx, uint32_t fy) {
  const __m128i z = _mm_setzero_si128();
  const __m128i wx = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[fx]));
  const __m128i wy = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[fy]));
  const __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(top8, z), wx);
  const __m128i b = _mm_mullo_epi16(_mm_unpacklo_epi8(bottom8, z), wx);
  // [t0 + t1, b0 + b1] / 256
  __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
  h = _mm_mullo_epi16(h, wy);
  h = _mm_add_epi16(h, _mm_unpackhi_epi64(h, h));
  return _mm_srli_epi16(h, 8);
}

// The rows a sample reads: fixed for a whole row when v does not change along it.
struct RowTexels {
  const uint32_t* r0;
  const uint32_t* r1;
  uint32_t fy;
};
DM_INLINE RowTexels RowsAt(const DrawCtx& c, uint32_t v) {
  const uint32_t y0 = (v >> 16) & c.vmask, y1 = (y0 + 1) & c.vmask;
  return {c.tex + (y0 << c.tshift), c.tex + (y1 << c.tshift), (v >> 8) & 255};
}

template <Sampler S>
DM_INLINE bool Fetch16(const DrawCtx& c, uint32_t u, const RowTexels& rows, __m128i* out) {
  if constexpr (S == Sampler::None) {
    *out = _mm_set1_epi16(255);
    return true;
  } else if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
    const uint32_t t = rows.r0[(u >> 16) & c.umask];
    if constexpr (S == Sampler::PointKey)
      if ((t & 0xF8FCF8u) == 0) return false;
    *out = Unpack(t);
    return true;
  } else {
    const uint32_t x0 = (u >> 16) & c.umask, fx = (u >> 8) & 255;
    const uint32_t* r0 = rows.r0;
    const uint32_t* r1 = rows.r1;
    __m128i top, bottom;
    if (x0 != c.umask) {
      top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + x0));
      bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + x0));
    } else {
      top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r0[x0])), _mm_cvtsi32_si128(static_cast<int>(r0[0])));
      bottom = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r1[x0])), _mm_cvtsi32_si128(static_cast<int>(r1[0])));
    }
    if constexpr (S == Sampler::LinearKey) {
      // One bit per keyed texel of c00, c01, c10, c11.
      const __m128i all = _mm_unpacklo_epi64(top, bottom);
      const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(all, _mm_set1_epi32(0xF8FCF8)), _mm_setzero_si128());
      const int mask = _mm_movemask_ps(_mm_castsi128_ps(keyed));
      if (mask) {
        if (mask == 15) return false;
        alignas(16) uint32_t t4[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t4), all);
        uint32_t t;
        if (!KeyedBilinear(t4[0], t4[1], t4[2], t4[3], fx, rows.fy, &t)) return false;
        *out = Unpack(t);
        return true;
      }
    }
    *out = Bilinear16(top, bottom, fx, rows.fy);
    return true;
  }
}

// Two linear samples of one texel row side by side (lanes 0-3 the first, 4-7 the second), the
// same sums as two Bilinear16 calls with the vertical step shared. A pair with a keyed texel
// goes sample by sample.
template <Sampler S>
DM_INLINE __m128i LinearPair(const DrawCtx& c, uint32_t u, uint32_t du, const RowTexels& rows, __m128i wyTop,
                             __m128i wyBottom, bool* keepA, bool* keepB) {
  const uint32_t uB = u + du;
  const uint32_t xA = (u >> 16) & c.umask, xB = (uB >> 16) & c.umask;
  auto texels = [&](const uint32_t* r, uint32_t x) {
    if (x != c.umask) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + x));
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r[x])), _mm_cvtsi32_si128(static_cast<int>(r[0])));
  };
  const __m128i topA = texels(rows.r0, xA), bottomA = texels(rows.r1, xA);
  const __m128i topB = texels(rows.r0, xB), bottomB = texels(rows.r1, xB);
  if constexpr (S == Sampler::LinearKey) {
    const __m128i key = _mm_set1_epi32(0xF8FCF8), z = _mm_setzero_si128();
    const __m128i kA = _mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(topA, bottomA), key), z);
    const __m128i kB = _mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(topB, bottomB), key), z);
    const int mA = _mm_movemask_ps(_mm_castsi128_ps(kA)), mB = _mm_movemask_ps(_mm_castsi128_ps(kB));
    if (mA | mB) {
      if ((mA & mB) == 15) {  // both wholly keyed: nothing to draw
        *keepA = *keepB = false;
        return _mm_setzero_si128();
      }
      __m128i ta = _mm_setzero_si128(), tb = _mm_setzero_si128();
      *keepA = Fetch16<S>(c, u, rows, &ta);
      *keepB = Fetch16<S>(c, uB, rows, &tb);
      return _mm_unpacklo_epi64(ta, tb);
    }
  }
  const __m128i z = _mm_setzero_si128();
  const __m128i wxA = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[(u >> 8) & 255]));
  const __m128i wxB = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[(uB >> 8) & 255]));
  const __m128i tA = _mm_mullo_epi16(_mm_unpacklo_epi8(topA, z), wxA);
  const __m128i tB = _mm_mullo_epi16(_mm_unpacklo_epi8(topB, z), wxB);
  const __m128i bA = _mm_mullo_epi16(_mm_unpacklo_epi8(bottomA, z), wxA);
  const __m128i bB = _mm_mullo_epi16(_mm_unpacklo_epi8(bottomB, z), wxB);
  const __m128i top = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(tA, tB), _mm_unpackhi_epi64(tA, tB)), 8);
  const __m128i bottom = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(bA, bB), _mm_unpackhi_epi64(bA, bB)), 8);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wyTop), _mm_mullo_epi16(bottom, wyBottom)), 8);
}

template <Sampler S, Shade H, bool AlphaInterp, Blend B, bool ConstV>
DM_INLINE void SimdRow(const DrawCtx& c, const SpanState& s, uint32_t* dst, uint32_t u, uint32_t v) {
  const uint32_t du = static_cast<uint32_t>(s.du), dv = static_cast<uint32_t>(s.dv);
  __m128i acc = _mm_set_epi32(s.a, s.r, s.g, s.b);
  const __m128i step = _mm_set_epi32(AlphaInterp ? s.da : 0, s.dr, s.dg, s.db);
  const __m128i constColour = _mm_set_epi16(0, 0, 0, 0, 255, static_cast<short>(c.cr), static_cast<short>(c.cg),
                                            static_cast<short>(c.cb));
  const __m128i constAlpha = _mm_set1_epi16(static_cast<short>(c.ca));
  const __m128i k255 = _mm_set1_epi16(255);
  RowTexels rows{};
  if constexpr (S != Sampler::None && ConstV) rows = RowsAt(c, v);
  const int n = s.n;
  int i = 0;
  // Two pixels at a time: the shading and blending of both share the vector lanes.
  const __m128i constColour2 = _mm_unpacklo_epi64(constColour, constColour);
  const __m128i constAlpha2 = constAlpha;
  const __m128i noAlpha = _mm_set1_epi32(0x00FFFFFF);
  if constexpr ((S == Sampler::Point || S == Sampler::PointKey) && ConstV) {
    // Point samples along one texel row: four pixels at a time, keyed ones written back as
    // they were. A 1:1 run that does not wrap reads its texels in one load.
    const bool straight = du == 0x10000u && ((u >> 16) & c.umask) + static_cast<uint32_t>(n) - 1 <= c.umask;
    const uint32_t* run = rows.r0 + ((u >> 16) & c.umask);
    const __m128i z = _mm_setzero_si128();
    for (; i + 3 < n; i += 4) {
      __m128i tex;
      if (straight) {
        tex = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i));
        u += 4 * du;
      } else {
        const uint32_t t0 = rows.r0[(u >> 16) & c.umask];
        u += du;
        const uint32_t t1 = rows.r0[(u >> 16) & c.umask];
        u += du;
        const uint32_t t2 = rows.r0[(u >> 16) & c.umask];
        u += du;
        const uint32_t t3 = rows.r0[(u >> 16) & c.umask];
        u += du;
        tex = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
      }
      __m128i colourLo = constColour2, colourHi = constColour2;
      if constexpr (H == Shade::Gouraud || AlphaInterp) {
        const __m128i c0 = _mm_srli_epi32(acc, 16);
        acc = _mm_add_epi32(acc, step);
        const __m128i c1 = _mm_srli_epi32(acc, 16);
        acc = _mm_add_epi32(acc, step);
        const __m128i c2 = _mm_srli_epi32(acc, 16);
        acc = _mm_add_epi32(acc, step);
        const __m128i c3 = _mm_srli_epi32(acc, 16);
        acc = _mm_add_epi32(acc, step);
        colourLo = _mm_packs_epi32(c0, c1);
        colourHi = _mm_packs_epi32(c2, c3);
      }
      __m128i keyed = z;
      if constexpr (S == Sampler::PointKey) {
        keyed = _mm_cmpeq_epi32(_mm_and_si128(tex, _mm_set1_epi32(0xF8FCF8)), z);
        if (_mm_movemask_epi8(keyed) == 0xFFFF) continue;
      }
      __m128i lo = _mm_unpacklo_epi8(tex, z), hi = _mm_unpackhi_epi8(tex, z);
      if constexpr (H != Shade::White) {
        lo = Mul255x(lo, colourLo);
        hi = Mul255x(hi, colourHi);
      }
      uint32_t* d = dst + i;
      const __m128i d4 = B == Blend::Opaque && S != Sampler::PointKey
                             ? z
                             : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      __m128i out;
      if constexpr (B == Blend::Opaque) {
        out = _mm_packus_epi16(lo, hi);
      } else if constexpr (B == Blend::Add) {
        out = _mm_adds_epu8(d4, _mm_packus_epi16(lo, hi));
      } else {
        auto mix = [&](__m128i t, __m128i dd, __m128i a) {
          __m128i x = _mm_add_epi16(_mm_mullo_epi16(t, a), _mm_mullo_epi16(dd, _mm_sub_epi16(k255, a)));
          x = _mm_add_epi16(x, _mm_set1_epi16(128));
          return Div255(x);
        };
        const __m128i aLo = AlphaInterp ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(colourLo, 0xFF), 0xFF) : constAlpha2;
        const __m128i aHi = AlphaInterp ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(colourHi, 0xFF), 0xFF) : constAlpha2;
        out = _mm_packus_epi16(mix(lo, _mm_unpacklo_epi8(d4, z), aLo), mix(hi, _mm_unpackhi_epi8(d4, z), aHi));
      }
      out = _mm_and_si128(out, noAlpha);
      if constexpr (S == Sampler::PointKey) out = _mm_or_si128(_mm_andnot_si128(keyed, out), _mm_and_si128(keyed, d4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    }
  }
  constexpr bool kLinearPair = (S == Sampler::Linear || S == Sampler::LinearKey) && ConstV;
  __m128i wyTop = _mm_setzero_si128(), wyBottom = _mm_setzero_si128();
  if constexpr (kLinearPair) {
    wyTop = _mm_set1_epi16(static_cast<short>(256 - rows.fy));
    wyBottom = _mm_set1_epi16(static_cast<short>(rows.fy));
  }
  for (; i + 1 < n; i += 2) {
    __m128i ta = _mm_setzero_si128(), tb = _mm_setzero_si128(), t;
    bool keepA = true, keepB = true;
    if constexpr (kLinearPair) {
      t = LinearPair<S>(c, u, du, rows, wyTop, wyBottom, &keepA, &keepB);
      u += 2 * du;
    } else {
      if constexpr (S != Sampler::None && !ConstV) rows = RowsAt(c, v);
      keepA = Fetch16<S>(c, u, rows, &ta);
      if constexpr (S != Sampler::None) {
        u += du;
        if constexpr (!ConstV) {
          v += dv;
          rows = RowsAt(c, v);
        }
      }
      keepB = Fetch16<S>(c, u, rows, &tb);
      if constexpr (S != Sampler::None) {
        u += du;
        if constexpr (!ConstV) v += dv;
      }
    }
    __m128i colour = constColour2;
    if constexpr (H == Shade::Gouraud || AlphaInterp) {
      const __m128i ca = _mm_srli_epi32(acc, 16);
      acc = _mm_add_epi32(acc, step);
      const __m128i cb = _mm_srli_epi32(acc, 16);
      acc = _mm_add_epi32(acc, step);
      colour = _mm_packs_epi32(ca, cb);
    }
    if (!(keepA | keepB)) continue;
    if constexpr (!kLinearPair) t = _mm_unpacklo_epi64(ta, tb);
    if constexpr (H != Shade::White) t = Mul255x(t, colour);
    __m128i out;
    if constexpr (B == Blend::Opaque) {
      out = _mm_packus_epi16(t, t);
    } else if constexpr (B == Blend::Add) {
      out = _mm_adds_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), _mm_packus_epi16(t, t));
    } else {
      const __m128i a = AlphaInterp ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF) : constAlpha2;
      const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), _mm_setzero_si128());
      __m128i x = _mm_add_epi16(_mm_mullo_epi16(t, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a)));
      x = _mm_add_epi16(x, _mm_set1_epi16(128));
      x = Div255(x);
      out = _mm_packus_epi16(x, x);
    }
    out = _mm_and_si128(out, noAlpha);
    if (keepA & keepB) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), out);
    } else if (keepA) {
      dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
    } else {
      dst[i + 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(out, 1)));
    }
  }
  for (; i < n; ++i) {
    __m128i t;
    if constexpr (S != Sampler::None && !ConstV) rows = RowsAt(c, v);
    const bool keep = Fetch16<S>(c, u, rows, &t);
    __m128i colour = constColour;
    if constexpr (H == Shade::Gouraud || AlphaInterp) {
      colour = _mm_packs_epi32(_mm_srli_epi32(acc, 16), _mm_setzero_si128());
      acc = _mm_add_epi32(acc, step);
    }
    if constexpr (S != Sampler::None) {
      u += du;
      if constexpr (!ConstV) v += dv;
    }
    if (!keep) continue;
    if constexpr (H != Shade::White) t = Mul255x(t, colour);
    if constexpr (B == Blend::Opaque) {
      dst[i] = Pack(t) & 0xFFFFFFu;
    } else if constexpr (B == Blend::Add) {
      const __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst[i]));
      dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(d, _mm_packus_epi16(t, t)))) & 0xFFFFFFu;
    } else {
      const __m128i a = AlphaInterp ? _mm_shufflelo_epi16(colour, 0xFF) : constAlpha;
      const __m128i d = Unpack(dst[i]);
      __m128i x = _mm_add_epi16(_mm_mullo_epi16(t, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a)));
      x = _mm_add_epi16(x, _mm_set1_epi16(128));
      x = Div255(x);
      dst[i] = Pack(x) & 0xFFFFFFu;
    }
  }
}

template <Sampler S, Shade H, bool AlphaInterp, Blend B>
void SimdSpan(const DrawCtx& ctx, SpanState& s) {
  // A local copy: stores into the target cannot alias it, so its fields stay in registers.
  const DrawCtx c = ctx;
  const uint32_t u = static_cast<uint32_t>(s.u), v = static_cast<uint32_t>(s.v);
  for (int row = 0; row < s.rows; ++row) {
    uint32_t* dst = s.dst + static_cast<ptrdiff_t>(row) * s.pitch;
    const uint32_t vr = v + s.rowDv * static_cast<uint32_t>(row);
    if (s.dv == 0) SimdRow<S, H, AlphaInterp, B, true>(c, s, dst, u, vr);
    else SimdRow<S, H, AlphaInterp, B, false>(c, s, dst, u, vr);
  }
}
#endif

using SpanFn = void (*)(const DrawCtx&, SpanState&);

// The table of every combination, indexed [sampler][pot][shade][alphaInterp][blend].
template <int I>
constexpr SpanFn Entry() {
  constexpr int blend = I % 4, ai = (I / 4) % 2, shade = (I / 8) % 3, pot = (I / 24) % 2, sampler = I / 48;
#if defined(__SSE2__)
  if constexpr (pot == 1 && blend != static_cast<int>(Blend::Generic))
    return &SimdSpan<static_cast<Sampler>(sampler), static_cast<Shade>(shade), ai == 1, static_cast<Blend>(blend)>;
#endif
  return &SpanRoutine<static_cast<Sampler>(sampler), pot == 1, static_cast<Shade>(shade), ai == 1,
                      static_cast<Blend>(blend)>;
}
template <int... I>
constexpr auto MakeTable(std::integer_sequence<int, I...>) {
  return std::array<SpanFn, sizeof...(I)>{Entry<I>()...};
}
constexpr int kSpanCount = 5 * 2 * 3 * 2 * 4;
const auto kSpans = MakeTable(std::make_integer_sequence<int, kSpanCount>{});

SpanFn PickSpan(Sampler s, bool pot, Shade h, bool ai, Blend b) {
  const int i = static_cast<int>(b) + 4 * (ai ? 1 : 0) + 8 * static_cast<int>(h) + 24 * (pot ? 1 : 0) +
                48 * static_cast<int>(s);
  return kSpans[i];
}

// ---- Triangle setup -----------------------------------------------------------------------

constexpr double kCoordLimit = 16777216.0;

struct Vtx {
  double x, y;
  double attr[6];  // u, v (texel fixed units), r, g, b, a (0..256 scale, 8.16 fixed units)
};

struct TriJob {
  const DrawCtx* ctx;
  SpanFn fn;
  Surface* target;
  bool textured, pot, gouraud, alphaInterp;
  bool linear;
  double periodU, periodV;  // wrap periods in fixed units
};

// v modulo period with the sign of v (as fmod), quick for the common small values.
inline double Rem(double v, double period) {
  if (std::fabs(v) < period) return v;
  return std::isfinite(v) ? std::fmod(v, period) : 0.0;
}

// Nearest integer (halves away from zero), inline: the setup runs for every quad. Only for
// values well inside the 64-bit range.
inline int64_t RoundInt(double v) { return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// v modulo period in [0, period).
inline double Reduce(double v, double period) {
  if (v >= 0 && v < period) return v;
  if (!std::isfinite(v)) return 0.0;
  double r = std::fmod(v, period);
  if (r < 0) r += period;
  return r < period ? r : 0.0;
}

inline int32_t ClampColour(double v) {
  if (!(v > 0)) return 0;
  if (v > 255.0 * 65536.0 + 65535.0) return 255 * 65536 + 65535;
  return static_cast<int32_t>(v);
}

void DrawTriangle(const TriJob& job, const Vtx& p0, const Vtx& p1, const Vtx& p2) {
  const double area2 = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(area2 != 0) || !std::isfinite(area2)) return;
  Surface& t = *job.target;
  const int W = t.Width(), H = t.Height();
  // Sort by y.
  const Vtx* A = &p0;
  const Vtx* B = &p1;
  const Vtx* C = &p2;
  if (B->y < A->y) std::swap(A, B);
  if (C->y < A->y) std::swap(A, C);
  if (C->y < B->y) std::swap(B, C);
  int y0 = static_cast<int>(std::max(0.0, std::ceil(A->y)));
  int y1 = static_cast<int>(std::min(static_cast<double>(H), std::ceil(C->y)));
  if (y0 >= y1) return;
  const double minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
  if (maxx < 0 || minx > W) return;

  // Attribute planes: a(x, y) = a0 + dx * (x - x0) + dy * (y - y0).
  const int nattr = 6;
  double gx[nattr], gy[nattr];
  const double ex1 = p1.x - p0.x, ey1 = p1.y - p0.y, ex2 = p2.x - p0.x, ey2 = p2.y - p0.y;
  int first = job.textured ? 0 : 2;
  int last = job.alphaInterp ? 6 : (job.gouraud ? 5 : 2);
  for (int k = first; k < last; ++k) {
    if (k >= 2 && k <= 4 && !job.gouraud) continue;
    const double d1 = p1.attr[k] - p0.attr[k], d2 = p2.attr[k] - p0.attr[k];
    gx[k] = (d1 * ey2 - d2 * ey1) / area2;
    gy[k] = (d2 * ex1 - d1 * ex2) / area2;
    if (!std::isfinite(gx[k]) || !std::isfinite(gy[k])) return;
  }
  double biasU = 0, biasV = 0;
  if (job.textured && !job.linear) {
    // Ties on a texel border go to the side the quad runs towards.
    biasU = gx[0] > 0 ? 1 : gx[0] < 0 ? -1 : gy[0] > 0 ? 1 : gy[0] < 0 ? -1 : 0;
    biasV = gx[1] > 0 ? 1 : gx[1] < 0 ? -1 : gy[1] > 0 ? 1 : gy[1] < 0 ? -1 : 0;
  }
  // Colour range of the triangle: interpolated values stay inside it.
  int32_t lo[6], hi[6];
  for (int k = 2; k < 6; ++k) {
    lo[k] = ClampColour(std::min({p0.attr[k], p1.attr[k], p2.attr[k]}));
    hi[k] = ClampColour(std::max({p0.attr[k], p1.attr[k], p2.attr[k]}));
  }

  // Which side the long edge A-C lies on.
  const double cross = (B->x - A->x) * (C->y - A->y) - (B->y - A->y) * (C->x - A->x);
  const bool longLeft = cross > 0;
  const double slopeAC = (C->x - A->x) / (C->y - A->y);
  const double slopeAB = B->y > A->y ? (B->x - A->x) / (B->y - A->y) : 0;
  const double slopeBC = C->y > B->y ? (C->x - B->x) / (C->y - B->y) : 0;

  // Power-of-two textures: the texture coordinates as integer planes over the target in units
  // of 2^-32 texel, wrapped by 64-bit overflow (the period divides 2^64).
  uint64_t U0 = 0, V0 = 0, Udx = 0, Udy = 0, Vdx = 0, Vdy = 0;
  uint32_t du16 = 0, dv16 = 0;
  if (job.textured && job.pot) {
    const double k = 65536.0;
    auto plane = [&](int a, double bias, double period, uint64_t* base, uint64_t* ddx, uint64_t* ddy) {
      const double origin = (p0.attr[a] + bias - gx[a] * p0.x - gy[a] * p0.y) * k;
      *base = static_cast<uint64_t>(RoundInt(Reduce(origin, period * k)));
      *ddx = static_cast<uint64_t>(RoundInt(Rem(gx[a] * k, period * k)));
      *ddy = static_cast<uint64_t>(RoundInt(Rem(gy[a] * k, period * k)));
    };
    const double half = job.linear ? -32768.0 : 0.0;
    plane(0, biasU + half, job.periodU, &U0, &Udx, &Udy);
    plane(1, biasV + half, job.periodV, &V0, &Vdx, &Vdy);
    du16 = static_cast<uint32_t>(Udx >> 16);
    dv16 = static_cast<uint32_t>(Vdx >> 16);
  }

  SpanState s;
  uint32_t* pixels = t.MutablePixels();
  const double wlimit = W + 1.0;
  auto ceilClamped = [&](double x) {
    x = x > -1.0 ? (x < wlimit ? x : wlimit) : -1.0;  // NaN-proof
    int i = static_cast<int>(x);
    if (i < x) ++i;
    return std::clamp(i, 0, W);
  };
  for (int y = y0; y < y1; ++y) {
    const double fy = y;
    const double xLong = A->x + (fy - A->y) * slopeAC;
    const double xShort = fy < B->y ? A->x + (fy - A->y) * slopeAB : B->x + (fy - B->y) * slopeBC;
    const double xl = longLeft ? xLong : xShort, xr = longLeft ? xShort : xLong;
    const int xs = ceilClamped(xl);
    const int xe = ceilClamped(xr);
    if (xs >= xe) continue;
    const int n = xe - xs;
    const double dx = xs - p0.x, dy = fy - p0.y;
    if (job.textured && job.pot) {
      const uint64_t uy = static_cast<uint64_t>(y), ux = static_cast<uint64_t>(xs);
      s.u = static_cast<uint32_t>((U0 + Udy * uy + Udx * ux) >> 16);
      s.v = static_cast<uint32_t>((V0 + Vdy * uy + Vdx * ux) >> 16);
      s.du = du16;
      s.dv = dv16;
    } else if (job.textured) {
      double u = p0.attr[0] + gx[0] * dx + gy[0] * dy + biasU;
      double v = p0.attr[1] + gx[1] * dx + gy[1] * dy + biasV;
      double du = gx[0], dv = gx[1];
      if (job.linear) {
        u -= 32768.0;
        v -= 32768.0;
      }
      // Reduced values are not negative: truncation is the floor.
      u = static_cast<double>(static_cast<int64_t>(Reduce(u, job.periodU)));
      v = static_cast<double>(static_cast<int64_t>(Reduce(v, job.periodV)));
      du = static_cast<double>(RoundInt(Rem(du, job.periodU)));
      dv = static_cast<double>(RoundInt(Rem(dv, job.periodV)));
      s.u = static_cast<int64_t>(u);
      s.v = static_cast<int64_t>(v);
      s.du = static_cast<int64_t>(du);
      s.dv = static_cast<int64_t>(dv);
    }
    int32_t* ch[4] = {&s.r, &s.g, &s.b, &s.a};
    int32_t* st[4] = {&s.dr, &s.dg, &s.db, &s.da};
    for (int k = 2; k < 6; ++k) {
      if (k < 5 ? !job.gouraud : !job.alphaInterp) continue;
      const double a0 = p0.attr[k] + gx[k] * dx + gy[k] * dy;
      int32_t start = std::clamp(ClampColour(a0), lo[k], hi[k]);
      int32_t step = static_cast<int32_t>(std::clamp(gx[k], -1073741824.0, 1073741824.0));
      if (n > 1) {
        const int64_t end = static_cast<int64_t>(start) + static_cast<int64_t>(step) * (n - 1);
        if (end < lo[k] || end > hi[k]) {
          const int64_t e = std::clamp<int64_t>(end, lo[k], hi[k]);
          step = static_cast<int32_t>((e - start) / (n - 1));
        }
      }
      *ch[k - 2] = start;
      *st[k - 2] = step;
    }
    s.dst = pixels + static_cast<size_t>(y) * W + xs;
    s.n = n;
    job.fn(*job.ctx, s);
  }
}

double ClampCoord(float v) { return std::clamp(static_cast<double>(v), -kCoordLimit, kCoordLimit); }

#if defined(__SSE2__)
constexpr bool kRectPath = true;
#else
constexpr bool kRectPath = false;
#endif

// The upright rectangle (corners as the strip gives them: x of 0 and 1 equal, of 2 and 3 equal,
// y of 0 and 2 equal, of 1 and 3 equal; u along x, v along y), covered as its two triangles
// would cover it: left and top edges in, right and bottom edges out.
void DrawUpright(const TriJob& job, const TLVertex* q) {
  Surface& t = *job.target;
  const int W = t.Width(), H = t.Height();
  const double xa = ClampCoord(q[0].sx), xb = ClampCoord(q[2].sx);
  const double ya = ClampCoord(q[1].sy), yb = ClampCoord(q[0].sy);
  if (xa == xb || ya == yb) return;
  auto ceilClamped = [](double x, int limit) {
    x = x > -1.0 ? (x < limit + 1.0 ? x : limit + 1.0) : -1.0;  // NaN-proof
    int i = static_cast<int>(x);
    if (i < x) ++i;
    return std::clamp(i, 0, limit);
  };
  const int xs = ceilClamped(std::min(xa, xb), W), xe = ceilClamped(std::max(xa, xb), W);
  const int ys = ceilClamped(std::min(ya, yb), H), ye = ceilClamped(std::max(ya, yb), H);
  if (xs >= xe || ys >= ye) return;
  SpanState s{};
  if (job.textured) {
    const DrawCtx& c = *job.ctx;
    const double ua = static_cast<double>(q[0].tu) * c.tw * 65536.0, ub = static_cast<double>(q[2].tu) * c.tw * 65536.0;
    const double va = static_cast<double>(q[1].tv) * c.th * 65536.0, vb = static_cast<double>(q[0].tv) * c.th * 65536.0;
    const double dudx = (ub - ua) / (xb - xa), dvdy = (vb - va) / (yb - ya);
    if (!std::isfinite(dudx) || !std::isfinite(dvdy)) return;
    double u = ua + (xs - xa) * dudx, v = va + (ys - ya) * dvdy;
    if (job.linear) {
      u -= 32768.0;
      v -= 32768.0;
    } else {
      // Ties on a texel border go to the side the quad runs towards.
      u += dudx > 0 ? 1 : dudx < 0 ? -1 : 0;
      v += dvdy > 0 ? 1 : dvdy < 0 ? -1 : 0;
    }
    s.u = static_cast<int64_t>(Reduce(u, job.periodU));  // not negative: truncation is the floor
    s.v = static_cast<int64_t>(Reduce(v, job.periodV));
    s.du = RoundInt(Rem(dudx, job.periodU));
    s.dv = 0;
    s.rowDv = static_cast<uint32_t>(RoundInt(Rem(dvdy, job.periodV)));
  }
  s.dst = t.MutablePixels() + static_cast<size_t>(ys) * W + xs;
  s.n = xe - xs;
  s.rows = ye - ys;
  s.pitch = W;
  job.fn(*job.ctx, s);
}

bool Finite(const TLVertex& v) {
  return std::isfinite(v.sx) && std::isfinite(v.sy) && std::isfinite(v.tu) && std::isfinite(v.tv);
}

}  // namespace

// ---- Device -------------------------------------------------------------------------------

uint32_t PackColor(float r, float g, float b, float a) {
  auto ch = [](float v) -> uint32_t {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<uint32_t>(std::nearbyint(static_cast<double>(v) * 255.0));
  };
  return (ch(a) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

Device::Device(Surface* target) : target_(target) { ResetStates(); }

void Device::SetTarget(Surface* target) { target_ = target; }

void Device::BeginScene() { ++sceneDepth_; }
void Device::EndScene() {
  if (sceneDepth_ > 0) --sceneDepth_;
}

void Device::SetRenderState(int state, uint32_t value) {
  if (state >= 0 && state < 256) rs_[state] = value;
}
uint32_t Device::GetRenderState(int state) const { return state >= 0 && state < 256 ? rs_[state] : 0; }

void Device::SetTextureStageState(int stage, int state, uint32_t value) {
  if (stage == 0 && state >= 0 && state < 32) tss_[state] = value;
}
uint32_t Device::GetTextureStageState(int stage, int state) const {
  return stage == 0 && state >= 0 && state < 32 ? tss_[state] : 0;
}

void Device::SetTexture(int stage, const Surface* texture) {
  if (stage == 0) texture_ = texture;
}
const Surface* Device::GetTexture(int stage) const { return stage == 0 ? texture_ : nullptr; }

void Device::ResetStates() {
  std::memset(rs_, 0, sizeof rs_);
  std::memset(tss_, 0, sizeof tss_);
  rs_[RS_SRCBLEND] = BLEND_ONE;
  rs_[RS_DESTBLEND] = BLEND_ZERO;
  rs_[RS_ALPHABLENDENABLE] = 0;
  rs_[RS_COLORKEYENABLE] = 0;
  rs_[RS_COLORKEYBLENDENABLE] = 0;
  rs_[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs_[kRsCullMode] = kCullNone;
  tss_[TSS_COLOROP] = kTopModulate;
  tss_[TSS_COLORARG1] = TA_TEXTURE;
  tss_[TSS_COLORARG2] = TA_CURRENT;
  tss_[TSS_ALPHAOP] = kTopSelectArg1;
  tss_[TSS_ALPHAARG1] = TA_TEXTURE;
  tss_[TSS_ALPHAARG2] = TA_CURRENT;
  tss_[TSS_ADDRESS] = kAddressWrap;
  tss_[TSS_MAGFILTER] = FILTER_POINT;
  tss_[TSS_MINFILTER] = FILTER_POINT;
  tss_[TSS_MIPFILTER] = 1;
  texture_ = nullptr;
}

namespace {

// What an operation of the first stage takes from its arguments: whether the texel takes part,
// whether the vertex diffuse does, and how often the texture factor multiplies in.
struct StageUse {
  bool texture = false, diffuse = false;
  int factor = 0;
};
StageUse ResolveOp(uint32_t op, uint32_t arg1, uint32_t arg2) {
  StageUse u;
  auto take = [&](uint32_t arg) {
    switch (arg & 0xF) {
      case TA_TEXTURE: u.texture = true; break;
      case TA_TFACTOR: ++u.factor; break;
      default: u.diffuse = true; break;  // diffuse, and "current" (the diffuse at stage 0)
    }
  };
  if (op == kTopSelectArg1) {
    take(arg1);
  } else if (op == kTopSelectArg2) {
    take(arg2);
  } else if (op == kTopDisable) {
    u.diffuse = true;
  } else {  // modulate, and anything else we do not model
    take(arg1);
    take(arg2);
  }
  return u;
}

bool PowerOfTwo(int v) { return (v & (v - 1)) == 0; }
// The row shift of a power-of-two width (other widths wrap by division and never shift).
int Log2(int v) { return v > 1 ? __builtin_ctz(static_cast<unsigned>(v)) : 0; }

}  // namespace

void Device::DrawPrimitive(int primitiveType, int fvf, const TLVertex* vertices, int count, int flags) {
  if (!vertices || count < 3 || primitiveType != PT_TRIANGLESTRIP) return;
  const bool alphaBlend = rs_[RS_ALPHABLENDENABLE] != 0;
  const int srcBlend = static_cast<int>(rs_[RS_SRCBLEND]), destBlend = static_cast<int>(rs_[RS_DESTBLEND]);
  const bool linearMag = tss_[TSS_MAGFILTER] == FILTER_LINEAR, linearMin = tss_[TSS_MINFILTER] == FILTER_LINEAR;
  if (recording_) {
    DrawRecord r{};
    for (int i = 0; i < 4 && i < count; ++i) r.v[i] = vertices[i];
    r.texture = texture_;
    r.alphaBlend = alphaBlend;
    r.colorKey = rs_[RS_COLORKEYENABLE] != 0;
    r.additive = srcBlend == BLEND_ONE && destBlend == BLEND_ONE;
    r.linear = linearMag;
    r.srcBlend = srcBlend;
    r.destBlend = destBlend;
    r.alphaArg1 = static_cast<int>(tss_[TSS_ALPHAARG1]);
    r.textureFactor = rs_[RS_TEXTUREFACTOR];
    records_.push_back(r);
  }
  if (!target_) return;

  // A corner that is not a number makes nothing of the whole primitive.
  for (int i = 0; i < count; ++i)
    if (!Finite(vertices[i])) return;

  const StageUse cu = ResolveOp(tss_[TSS_COLOROP], tss_[TSS_COLORARG1], tss_[TSS_COLORARG2]);
  const StageUse au = ResolveOp(tss_[TSS_ALPHAOP], tss_[TSS_ALPHAARG1], tss_[TSS_ALPHAARG2]);
  const uint32_t tf = rs_[RS_TEXTUREFACTOR];

  DrawCtx ctx;
  const Surface* tex = cu.texture ? texture_ : nullptr;
  const bool keyed = tex && rs_[RS_COLORKEYENABLE] != 0 && tex->ColorKeyed();

  // Blend.
  Blend blend = Blend::Opaque;
  if (alphaBlend) {
    if (srcBlend == BLEND_ONE && destBlend == BLEND_ZERO) blend = Blend::Opaque;
    else if (srcBlend == BLEND_ONE && destBlend == BLEND_ONE) blend = Blend::Add;
    else if (srcBlend == BLEND_SRCALPHA && destBlend == BLEND_INVSRCALPHA) blend = Blend::Alpha;
    else blend = Blend::Generic;
  }
  ctx.srcBlend = srcBlend;
  ctx.destBlend = destBlend;
  const bool needAlpha = blend == Blend::Alpha || blend == Blend::Generic;

  // Constant factors folded into the vertices.
  double factorRgb[3] = {1, 1, 1}, factorA = 1;
  for (int i = 0; i < cu.factor; ++i) {
    factorRgb[0] *= ((tf >> 16) & 255) / 255.0;
    factorRgb[1] *= ((tf >> 8) & 255) / 255.0;
    factorRgb[2] *= (tf & 255) / 255.0;
  }
  for (int i = 0; i < au.factor; ++i) factorA *= (tf >> 24) / 255.0;

  // Per-vertex colour 0..255, the same for every vertex when flat.
  const int ntri = count - 2;
  bool sameColour = true;
  for (int i = 1; i < count; ++i)
    if (vertices[i].diffuse != vertices[0].diffuse) sameColour = false;
  auto vertexColour = [&](uint32_t d, double out[4]) {
    for (int c = 0; c < 3; ++c) {
      const uint32_t byte = cu.diffuse ? (d >> (16 - 8 * c)) & 255 : 255;
      out[c] = byte * factorRgb[c];
    }
    const uint32_t abyte = au.diffuse ? d >> 24 : 255;
    out[3] = abyte * factorA;
  };
  double c0[4];
  vertexColour(vertices[0].diffuse, c0);
  Shade shade = Shade::Gouraud;
  bool alphaInterp = needAlpha && au.diffuse && !sameColour;
  if (sameColour) {
    shade = (c0[0] >= 255 && c0[1] >= 255 && c0[2] >= 255) ? Shade::White : Shade::Const;
    ctx.cr = static_cast<uint32_t>(RoundInt(c0[0]));
    ctx.cg = static_cast<uint32_t>(RoundInt(c0[1]));
    ctx.cb = static_cast<uint32_t>(RoundInt(c0[2]));
  }
  if (!alphaInterp) {
    ctx.ca = static_cast<uint32_t>(RoundInt(c0[3]));
    if (blend == Blend::Alpha) {
      if (ctx.ca >= 255) blend = Blend::Opaque;
      else if (ctx.ca == 0) return;  // leaves the target as it is
    }
  }

  Sampler sampler = Sampler::None;
  TriJob job;
  job.ctx = &ctx;
  job.target = target_;
  job.textured = tex != nullptr;
  job.pot = true;
  job.gouraud = shade == Shade::Gouraud;
  job.alphaInterp = alphaInterp;
  job.linear = false;
  job.periodU = job.periodV = 65536.0;
  if (tex) {
    ctx.tex = tex->Pixels();
    ctx.tw = tex->Width();
    ctx.th = tex->Height();
    ctx.pot = PowerOfTwo(ctx.tw) && PowerOfTwo(ctx.th);
    ctx.umask = static_cast<uint32_t>(ctx.tw - 1);
    ctx.vmask = static_cast<uint32_t>(ctx.th - 1);
    ctx.tshift = Log2(ctx.tw);
    job.pot = ctx.pot;
    job.periodU = ctx.tw * 65536.0;
    job.periodV = ctx.th * 65536.0;
  }

  if (count == 4) {
    // An upright rectangle whose texture runs along its axes (sprites, glyphs) is the union of
    // its two triangles with one plane: draw it in one go.
    const TLVertex* q = vertices;
    const bool upright = q[0].sx == q[1].sx && q[2].sx == q[3].sx && q[0].sy == q[2].sy && q[1].sy == q[3].sy &&
                         q[0].tu == q[1].tu && q[2].tu == q[3].tu && q[0].tv == q[2].tv && q[1].tv == q[3].tv;
    if (upright && kRectPath && job.pot && blend != Blend::Generic && shade != Shade::Gouraud && !alphaInterp) {
      if (tex) {
        // Magnification or minification by texels per pixel along the axes.
        bool linear = linearMag;
        if (linearMag != linearMin) {
          const double sx = std::fabs((q[2].tu - q[0].tu) * ctx.tw / (static_cast<double>(q[2].sx) - q[0].sx));
          const double sy = std::fabs((q[0].tv - q[1].tv) * ctx.th / (static_cast<double>(q[0].sy) - q[1].sy));
          linear = sx * sy > 1 ? linearMin : linearMag;
        }
        job.linear = linear;
        sampler = linear ? (keyed ? Sampler::LinearKey : Sampler::Linear) : (keyed ? Sampler::PointKey : Sampler::Point);
      }
      job.fn = PickSpan(sampler, job.pot, shade, alphaInterp, blend);
      DrawUpright(job, q);
      return;
    }
  }
  for (int t = 0; t < ntri; ++t) {
    const TLVertex* tv[3] = {&vertices[t], &vertices[t + 1], &vertices[t + 2]};
    Vtx p[3];
    for (int i = 0; i < 3; ++i) {
      p[i].x = ClampCoord(tv[i]->sx);
      p[i].y = ClampCoord(tv[i]->sy);
      p[i].attr[0] = static_cast<double>(tv[i]->tu) * ctx.tw * 65536.0;
      p[i].attr[1] = static_cast<double>(tv[i]->tv) * ctx.th * 65536.0;
      double c[4];
      vertexColour(tv[i]->diffuse, c);
      // Half a level up, so that the fixed-point value truncates to the nearest level.
      for (int k = 0; k < 4; ++k) p[i].attr[2 + k] = c[k] * 65536.0 + 32768.0;
    }
    if (tex) {
      // Magnification or minification by the triangle's texel area against its pixel area.
      bool linear = linearMag;
      if (linearMag != linearMin) {
        const double pa = std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
        const double ta = std::fabs((p[1].attr[0] - p[0].attr[0]) * (p[2].attr[1] - p[0].attr[1]) -
                                    (p[2].attr[0] - p[0].attr[0]) * (p[1].attr[1] - p[0].attr[1])) /
                          (65536.0 * 65536.0);
        linear = ta > pa ? linearMin : linearMag;
      }
      job.linear = linear;
      sampler = linear ? (keyed ? Sampler::LinearKey : Sampler::Linear) : (keyed ? Sampler::PointKey : Sampler::Point);
    }
    job.fn = PickSpan(sampler, job.pot, shade, alphaInterp, blend);
    DrawTriangle(job, p[0], p[1], p[2]);
  }
}

}  // namespace plat
