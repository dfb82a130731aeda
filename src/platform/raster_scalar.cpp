// The span routines one pixel at a time: every combination of sampler, texture shape, shading and
// blend, and the rule the vector routines are held to.
#include <cstring>
#include <utility>
#include <array>

#include "platform/device.h"
#include "platform/raster.h"

namespace plat::raster {
namespace {

// Draws spans one pixel at a time: SpanRow fetches a texel, shades it, blends it into the target
// and then steps the interpolants held in SpanState. The choices are template parameters, so each
// combination is a loop of its own, without tests of the state per pixel. SpanRoutine wraps that
// loop, running it once or once per row of a rectangle. Entry and MakeTable fill the table in the
// order SpanIndex counts, so the enums, SpanIndex and Entry must change together.
#define DM_INLINE inline __attribute__((always_inline))

// The black key: RGB565 value 0, that is r < 8, g < 4 and b < 8.
DM_INLINE bool Keyed(uint32_t c) { return (c & 0xF8FCF8u) == 0; }

// Weights are 256 - f and f, with f in 0..255. Red and blue share one word: a channel's sum is at
// most 255 * 256 = 65280, so blue cannot carry into red. The result is truncated, not rounded:
// from 0 to 255 at f = 128 gives 32640 >> 8 = 127. The top byte is dropped.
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
  // Reached with unkeyed texels too: at fx = fy = 0 only c00 has weight, so a keyed c00 leaves
  // nothing to draw whatever its neighbours are.
  if (ws == 0) return false;
  // The weights sum to at most 65536, so a channel's sum stays below 2^24: 32-bit division does.
  uint32_t res = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = ((c00 >> shift) & 255) * w00 + ((c01 >> shift) & 255) * w01 + ((c10 >> shift) & 255) * w10 +
                       ((c11 >> shift) & 255) * w11;
    // Adding half the divisor rounds to nearest, unlike the truncating Lerp.
    res |= ((s + ws / 2) / ws) << shift;
  }
  *out = res;
  return true;
}

// The remainder takes the sign of i, so negatives are moved up by one period: -1 with size 5 gives
// 4.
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
      // The cast keeps the low 32 bits, so negative coordinates wrap as well: u = -0x10000 gives
      // 0xFFFF, which a mask of 7 turns into column 7.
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
      // The weight is the top eight bits of the fraction: u = 0x18000 is column 1 with fx = 128.
      // No half-texel offset is taken off here, so u and v must arrive with it applied.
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
  // Exact at the top end: 255 * 255 + 128 = 65153, and adding its high byte 254 gives 65407, which
  // shifts down to 255. White therefore leaves a texel unchanged.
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
  // Each channel's two products sum to at most 255 * 255, and the rounding terms keep it below
  // 65536, so blue never spills into red.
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
    // Each product is rounded by itself, and their sum can reach 510, hence the clamp below.
    const uint32_t v = Mul255(sc, Factor(c.srcBlend, sc, dc, a)) + Mul255(dc, Factor(c.destBlend, sc, dc, a));
    out |= (v > 255 ? 255 : v) << shift;
  }
  return out;
}

template <Sampler S, bool Pot, Shade H, bool AlphaInterp, Blend B>
void SpanRow(const DrawCtx& c, SpanState& s, uint32_t* dst) {
  for (int i = 0; i < s.n; ++i) {
    uint32_t t;
    if (Fetch<S, Pot>(c, s, &t)) {
      if constexpr (H == Shade::Const) {
        t = Modulate(t, c.cr, c.cg, c.cb);
      } else if constexpr (H == Shade::Gouraud) {
        // The colours must lie in 0..255 at each pixel drawn: a negative one would turn into a
        // huge factor here. The step after the last pixel may leave the range, as nothing reads
        // it.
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
    // Stepping is outside the test above, so a keyed pixel still advances the coordinates and
    // colours for the next one.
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

template <Sampler S, bool Pot, Shade H, bool AlphaInterp, Blend B>
void SpanRoutine(const DrawCtx& ctx, SpanState& s) {
  // Writes to the target could alias the caller's context; a local copy spares reloading its
  // fields after each pixel.
  const DrawCtx c = ctx;
  // A lone row starts at s.v, ignores vRow and leaves the caller's state advanced past the span.
  // With more rows the caller's state is unchanged.
  if (s.rows <= 1) {
    SpanRow<S, Pot, H, AlphaInterp, B>(c, s, s.dst);
    return;
  }
  // Every row of an upright rectangle, each from the row start's u and its own v.
  for (int row = 0; row < s.rows; ++row) {
    // A fresh copy per row rewinds u and the colours, which SpanRow advances.
    SpanState r = s;
    // Dropping 16 bits turns the row plane into 16.16: 1.5 texels, 0x180000000, becomes 0x18000.
    // The cast discards whole wraps.
    r.v = static_cast<uint32_t>((s.vRow + s.vRowStep * static_cast<uint64_t>(row)) >> 16);
    SpanRow<S, Pot, H, AlphaInterp, B>(c, r, s.dst + static_cast<ptrdiff_t>(row) * s.pitch);
  }
}

template <int I>
constexpr SpanFn Entry() {
  // Undoes SpanIndex: 137 gives blend 1, ai 0, shade 2, pot 1 and sampler 2, and 1 + 16 + 24 + 96
  // is 137 again.
  constexpr int blend = I % 4, ai = (I / 4) % 2, shade = (I / 8) % 3, pot = (I / 24) % 2, sampler = I / 48;
  return &SpanRoutine<static_cast<Sampler>(sampler), pot == 1, static_cast<Shade>(shade), ai == 1,
                      static_cast<Blend>(blend)>;
}
template <int... I>
constexpr auto MakeTable(std::integer_sequence<int, I...>) {
  return std::array<SpanFn, sizeof...(I)>{Entry<I>()...};
}
const auto kSpans = MakeTable(std::make_integer_sequence<int, kSpanCount>{});

}  // namespace

// No entry is null, so any index from SpanIndex can be called.
const SpanFn* ScalarSpans() { return kSpans.data(); }

}  // namespace plat::raster
