// The span routines for power-of-two textures. Included once per instruction set
// (raster_sse2.cpp, raster_avx2.cpp): four pixels at a time in 128-bit vectors, or with __AVX2__
// eight at a time in 256-bit ones (texels of a row taken by permutes, others loaded by index). Both
// give the same pixels: every lane computes what the scalar rule computes.
//
// Pixels, texels and colours: one pixel's four channels as 16-bit lanes (blue, green, red,
// alpha); a group of four pixels is "lo" (pixels 0 and 1) and "hi" (pixels 2 and 3). Keyed
// samplers read the texture's key copy (alpha 0 keyed, 255 not) and carry a 32-bit mask per
// pixel: a pixel whose sample is wholly keyed keeps the target's pixel.
#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <array>
#include <cstring>
#include <utility>

#include "platform/raster.h"

namespace plat::raster::DM_SIMD_NS {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers the routines are checked, not timed: forcing every helper into each of
// their hundreds of instantiations there takes the compiler many minutes.
#define DM_INLINE inline
#define DM_INLINE_LAMBDA
#else
#define DM_INLINE inline __attribute__((always_inline))
#define DM_INLINE_LAMBDA __attribute__((always_inline))
#endif

// Bilinear weight pairs: lanes 0-3 carry 256 - f, lanes 4-7 carry f.
struct WeightTable {
  alignas(16) uint16_t w[256][8];
  WeightTable() {
    for (int f = 0; f < 256; ++f)
      for (int i = 0; i < 8; ++i) w[f][i] = static_cast<uint16_t>(i < 4 ? 256 - f : f);
  }
};
const WeightTable kWeights;

DM_INLINE __m128i Weights(uint32_t f) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights.w[f])); }

// (p + (p >> 8)) >> 8 per 16-bit lane: for every p below 2^16 that is (p * 257) >> 16.
DM_INLINE __m128i Div255(__m128i p) { return _mm_mulhi_epu16(p, _mm_set1_epi16(257)); }
// x * y / 255 rounded, per 16-bit lane, for lanes 0..255.
DM_INLINE __m128i Mul255x(__m128i x, __m128i y) {
  return Div255(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128)));
}

struct Rows {
  const uint32_t* r0;
  const uint32_t* r1;
  uint32_t fy;
};
DM_INLINE Rows RowsAt(const uint32_t* tex, const DrawCtx& c, uint32_t v) {
  const uint32_t y0 = (v >> 16) & c.vmask, y1 = (y0 + 1) & c.vmask;
  return {tex + (y0 << c.tshift), tex + (y1 << c.tshift), (v >> 8) & 255};
}

// Texels x and x + 1 (wrapped) of a row, in the low 64 bits.
DM_INLINE __m128i TexelPair(const uint32_t* r, uint32_t x, uint32_t umask) {
  if (x != umask) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + x));
  return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(r[x])), _mm_cvtsi32_si128(static_cast<int>(r[0])));
}

// Four samples: texel lanes and the pixels drawn.
struct Quad {
  __m128i lo, hi;
  __m128i keep;  // 32-bit lane per pixel: all ones where it is drawn
};

// Two linear samples A and B: the truncating pair of lerps of the scalar rule, and what the
// keyed rule needs of them (premultiplied: keyed texels are zero in colour and weight): the
// unshifted horizontal sums with their vertical weights, and the AND and OR of their texels
// (the alpha bytes tell whether none or all of them are keyed).
struct Pair {
  __m128i truncated, top, bottom, wyTop, wyBottom, all, any;
};
DM_INLINE Pair LinearPair(const DrawCtx& c, uint32_t uA, uint32_t uB, const Rows& ra, const Rows& rb) {
  const __m128i z = _mm_setzero_si128();
  const uint32_t xA = (uA >> 16) & c.umask, xB = (uB >> 16) & c.umask;
  const __m128i wxA = Weights((uA >> 8) & 255), wxB = Weights((uB >> 8) & 255);
  const __m128i wyA = Weights(ra.fy), wyB = Weights(rb.fy);
  Pair p;
  p.wyTop = _mm_unpacklo_epi64(wyA, wyB);
  p.wyBottom = _mm_unpackhi_epi64(wyA, wyB);
  const __m128i ttA = TexelPair(ra.r0, xA, c.umask), ttB = TexelPair(rb.r0, xB, c.umask);
  const __m128i tbA = TexelPair(ra.r1, xA, c.umask), tbB = TexelPair(rb.r1, xB, c.umask);
  const __m128i tops = _mm_unpacklo_epi64(ttA, ttB), bottoms = _mm_unpacklo_epi64(tbA, tbB);
  p.all = _mm_and_si128(tops, bottoms);
  p.any = _mm_or_si128(tops, bottoms);
  const __m128i tA = _mm_mullo_epi16(_mm_unpacklo_epi8(ttA, z), wxA);
  const __m128i tB = _mm_mullo_epi16(_mm_unpacklo_epi8(ttB, z), wxB);
  const __m128i bA = _mm_mullo_epi16(_mm_unpacklo_epi8(tbA, z), wxA);
  const __m128i bB = _mm_mullo_epi16(_mm_unpacklo_epi8(tbB, z), wxB);
  // c0 * (256 - fx) + c1 * fx of the top and the bottom row: at most 255 * 256.
  p.top = _mm_add_epi16(_mm_unpacklo_epi64(tA, tB), _mm_unpackhi_epi64(tA, tB));
  p.bottom = _mm_add_epi16(_mm_unpacklo_epi64(bA, bB), _mm_unpackhi_epi64(bA, bB));
  const __m128i t8 = _mm_srli_epi16(p.top, 8), b8 = _mm_srli_epi16(p.bottom, 8);
  p.truncated = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t8, p.wyTop), _mm_mullo_epi16(b8, p.wyBottom)), 8);
  return p;
}

// The exact weighted sums of colour and of alpha (255 times the weight of the texels that take
// part) of a pair, one pixel's four channels a vector: up to 255 * 65536, exact as floats.
DM_INLINE void ExactSums(const Pair& p, __m128i sums[2]) {
  const __m128i tl = _mm_mullo_epi16(p.top, p.wyTop), th = _mm_mulhi_epu16(p.top, p.wyTop);
  const __m128i bl = _mm_mullo_epi16(p.bottom, p.wyBottom), bh = _mm_mulhi_epu16(p.bottom, p.wyBottom);
  sums[0] = _mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh));
  sums[1] = _mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh));
}

// Four keyed samples from their weighted sums (channels b, g, r, alpha of one pixel each): a
// sample with no keyed texel keeps the unkeyed filter's value (q), one with some takes
// sum * 255 / alpha sum rounded, by one reciprocal for the four, and a wholly keyed one (alpha
// sum 0) is not drawn.
DM_INLINE void Renormalise(const __m128i s[4], Quad* q) {
  const __m128 f[4] = {_mm_cvtepi32_ps(s[0]), _mm_cvtepi32_ps(s[1]), _mm_cvtepi32_ps(s[2]), _mm_cvtepi32_ps(s[3])};
  const __m128 alpha = _mm_shuffle_ps(_mm_shuffle_ps(f[0], f[1], 0xFF), _mm_shuffle_ps(f[2], f[3], 0xFF), 0x88);
  const __m128 a = _mm_max_ps(alpha, _mm_set1_ps(1.0f));
  __m128 r = _mm_rcp_ps(a);
  r = _mm_mul_ps(r, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(a, r)));  // one Newton step
  r = _mm_mul_ps(r, _mm_set1_ps(255.0f));
  const __m128i c0 = _mm_cvtps_epi32(_mm_mul_ps(f[0], _mm_shuffle_ps(r, r, 0x00)));
  const __m128i c1 = _mm_cvtps_epi32(_mm_mul_ps(f[1], _mm_shuffle_ps(r, r, 0x55)));
  const __m128i c2 = _mm_cvtps_epi32(_mm_mul_ps(f[2], _mm_shuffle_ps(r, r, 0xAA)));
  const __m128i c3 = _mm_cvtps_epi32(_mm_mul_ps(f[3], _mm_shuffle_ps(r, r, 0xFF)));
  const __m128i whole = _mm_castps_si128(_mm_cmpeq_ps(alpha, _mm_set1_ps(255.0f * 65536.0f)));
  const __m128i wholeLo = _mm_unpacklo_epi32(whole, whole), wholeHi = _mm_unpackhi_epi32(whole, whole);
  q->lo = _mm_or_si128(_mm_and_si128(wholeLo, q->lo), _mm_andnot_si128(wholeLo, _mm_packs_epi32(c0, c1)));
  q->hi = _mm_or_si128(_mm_and_si128(wholeHi, q->hi), _mm_andnot_si128(wholeHi, _mm_packs_epi32(c2, c3)));
  q->keep = _mm_castps_si128(_mm_cmpneq_ps(alpha, _mm_setzero_ps()));
}

template <Sampler S, bool ConstV>
DM_INLINE Quad Sample4(const DrawCtx& c, const uint32_t* tex, const Rows& rows, bool straight, const uint32_t* run,
                       uint32_t& u, uint32_t& v, uint32_t du, uint32_t dv) {
  Quad q;
  const __m128i z = _mm_setzero_si128();
  q.keep = _mm_set1_epi32(-1);
  if constexpr (S == Sampler::None) {
    q.lo = q.hi = _mm_set1_epi16(255);
  } else if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
    __m128i t;
    if constexpr (ConstV) {
      if (straight) {
        t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run));
      } else {
        const uint32_t t0 = rows.r0[(u >> 16) & c.umask];
        const uint32_t t1 = rows.r0[((u + du) >> 16) & c.umask];
        const uint32_t t2 = rows.r0[((u + 2 * du) >> 16) & c.umask];
        const uint32_t t3 = rows.r0[((u + 3 * du) >> 16) & c.umask];
        t = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
      }
      u += 4 * du;
    } else {
      uint32_t tt[4];
      for (int k = 0; k < 4; ++k) {
        const uint32_t uk = u + static_cast<uint32_t>(k) * du, vk = v + static_cast<uint32_t>(k) * dv;
        tt[k] = tex[((((vk >> 16) & c.vmask)) << c.tshift) | ((uk >> 16) & c.umask)];
      }
      t = _mm_set_epi32(static_cast<int>(tt[3]), static_cast<int>(tt[2]), static_cast<int>(tt[1]), static_cast<int>(tt[0]));
      u += 4 * du;
      v += 4 * dv;
    }
    if constexpr (S == Sampler::PointKey) q.keep = _mm_srai_epi32(t, 31);
    q.lo = _mm_unpacklo_epi8(t, z);
    q.hi = _mm_unpackhi_epi8(t, z);
  } else {
    constexpr bool Key = S == Sampler::LinearKey;
    Rows r0 = rows, r1 = rows, r2 = rows, r3 = rows;
    if constexpr (!ConstV) {
      r0 = RowsAt(tex, c, v);
      r1 = RowsAt(tex, c, v + dv);
      r2 = RowsAt(tex, c, v + 2 * dv);
      r3 = RowsAt(tex, c, v + 3 * dv);
      v += 4 * dv;
    }
    const Pair ab = LinearPair(c, u, u + du, r0, r1), cd = LinearPair(c, u + 2 * du, u + 3 * du, r2, r3);
    u += 4 * du;
    q.lo = ab.truncated;
    q.hi = cd.truncated;
    if constexpr (Key) {
      // Inside a sprite no texel is keyed and outside it all are: only the samples at its
      // edges are renormalised.
      const int none = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(ab.all, cd.all)));
      const int all = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(ab.any, cd.any)));
      if (all == 0) {
        q.keep = z;
      } else if (none != 15) {
        __m128i sums[4];
        ExactSums(ab, sums);
        ExactSums(cd, sums + 2);
        Renormalise(sums, &q);
      }
    }
  }
  return q;
}

// Shades the four samples with their colours and blends them into the four target pixels at d.
template <Sampler S, Shade H, bool AlphaInterp, Blend B>
DM_INLINE void ShadeBlend4(const Quad& q, __m128i colourLo, __m128i colourHi, __m128i constAlpha, uint32_t* d) {
  constexpr bool Keyed = S == Sampler::PointKey || S == Sampler::LinearKey;
  constexpr bool NeedTarget = Keyed || B != Blend::Opaque;
  const __m128i z = _mm_setzero_si128();
  __m128i d4 = z;
  if constexpr (NeedTarget) d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m128i out;
  __m128i lo = q.lo, hi = q.hi;
  if constexpr (H != Shade::White) {
    lo = Mul255x(lo, colourLo);
    hi = Mul255x(hi, colourHi);
  }
  if constexpr (B == Blend::Opaque) {
    out = _mm_packus_epi16(lo, hi);
  } else if constexpr (B == Blend::Add) {
    out = _mm_adds_epu8(d4, _mm_packus_epi16(lo, hi));
  } else {
    const __m128i k255 = _mm_set1_epi16(255);
    auto mix = [&](__m128i t, __m128i dd, __m128i a) {
      __m128i x = _mm_add_epi16(_mm_mullo_epi16(t, a), _mm_mullo_epi16(dd, _mm_sub_epi16(k255, a)));
      return Div255(_mm_add_epi16(x, _mm_set1_epi16(128)));
    };
    const __m128i aLo = AlphaInterp ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(colourLo, 0xFF), 0xFF) : constAlpha;
    const __m128i aHi = AlphaInterp ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(colourHi, 0xFF), 0xFF) : constAlpha;
    out = _mm_packus_epi16(mix(lo, _mm_unpacklo_epi8(d4, z), aLo), mix(hi, _mm_unpackhi_epi8(d4, z), aHi));
  }
  out = _mm_and_si128(out, _mm_set1_epi32(0x00FFFFFF));
  if constexpr (Keyed) out = _mm_or_si128(_mm_and_si128(q.keep, out), _mm_andnot_si128(q.keep, d4));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

#if defined(__AVX2__)
// Eight pixels at a time: the texels of a group as eight 32-bit lanes, in pixel order. The
// arithmetic is the four-pixel routines' own, lane for lane.
struct Oct {
  __m256i t;
  __m256i keep;  // all ones where a pixel is drawn
  __m256i lo, hi;  // unkeyed linear samples: the texels already as 16-bit channels, not in t
};

// The horizontal sums of eight samples' top and bottom rows, c0 * (256 - fx) + c1 * fx (at most
// 255 * 256), two channels to a 32-bit lane: blue and red in rb, green and alpha in ag.
struct Sums8 {
  __m256i rbTop, rbBottom, agTop, agBottom;
};
// The truncating pair of lerps for eight samples: every product and sum fits the 16-bit lane as
// in LinearPair.
// wx: the samples' horizontal weights f as 16-bit pairs, nwx: 256 - f.
DM_INLINE __m256i Bilinear8(__m256i t00, __m256i t01, __m256i t10, __m256i t11, __m256i wx, __m256i nwx,
                            __m256i wyTop, __m256i wyBottom, Sums8* sums) {
  const __m256i m = _mm256_set1_epi32(0x00FF00FF);
  auto sum = [](__m256i a, __m256i b, __m256i wa, __m256i wb) {
    return _mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb));
  };
  auto ag = [&](__m256i t) { return _mm256_and_si256(_mm256_srli_epi32(t, 8), m); };
  sums->rbTop = sum(_mm256_and_si256(t00, m), _mm256_and_si256(t01, m), nwx, wx);
  sums->rbBottom = sum(_mm256_and_si256(t10, m), _mm256_and_si256(t11, m), nwx, wx);
  sums->agTop = sum(ag(t00), ag(t01), nwx, wx);
  sums->agBottom = sum(ag(t10), ag(t11), nwx, wx);
  auto vertical = [&](__m256i top, __m256i bottom) {
    return _mm256_srli_epi16(sum(_mm256_srli_epi16(top, 8), _mm256_srli_epi16(bottom, 8), wyTop, wyBottom), 8);
  };
  return _mm256_or_si256(vertical(sums->rbTop, sums->rbBottom),
                         _mm256_slli_epi32(vertical(sums->agTop, sums->agBottom), 8));
}

// (256 - f, f) of 32-bit lanes f as the 16-bit pairs the vertical lerp takes.
DM_INLINE void VerticalWeights(__m256i fy, __m256i* top, __m256i* bottom) {
  *bottom = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
  *top = _mm256_sub_epi16(_mm256_set1_epi16(256), *bottom);
}

// Eight texels by index: loads into lanes cost less than the gather instruction here.
DM_INLINE __m256i Gather8(const uint32_t* base, __m256i idx) {
  alignas(32) uint32_t i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), idx);
  return _mm256_setr_epi32(static_cast<int>(base[i[0]]), static_cast<int>(base[i[1]]), static_cast<int>(base[i[2]]),
                           static_cast<int>(base[i[3]]), static_cast<int>(base[i[4]]), static_cast<int>(base[i[5]]),
                           static_cast<int>(base[i[6]]), static_cast<int>(base[i[7]]));
}

// The texel pairs (i, i + 1) of eight indices, one 64-bit load each, split into the left and
// the right texels: half the loads of taking them one by one. No index may be a row's last
// column (its right-hand texel wraps to the row's first).
DM_INLINE void GatherPairs8(const uint32_t* base, __m256i idx, __m256i* left, __m256i* right) {
  alignas(32) uint32_t i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), idx);
  auto pair = [&](int a, int b) {
    const __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i[a])));
    return _mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(base + i[b])));
  };
  // Lanes 0 and 1 (4 and 5) in a, 2 and 3 (6 and 7) in b: texel, right-hand texel, texel, ...
  const __m256 a = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(0, 1)), pair(4, 5), 1);
  const __m256 b = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(2, 3)), pair(6, 7), 1);
  *left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  *right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}
// True when no column of x is the last one of its row.
DM_INLINE bool NoneLast(__m256i x, __m256i umask) {
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(x, umask)) == 0;
}

// How far eight texel columns lie from the first (rel: their offsets from it): 8 when all
// within 0..7, 16 when within 0..15, else 0 (further, behind, or wrapped).
DM_INLINE int Spread(__m256i x, uint32_t first, __m256i* rel) {
  *rel = _mm256_sub_epi32(x, _mm256_set1_epi32(static_cast<int>(first)));
  const __m256i seven = _mm256_set1_epi32(7), fifteen = _mm256_set1_epi32(15);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(*rel, seven), seven)) == -1) return 8;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_max_epu32(*rel, fifteen), fifteen)) == -1) return 16;
  return 0;
}
// The texels at offsets rel from at, by permutes of one load (offsets 0..7) or two (0..15):
// far cheaper than loading them one by one.
DM_INLINE __m256i Pick8(const uint32_t* at, __m256i rel) {
  return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), rel);
}
// (high: the lanes whose offsets are above 7.)
DM_INLINE __m256i Pick16(const uint32_t* at, __m256i rel, __m256i high) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 8));
  return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, rel), _mm256_permutevar8x32_epi32(b, rel), high);
}
// Which of those fetches the columns x of one row take; `extra` more columns after each are read
// too (1 for the right-hand texels of linear samples), so the window must end that far inside
// the row.
DM_INLINE int RowWindow(const DrawCtx& c, __m256i x, uint32_t extra, uint32_t* first, __m256i* rel) {
  *first = static_cast<uint32_t>(_mm256_cvtsi256_si32(x));
  const int spread = Spread(x, *first, rel);
  if (spread == 8 && *first + 7 + extra <= c.umask) return 8;
  if (spread != 0 && *first + 15 + extra <= c.umask) return 16;
  return 0;
}

// The keyed rule for eight samples of which some touch keyed texels (zero in colour and weight
// in the key copy): the exact weighted sums, sum * 255 / alpha sum by the reciprocal and the
// rounding Renormalise uses; samples with no keyed texel keep the truncated value o->t, wholly
// keyed ones are not drawn. The sums are exact in floats: the horizontal sums are below 2^16,
// the vertical weights at most 256, and the totals below 2^24.
DM_INLINE void RenormaliseAtEdges(const Sums8& s, __m256i fy16, Oct* o) {
  const __m256i m16 = _mm256_set1_epi32(0xFFFF);
  const __m256 wyB = _mm256_cvtepi32_ps(_mm256_and_si256(fy16, m16));
  const __m256 wyT = _mm256_sub_ps(_mm256_set1_ps(256.0f), wyB);
  auto exact = [&](__m256i top, __m256i bottom, bool high) {
    auto half = [&](__m256i v) { return _mm256_cvtepi32_ps(high ? _mm256_srli_epi32(v, 16) : _mm256_and_si256(v, m16)); };
    return _mm256_add_ps(_mm256_mul_ps(half(top), wyT), _mm256_mul_ps(half(bottom), wyB));
  };
  const __m256 alpha = exact(s.agTop, s.agBottom, true);
  const __m256 a = _mm256_max_ps(alpha, _mm256_set1_ps(1.0f));
  __m256 r = _mm256_rcp_ps(a);
  r = _mm256_mul_ps(r, _mm256_sub_ps(_mm256_set1_ps(2.0f), _mm256_mul_ps(a, r)));  // one Newton step
  r = _mm256_mul_ps(r, _mm256_set1_ps(255.0f));
  const __m256i m8 = _mm256_set1_epi32(255);
  auto channel = [&](__m256 sum, int shift) {
    const __m256i v = _mm256_cvtps_epi32(_mm256_mul_ps(sum, r));
    return _mm256_slli_epi32(_mm256_min_epi32(v, m8), shift);
  };
  const __m256i rgb = _mm256_or_si256(_mm256_or_si256(channel(exact(s.rbTop, s.rbBottom, false), 0),
                                                      channel(exact(s.agTop, s.agBottom, false), 8)),
                                      channel(exact(s.rbTop, s.rbBottom, true), 16));
  const __m256i whole = _mm256_castps_si256(_mm256_cmp_ps(alpha, _mm256_set1_ps(255.0f * 65536.0f), _CMP_EQ_OQ));
  o->t = _mm256_blendv_epi8(rgb, o->t, whole);
  o->keep = _mm256_castps_si256(_mm256_cmp_ps(alpha, _mm256_setzero_ps(), _CMP_NEQ_OQ));
}

// The linear filter of eight samples from their four texels each, with the keyed rule.
// Unkeyed, the channels are filtered as the blend takes them (16-bit, pixels 0, 1, 4, 5 in lo and
// 2, 3, 6, 7 in hi): the same lerps, without splitting and joining the channels; uniformWy: the
// vertical weights are the same for all eight.
template <Sampler S, bool UniformWy>
DM_INLINE void FilterLinear8(__m256i t00, __m256i t01, __m256i t10, __m256i t11, __m256i wx, __m256i nwx,
                             __m256i wyTop, __m256i wyBottom, Oct* o) {
  if constexpr (S == Sampler::Linear) {
    const __m256i z = _mm256_setzero_si256();
    auto half = [&](bool high, __m256i w, __m256i nw, __m256i wt, __m256i wb) {
      auto un = [&](__m256i t) { return high ? _mm256_unpackhi_epi8(t, z) : _mm256_unpacklo_epi8(t, z); };
      const __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(un(t00), nw), _mm256_mullo_epi16(un(t01), w));
      const __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(un(t10), nw), _mm256_mullo_epi16(un(t11), w));
      return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(top, 8), wt),
                                                _mm256_mullo_epi16(_mm256_srli_epi16(bottom, 8), wb)),
                               8);
    };
    if constexpr (UniformWy) {
      o->lo = half(false, _mm256_unpacklo_epi32(wx, wx), _mm256_unpacklo_epi32(nwx, nwx), wyTop, wyBottom);
      o->hi = half(true, _mm256_unpackhi_epi32(wx, wx), _mm256_unpackhi_epi32(nwx, nwx), wyTop, wyBottom);
    } else {
      o->lo = half(false, _mm256_unpacklo_epi32(wx, wx), _mm256_unpacklo_epi32(nwx, nwx),
                   _mm256_unpacklo_epi32(wyTop, wyTop), _mm256_unpacklo_epi32(wyBottom, wyBottom));
      o->hi = half(true, _mm256_unpackhi_epi32(wx, wx), _mm256_unpackhi_epi32(nwx, nwx),
                   _mm256_unpackhi_epi32(wyTop, wyTop), _mm256_unpackhi_epi32(wyBottom, wyBottom));
    }
    return;
  }
  if constexpr (S == Sampler::LinearKey) {
    // Outside a sprite every texel is keyed: nothing to filter.
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t00, t01), _mm256_or_si256(t10, t11));
    if (_mm256_movemask_ps(_mm256_castsi256_ps(any)) == 0) {
      o->keep = _mm256_setzero_si256();
      return;
    }
  }
  Sums8 sums;
  o->t = Bilinear8(t00, t01, t10, t11, wx, nwx, wyTop, wyBottom, &sums);
  if constexpr (S == Sampler::LinearKey) {
    const __m256i all = _mm256_and_si256(_mm256_and_si256(t00, t01), _mm256_and_si256(t10, t11));
    if (_mm256_movemask_ps(_mm256_castsi256_ps(all)) != 0xFF) RenormaliseAtEdges(sums, wyBottom, o);
  }
}

// What a group's samples take from their columns alone: the same for every row of an upright
// rectangle, so there it is worked out once for all rows.
struct Columns8 {
  __m256i x;         // the columns, wrapped
  __m256i rel;       // their offsets from `first` (window 8 or 16)
  __m256i high;      // window 16: the lanes whose offsets are above 7
  __m256i wx, nwx;   // linear: the horizontal weight pairs f and 256 - f
  uint32_t first;
  int window;        // 8 or 16: one or two loads and permutes; 1: texel pairs by index; 0: by index
};
template <Sampler S>
DM_INLINE void ColumnsAt(const DrawCtx& c, uint32_t u, __m256i kdu, Columns8* k) {
  const __m256i umask = _mm256_set1_epi32(static_cast<int>(c.umask));
  const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), kdu);
  k->x = _mm256_and_si256(_mm256_srli_epi32(uu, 16), umask);
  if constexpr (S == Sampler::Linear || S == Sampler::LinearKey) {
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), _mm256_set1_epi32(255));
    k->wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    k->nwx = _mm256_sub_epi16(_mm256_set1_epi16(256), k->wx);
    k->window = RowWindow(c, k->x, 1, &k->first, &k->rel);
    if (k->window == 0 && NoneLast(k->x, umask)) k->window = 1;
  } else {
    k->window = RowWindow(c, k->x, 0, &k->first, &k->rel);
  }
  k->high = _mm256_cmpgt_epi32(k->rel, _mm256_set1_epi32(7));
}

// The same where every group is known to lie within eight columns of its first, inside the row.
template <Sampler S>
DM_INLINE void NarrowColumnsAt(const DrawCtx& c, uint32_t u, __m256i kdu, Columns8* k) {
  const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), kdu);
  k->x = _mm256_and_si256(_mm256_srli_epi32(uu, 16), _mm256_set1_epi32(static_cast<int>(c.umask)));
  if constexpr (S == Sampler::Linear || S == Sampler::LinearKey) {
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), _mm256_set1_epi32(255));
    k->wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    k->nwx = _mm256_sub_epi16(_mm256_set1_epi16(256), k->wx);
  }
  k->first = static_cast<uint32_t>(_mm256_cvtsi256_si32(k->x));
  k->rel = _mm256_sub_epi32(k->x, _mm256_set1_epi32(static_cast<int>(k->first)));
  k->window = 8;
}

// Eight samples of one texel row (v the same for all) from their columns.
template <Sampler S>
DM_INLINE void SampleRow8(const DrawCtx& c, const Rows& rows, const Columns8& k, __m256i wyTop, __m256i wyBottom,
                          Oct* o) {
  o->keep = _mm256_set1_epi32(-1);
  if constexpr (S == Sampler::None) {
    o->t = _mm256_set1_epi32(0x00FFFFFF);
  } else if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
    switch (k.window) {
      case 8: o->t = Pick8(rows.r0 + k.first, k.rel); break;
      case 16: o->t = Pick16(rows.r0 + k.first, k.rel, k.high); break;
      default: o->t = Gather8(rows.r0, k.x);
    }
    if constexpr (S == Sampler::PointKey) o->keep = _mm256_srai_epi32(o->t, 31);
  } else {
    __m256i t00, t01, t10, t11;
    if (k.window == 8) {
      t00 = Pick8(rows.r0 + k.first, k.rel);
      t01 = Pick8(rows.r0 + k.first + 1, k.rel);
      t10 = Pick8(rows.r1 + k.first, k.rel);
      t11 = Pick8(rows.r1 + k.first + 1, k.rel);
    } else if (k.window == 16) {
      t00 = Pick16(rows.r0 + k.first, k.rel, k.high);
      t01 = Pick16(rows.r0 + k.first + 1, k.rel, k.high);
      t10 = Pick16(rows.r1 + k.first, k.rel, k.high);
      t11 = Pick16(rows.r1 + k.first + 1, k.rel, k.high);
    } else if (k.window == 1) {
      GatherPairs8(rows.r0, k.x, &t00, &t01);
      GatherPairs8(rows.r1, k.x, &t10, &t11);
    } else {
      const __m256i x1 = _mm256_and_si256(_mm256_add_epi32(k.x, _mm256_set1_epi32(1)),
                                          _mm256_set1_epi32(static_cast<int>(c.umask)));
      t00 = Gather8(rows.r0, k.x);
      t01 = Gather8(rows.r0, x1);
      t10 = Gather8(rows.r1, k.x);
      t11 = Gather8(rows.r1, x1);
    }
    FilterLinear8<S, true>(t00, t01, t10, t11, k.wx, k.nwx, wyTop, wyBottom, o);
  }
}

// Eight samples from u and v on where v varies, the steps k * du and k * dv of the lanes given.
template <Sampler S>
DM_INLINE void SampleTurned8(const DrawCtx& c, const uint32_t* tex, uint32_t u, uint32_t v, __m256i kdu, __m256i kdv,
                             Oct* o) {
  o->keep = _mm256_set1_epi32(-1);
  const __m256i umask = _mm256_set1_epi32(static_cast<int>(c.umask));
  const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), kdu);
  const __m256i x0 = _mm256_and_si256(_mm256_srli_epi32(uu, 16), umask);
  const __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), kdv);
  const __m256i y0 = _mm256_and_si256(_mm256_srli_epi32(vv, 16), _mm256_set1_epi32(static_cast<int>(c.vmask)));
  const __m128i shift = _mm_cvtsi32_si128(c.tshift);
  if constexpr (S == Sampler::None) {
    o->t = _mm256_set1_epi32(0x00FFFFFF);
  } else if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
    o->t = Gather8(tex, _mm256_or_si256(_mm256_sll_epi32(y0, shift), x0));
    if constexpr (S == Sampler::PointKey) o->keep = _mm256_srai_epi32(o->t, 31);
  } else {
    const __m256i x1 = _mm256_and_si256(_mm256_add_epi32(x0, _mm256_set1_epi32(1)), umask);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 8), _mm256_set1_epi32(255));
    const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    const __m256i nwx = _mm256_sub_epi16(_mm256_set1_epi16(256), wx);
    __m256i t00, t01, t10, t11, wyTop, wyBottom;
    const __m256i y1 = _mm256_and_si256(_mm256_add_epi32(y0, _mm256_set1_epi32(1)),
                                        _mm256_set1_epi32(static_cast<int>(c.vmask)));
    const __m256i o0 = _mm256_sll_epi32(y0, shift), o1 = _mm256_sll_epi32(y1, shift);
    if (NoneLast(x0, umask)) {
      GatherPairs8(tex, _mm256_or_si256(o0, x0), &t00, &t01);
      GatherPairs8(tex, _mm256_or_si256(o1, x0), &t10, &t11);
    } else {
      t00 = Gather8(tex, _mm256_or_si256(o0, x0));
      t01 = Gather8(tex, _mm256_or_si256(o0, x1));
      t10 = Gather8(tex, _mm256_or_si256(o1, x0));
      t11 = Gather8(tex, _mm256_or_si256(o1, x1));
    }
    VerticalWeights(_mm256_and_si256(_mm256_srli_epi32(vv, 8), _mm256_set1_epi32(255)), &wyTop, &wyBottom);
    FilterLinear8<S, false>(t00, t01, t10, t11, wx, nwx, wyTop, wyBottom, o);
  }
}

// The blend's constants, read from memory where a loop needs them: the compiler would otherwise
// rebuild them in every group once it runs short of registers.
struct Consts8 {
  __m256i k128, k257, k255, rgb;
};
const Consts8 kConsts8 = {_mm256_set1_epi16(128), _mm256_set1_epi16(257), _mm256_set1_epi16(255),
                          _mm256_set1_epi32(0x00FFFFFF)};
DM_INLINE const Consts8& Constants8() {
  const Consts8* p = &kConsts8;
  asm("" : "+r"(p));
  return *p;
}

// Shades eight samples with their colours (16-bit channels: pixels 0, 1, 4, 5 in lo, 2, 3, 6, 7
// in hi) and blends them into the eight target pixels at d.
// Masked: only the lanes given are read and written (the last one to seven pixels of a span).
template <Sampler S, Shade H, bool AlphaInterp, Blend B, bool Masked = false>
DM_INLINE void ShadeBlend8(const Oct& o, __m256i colourLo, __m256i colourHi, __m256i constAlpha, uint32_t* d,
                           __m256i lanes = _mm256_set1_epi32(-1)) {
  constexpr bool Keyed = S == Sampler::PointKey || S == Sampler::LinearKey;
  constexpr bool NeedTarget = Keyed || B != Blend::Opaque;
  const __m256i z = _mm256_setzero_si256();
  const Consts8& k = Constants8();
  __m256i d8 = z;
  if constexpr (NeedTarget) {
    if constexpr (Masked) d8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes);
    else d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  }
  if constexpr (H == Shade::White && B != Blend::Alpha) {
    // Nothing to scale: the texels as they are.
    const __m256i t = S == Sampler::Linear ? _mm256_packus_epi16(o.lo, o.hi) : o.t;
    __m256i out = B == Blend::Opaque ? t : _mm256_adds_epu8(d8, t);
    out = _mm256_and_si256(out, k.rgb);
    if constexpr (Keyed) out = _mm256_blendv_epi8(d8, out, o.keep);
    if constexpr (Masked) _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, out);
    else _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
    return;
  }
  __m256i lo, hi;
  if constexpr (S == Sampler::Linear) {
    lo = o.lo;
    hi = o.hi;
  } else {
    lo = _mm256_unpacklo_epi8(o.t, z);
    hi = _mm256_unpackhi_epi8(o.t, z);
  }
  auto div255 = [&](__m256i p) { return _mm256_mulhi_epu16(p, k.k257); };
  const __m256i k128 = k.k128;
  if constexpr (H != Shade::White) {
    lo = div255(_mm256_add_epi16(_mm256_mullo_epi16(lo, colourLo), k128));
    hi = div255(_mm256_add_epi16(_mm256_mullo_epi16(hi, colourHi), k128));
  }
  __m256i out;
  if constexpr (B == Blend::Opaque) {
    out = _mm256_packus_epi16(lo, hi);
  } else if constexpr (B == Blend::Add) {
    out = _mm256_adds_epu8(d8, _mm256_packus_epi16(lo, hi));
  } else {
    const __m256i k255 = k.k255;
    auto mix = [&](__m256i t, __m256i dd, __m256i a) {
      const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(t, a), _mm256_mullo_epi16(dd, _mm256_sub_epi16(k255, a)));
      return div255(_mm256_add_epi16(x, k128));
    };
    const __m256i aLo = AlphaInterp ? _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(colourLo, 0xFF), 0xFF) : constAlpha;
    const __m256i aHi = AlphaInterp ? _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(colourHi, 0xFF), 0xFF) : constAlpha;
    out = _mm256_packus_epi16(mix(lo, _mm256_unpacklo_epi8(d8, z), aLo), mix(hi, _mm256_unpackhi_epi8(d8, z), aHi));
  }
  out = _mm256_and_si256(out, k.rgb);
  if constexpr (Keyed) out = _mm256_blendv_epi8(d8, out, o.keep);
  if constexpr (Masked) _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, out);
  else _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
  (void)lanes;
}
#endif

// The rows of a span (one, or those of an upright rectangle): what is the same for every row is
// worked out once, so a short row (a glyph's eight pixels) costs little more than its pixels.
// Many: more than one row (a lone row, most of them, takes a leaner set-up).
template <Sampler S, Shade H, bool AlphaInterp, Blend B, bool ConstV, bool Many>
DM_INLINE void DrawRows(const DrawCtx& c, const SpanState& s) {
  constexpr bool Keyed = S == Sampler::PointKey || S == Sampler::LinearKey;
  const uint32_t* tex = Keyed ? c.ktex : c.tex;
  const uint32_t du = static_cast<uint32_t>(s.du), dv = static_cast<uint32_t>(s.dv);
  const uint32_t u0 = static_cast<uint32_t>(s.u);
  const int n = s.n, rowCount = Many ? s.rows : 1;
  const ptrdiff_t pitch = s.pitch;
  uint32_t* dstRow = s.dst;
  // Row r > 0 takes v from the row plane; a lone row takes s.v (the same as row 0's).
  uint64_t vRow = s.vRow;
  const uint64_t vRowStep = s.vRowStep;
  uint32_t vFirst = static_cast<uint32_t>(s.v);
  const __m128i acc0 = _mm_set_epi32(s.a, s.r, s.g, s.b);
  const __m128i step = _mm_set_epi32(AlphaInterp ? s.da : 0, s.dr, s.dg, s.db);
  const __m128i constColour = _mm_set_epi16(0, 0, 0, 0, 255, static_cast<short>(c.cr), static_cast<short>(c.cg),
                                            static_cast<short>(c.cb));
  const __m128i constColour2 = _mm_unpacklo_epi64(constColour, constColour);
  const __m128i constAlpha = _mm_set1_epi16(static_cast<short>(c.ca));
  // A 1:1 point run that does not wrap reads its texels a group at a time.
  bool straight = false;
  const uint32_t x0 = (u0 >> 16) & c.umask;
  // A lone row stepping at most a texel a pixel and not wrapping: every group's texels lie
  // within eight columns of its first (and one more for the right-hand ones) inside the row.
  bool narrow = false;
  if constexpr (!Many && ConstV && S != Sampler::None) {
    const uint64_t period = static_cast<uint64_t>(c.umask + 1) << 16;
    const uint64_t last = (u0 & (period - 1)) + static_cast<uint64_t>(n - 1) * du;
    narrow = du <= 0x10000u && (last >> 16) + 8 <= c.umask;
  }
  if constexpr ((S == Sampler::Point || S == Sampler::PointKey) && ConstV)
    straight = du == 0x10000u && x0 + static_cast<uint32_t>(n) - 1 <= c.umask;
#if defined(__AVX2__)
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i kdu = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du)));
  const __m256i kdv = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv)));
  // Pixels k and k + 4 of a group in the two halves, as the 16-bit packs want them.
  const __m256i step1 = _mm256_broadcastsi128_si256(step);
  const __m256i step8 = _mm256_broadcastsi128_si256(_mm_slli_epi32(step, 3));
  const __m256i halfOffset = _mm256_inserti128_si256(_mm256_setzero_si256(), _mm_slli_epi32(step, 2), 1);
  const __m256i constColour8 = _mm256_broadcastsi128_si256(constColour2);
  const __m256i constAlpha8 = _mm256_broadcastsi128_si256(constAlpha);
  // The last group's lanes (all of them when the span is a whole number of groups).
  const int tailLeft = n & 7;
  const __m256i tailLanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(tailLeft ? tailLeft : 8), lanes);
  const int whole = n & ~7;
  // The rows of an upright rectangle share their columns: worked out once.
  constexpr int kMaxGroups = 80;
  alignas(32) Columns8 shared[ConstV && Many && S != Sampler::None ? kMaxGroups : 1];
  const Columns8* cols = nullptr;
  if constexpr (ConstV && Many && S != Sampler::None) {
    if (!straight && n <= 8 * kMaxGroups) {
      uint32_t uc = u0;
      for (int g = 0; g < (n + 7) / 8; ++g, uc += 8 * du) ColumnsAt<S>(c, uc, kdu, &shared[g]);
      cols = shared;
    }
  }
#endif
#if defined(__AVX2__)
  if constexpr ((S == Sampler::Point || S == Sampler::PointKey) && ConstV && H != Shade::Gouraud && !AlphaInterp) {
    // 1:1 rows (glyphs, most of them eight pixels wide): texels straight from the row.
    if (straight) {
      for (int row = 0; row < rowCount; ++row, dstRow += pitch) {
        const uint32_t vr = row == 0 ? vFirst : static_cast<uint32_t>(vRow >> 16);
        vRow += vRowStep;
        const uint32_t* texels = tex + ((((vr >> 16) & c.vmask)) << c.tshift) + x0;
        int i = 0;
        for (; i < whole; i += 8) {
          Oct o;
          o.t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
          o.keep = S == Sampler::PointKey ? _mm256_srai_epi32(o.t, 31) : _mm256_set1_epi32(-1);
          if constexpr (S == Sampler::PointKey)
            if (_mm256_movemask_epi8(o.keep) == 0) continue;
          ShadeBlend8<S, H, AlphaInterp, B>(o, constColour8, constColour8, constAlpha8, dstRow + i);
        }
        if (tailLeft) {
          // Texels are read within their rows whatever the lane; the target only where drawn.
          Oct o;
          o.t = _mm256_maskload_epi32(reinterpret_cast<const int*>(texels + i), tailLanes);
          o.keep = S == Sampler::PointKey ? _mm256_and_si256(_mm256_srai_epi32(o.t, 31), tailLanes) : tailLanes;
          if (_mm256_movemask_epi8(o.keep) != 0)
            ShadeBlend8<S, H, AlphaInterp, B, true>(o, constColour8, constColour8, constAlpha8, dstRow + i, tailLanes);
        }
      }
      return;
    }
  }
#endif
  for (int row = 0; row < rowCount; ++row, dstRow += pitch) {
    const uint32_t vStart = row == 0 ? vFirst : static_cast<uint32_t>(vRow >> 16);
    vRow += vRowStep;
    uint32_t u = u0, v = vStart;
    Rows rows{};
    if constexpr (S != Sampler::None && ConstV) rows = RowsAt(tex, c, v);
    const uint32_t* run = rows.r0 + x0;
    __m128i acc = acc0;
    uint32_t* dst = dstRow;
    int i = 0;
#if defined(__AVX2__)
    const Columns8* col = cols;
    // Pixels k and k + 4 of the group's colours, stepped a group at a time.
    __m256i acc8 = _mm256_add_epi32(_mm256_broadcastsi128_si256(acc), halfOffset);
    __m256i wyTop = _mm256_setzero_si256(), wyBottom = wyTop;
    if constexpr (ConstV && (S == Sampler::Linear || S == Sampler::LinearKey))
      VerticalWeights(_mm256_set1_epi32(static_cast<int>(rows.fy)), &wyTop, &wyBottom);
    auto group = [&](int at, bool last) DM_INLINE_LAMBDA {
      uint32_t* d = dst + at;
      Oct o;
      if constexpr (!ConstV) {
        SampleTurned8<S>(c, tex, u, v, kdu, kdv, &o);
      } else {
        bool done = false;
        if constexpr (S == Sampler::Point || S == Sampler::PointKey) {
          if (straight && !last) {
            o.t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + at));
            o.keep = S == Sampler::PointKey ? _mm256_srai_epi32(o.t, 31) : _mm256_set1_epi32(-1);
            done = true;
          }
        }
        if (!done) {
          if (cols) {
            SampleRow8<S>(c, rows, *col++, wyTop, wyBottom, &o);
          } else if (narrow) {
            Columns8 k;
            NarrowColumnsAt<S>(c, u, kdu, &k);
            SampleRow8<S>(c, rows, k, wyTop, wyBottom, &o);
          } else {
            Columns8 k;
            ColumnsAt<S>(c, u, kdu, &k);
            SampleRow8<S>(c, rows, k, wyTop, wyBottom, &o);
          }
        }
      }
      u += 8 * du;
      v += 8 * dv;
      __m256i colourLo = constColour8, colourHi = constColour8;
      if constexpr (H == Shade::Gouraud || AlphaInterp) {
        const __m256i a0 = acc8;
        const __m256i a1 = _mm256_add_epi32(a0, step1);
        const __m256i a2 = _mm256_add_epi32(a1, step1);
        const __m256i a3 = _mm256_add_epi32(a2, step1);
        colourLo = _mm256_packs_epi32(_mm256_srli_epi32(a0, 16), _mm256_srli_epi32(a1, 16));
        colourHi = _mm256_packs_epi32(_mm256_srli_epi32(a2, 16), _mm256_srli_epi32(a3, 16));
        acc8 = _mm256_add_epi32(acc8, step8);
      }
      if (last) {
        // Texels are read within their rows whatever the lane; the target only where drawn.
        if constexpr (Keyed) {
          o.keep = _mm256_and_si256(o.keep, tailLanes);
          if (_mm256_movemask_epi8(o.keep) == 0) return;
        }
        ShadeBlend8<S, H, AlphaInterp, B, true>(o, colourLo, colourHi, constAlpha8, d, tailLanes);
        return;
      }
      if constexpr (Keyed)
        if (_mm256_movemask_epi8(o.keep) == 0) return;
      ShadeBlend8<S, H, AlphaInterp, B>(o, colourLo, colourHi, constAlpha8, d);
    };
    for (; i < whole; i += 8) group(i, false);
    if (tailLeft) group(i, true);
#else
    alignas(16) uint32_t tail[4] = {};
    for (; i < n; i += 4) {
      const int left = n - i;
      uint32_t* d = dst + i;
      // The last one to three pixels go through a copy, so nothing past the span is touched.
      if (left < 4) {
        for (int k = 0; k < left; ++k) tail[k] = d[k];
        d = tail;
      }
      const bool whole = straight && left >= 4;
      const Quad q = Sample4<S, ConstV>(c, tex, rows, whole, whole ? run + i : nullptr, u, v, du, dv);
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
      // Four wholly keyed samples leave the target as it is: not even read.
      if constexpr (Keyed)
        if (_mm_movemask_epi8(q.keep) == 0) continue;
      ShadeBlend4<S, H, AlphaInterp, B>(q, colourLo, colourHi, constAlpha, d);
      if (left < 4)
        for (int k = 0; k < left; ++k) dst[i + k] = tail[k];
    }
#endif
  }
}

// One row or many, each with a set-up of its own.
template <Sampler S, Shade H, bool AlphaInterp, Blend B, bool Many>
__attribute__((noinline)) void SpanOf(const DrawCtx& ctx, const SpanState& s) {
  // Local copies: stores into the target cannot alias them, so their fields stay in registers.
  const DrawCtx c = ctx;
  const SpanState st = s;
  if (st.dv == 0) DrawRows<S, H, AlphaInterp, B, true, Many>(c, st);
  else DrawRows<S, H, AlphaInterp, B, false, Many>(c, st);
}

template <Sampler S, Shade H, bool AlphaInterp, Blend B>
void Span(const DrawCtx& ctx, SpanState& s) {
  if (s.rows > 1) SpanOf<S, H, AlphaInterp, B, true>(ctx, s);
  else SpanOf<S, H, AlphaInterp, B, false>(ctx, s);
}

template <int I>
constexpr SpanFn Entry() {
  constexpr int blend = I % 4, ai = (I / 4) % 2, shade = (I / 8) % 3, pot = (I / 24) % 2, sampler = I / 48;
  if constexpr (pot == 1 && blend != static_cast<int>(Blend::Generic))
    return &Span<static_cast<Sampler>(sampler), static_cast<Shade>(shade), ai == 1, static_cast<Blend>(blend)>;
  return nullptr;
}
template <int... I>
constexpr auto MakeTable(std::integer_sequence<int, I...>) {
  return std::array<SpanFn, sizeof...(I)>{Entry<I>()...};
}
const auto kSpans = MakeTable(std::make_integer_sequence<int, kSpanCount>{});

}  // namespace
}  // namespace plat::raster::DM_SIMD_NS
