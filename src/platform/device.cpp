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
// table), so the per-pixel loops carry no state tests beyond what the routine needs. The states
// are resolved again only after one of them changed.
#include "platform/device.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/internal.h"
#include "platform/raster.h"

namespace plat {

using raster::Blend;
using raster::DrawCtx;
using raster::Sampler;
using raster::Shade;
using raster::SpanFn;
using raster::SpanState;

namespace {

// Texture-stage operation values.
constexpr uint32_t kTopDisable = 1, kTopSelectArg1 = 2, kTopSelectArg2 = 3, kTopModulate = 4;
// The cull mode reads back as "none": both windings draw.
constexpr uint32_t kCullNone = 1;
constexpr int kRsCullMode = 22;
constexpr uint32_t kAddressWrap = 1;

// The span routines in use: the widest the processor has, chosen once at start-up.
struct Paths {
  detail::SpanPath path;
  const SpanFn* simd;
  bool upright = true;
};
Paths StartPaths() {
  __builtin_cpu_init();
  if (raster::Avx2Spans() && __builtin_cpu_supports("avx2")) return {detail::SpanPath::Avx2, raster::Avx2Spans()};
  if (raster::Sse2Spans()) return {detail::SpanPath::Sse2, raster::Sse2Spans()};
  return {detail::SpanPath::Scalar, nullptr};
}
Paths g_paths = StartPaths();

SpanFn PickSpan(Sampler s, bool pot, Shade h, bool ai, Blend b) {
  const int i = raster::SpanIndex(s, pot, h, ai, b);
  if (g_paths.simd && g_paths.simd[i]) return g_paths.simd[i];
  return raster::ScalarSpans()[i];
}

// ---- Triangle setup -----------------------------------------------------------------------

constexpr double kCoordLimit = 16777216.0;

#define DM_SETUP_INLINE inline __attribute__((always_inline))

struct Vtx {
  double x, y;
  double attr[6];  // u, v (texel fixed units), r, g, b, a (0..256 scale, 8.16 fixed units)
};

// Power-of-two textures: the texture coordinates as integer planes over the target in units of
// 2^-32 texel, wrapped by 64-bit overflow (the period divides 2^64). u(x, y) = U0 + Udx x + Udy y.
struct TexPlane {
  uint64_t U0 = 0, V0 = 0, Udx = 0, Udy = 0, Vdx = 0, Vdy = 0;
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

// Truncation and floor: below 2^52 in magnitude by conversion to an integer (exact there; the
// sign of a zero result can differ from the library's, which no caller sees), else the library's.
inline double Trunc(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return std::trunc(v);
  return static_cast<double>(static_cast<int64_t>(v));
}
inline double Floor(double v) {
  const double t = Trunc(v);
  return t > v ? t - 1.0 : t;
}

// The same two for a period that is a power of two: the quotient (a product with the exact
// reciprocal, rounded as the quotient is), its floor (or truncation) and the product are
// exact, so the remainder equals fmod's, without its cost.
inline double ReducePow2(double v, double period) {
  if (v >= 0 && v < period) return v;
  if (!std::isfinite(v)) return 0.0;
  const double r = v - Floor(v * (1.0 / period)) * period;
  return r >= 0 && r < period ? r : 0.0;
}
inline double RemPow2(double v, double period) {
  if (std::fabs(v) < period) return v;
  return std::isfinite(v) ? v - Trunc(v * (1.0 / period)) * period : 0.0;
}

// RoundInt(ReducePow2(v, period)) as a plane origin (period a power of two that divides 2^64).
// The reduction takes a whole number of periods off v exactly, which the 64-bit wrap of the
// plane takes off anyway, and rounds the remainder half up: below 2^52 that is v + 0.5 (exact)
// rounded down, with no division.
inline uint64_t PlaneOrigin(double v, double period) {
  if (!(std::fabs(v) < 4503599627370496.0)) return static_cast<uint64_t>(RoundInt(ReducePow2(v, period)));
  const double h = v + 0.5;
  int64_t i = static_cast<int64_t>(h);
  i -= static_cast<double>(i) > h;
  return static_cast<uint64_t>(i);
}

inline int32_t ClampColour(double v) {
  if (!(v > 0)) return 0;
  if (v > 255.0 * 65536.0 + 65535.0) return 255 * 65536 + 65535;
  return static_cast<int32_t>(v);
}

// The texture gradients of a triangle and its plane (power-of-two textures); false when the
// triangle is degenerate or its gradients are not finite.
bool TexturePlane(const TriJob& job, const Vtx& p0, const Vtx& p1, const Vtx& p2, double gx[2], double gy[2],
                  double* biasU, double* biasV, TexPlane* plane) {
  const double area2 = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(area2 != 0) || !std::isfinite(area2)) return false;
  const double ex1 = p1.x - p0.x, ey1 = p1.y - p0.y, ex2 = p2.x - p0.x, ey2 = p2.y - p0.y;
  for (int k = 0; k < 2; ++k) {
    const double d1 = p1.attr[k] - p0.attr[k], d2 = p2.attr[k] - p0.attr[k];
    gx[k] = (d1 * ey2 - d2 * ey1) / area2;
    gy[k] = (d2 * ex1 - d1 * ex2) / area2;
    if (!std::isfinite(gx[k]) || !std::isfinite(gy[k])) return false;
  }
  *biasU = *biasV = 0;
  if (!job.linear) {
    // Ties on a texel border go to the side the quad runs towards.
    *biasU = gx[0] > 0 ? 1 : gx[0] < 0 ? -1 : gy[0] > 0 ? 1 : gy[0] < 0 ? -1 : 0;
    *biasV = gx[1] > 0 ? 1 : gx[1] < 0 ? -1 : gy[1] > 0 ? 1 : gy[1] < 0 ? -1 : 0;
  }
  if (job.pot) {
    const double k = 65536.0;
    auto axis = [&](int a, double bias, double period, uint64_t* base, uint64_t* ddx, uint64_t* ddy) {
      const double origin = (p0.attr[a] + bias - gx[a] * p0.x - gy[a] * p0.y) * k;
      *base = PlaneOrigin(origin, period * k);
      *ddx = static_cast<uint64_t>(RoundInt(RemPow2(gx[a] * k, period * k)));
      *ddy = static_cast<uint64_t>(RoundInt(RemPow2(gy[a] * k, period * k)));
    };
    const double half = job.linear ? -32768.0 : 0.0;
    axis(0, *biasU + half, job.periodU, &plane->U0, &plane->Udx, &plane->Udy);
    axis(1, *biasV + half, job.periodV, &plane->V0, &plane->Vdx, &plane->Vdy);
  }
  return true;
}

double ClampCoord(float v) { return std::clamp(static_cast<double>(v), -kCoordLimit, kCoordLimit); }

// The plane of an upright rectangle's first triangle (corners 0, 1, 2; corner 1 above corner 0,
// corner 2 beside it, u along x, v along y) straight from the corners: TexturePlane's numbers,
// without the terms that are zero there (a zero product taken as +0 can only change the sign of
// a zero gradient, which no result sees). The texture's sides are powers of two.
bool UprightPlane(const TLVertex* q, int tw, int th, bool linear, TexPlane* plane) {
  const double k = 65536.0;
  const double x0 = ClampCoord(q[0].sx), y0 = ClampCoord(q[0].sy);
  const double ex2 = ClampCoord(q[2].sx) - x0, ey1 = ClampCoord(q[1].sy) - y0;
  const double u0 = static_cast<double>(q[0].tu) * tw * k, v0 = static_cast<double>(q[0].tv) * th * k;
  const double du2 = static_cast<double>(q[2].tu) * tw * k - u0, dv1 = static_cast<double>(q[1].tv) * th * k - v0;
  const double area2 = 0.0 - ex2 * ey1;
  if (!(area2 != 0) || !std::isfinite(area2)) return false;
  // One texel per pixel (glyphs, most sprites): the quotient is exactly +-65536, as the products
  // are 65536 times the area's, rounded alike.
  auto gradient = [area2](double d, double e, double other) {
    if (d == 65536.0 * e) return 65536.0;
    if (d == -65536.0 * e) return -65536.0;
    return (0.0 - d * other) / area2;
  };
  const double gxu = gradient(du2, ex2, ey1), gyv = gradient(dv1, ey1, ex2);
  if (!std::isfinite(gxu) || !std::isfinite(gyv)) return false;
  double biasU = 0, biasV = 0;
  if (!linear) {
    biasU = gxu > 0 ? 1 : gxu < 0 ? -1 : 0;
    biasV = gyv > 0 ? 1 : gyv < 0 ? -1 : 0;
  }
  const double half = linear ? -32768.0 : 0.0;
  const double offsetU = biasU + half, offsetV = biasV + half;  // summed as TexturePlane sums them
  const double periodU = tw * k * k, periodV = th * k * k;
  plane->U0 = PlaneOrigin((u0 + offsetU - gxu * x0) * k, periodU);
  plane->Udx = static_cast<uint64_t>(RoundInt(RemPow2(gxu * k, periodU)));
  plane->V0 = PlaneOrigin((v0 + offsetV - gyv * y0) * k, periodV);
  plane->Vdy = static_cast<uint64_t>(RoundInt(RemPow2(gyv * k, periodV)));
  plane->Udy = plane->Vdx = 0;
  return true;
}

// A triangle made ready to be drawn row by row: its vertices sorted by y, its edges, the
// gradients of its attributes and its texture plane.
// Held by value (no pointers into the corners), so the row loops keep it in registers across
// the span calls.
struct TriRows {
  Vtx p0;  // the first corner: the attribute planes' origin
  double ax, ay, bx, by;  // the top and middle corners
  int y0, y1;
  bool longLeft;
  double slopeAC, slopeAB, slopeBC;
  double gx[6], gy[6];
  double biasU, biasV;
  int32_t lo[6], hi[6], step[6];  // colour ranges and steps along x
  TexPlane plane;
  uint32_t du16, dv16;
};

// False when the triangle draws nothing. `shared`, when given, is the texture plane of the
// whole quad (a parallelogram in position and texture), so both triangles sample alike.
bool SetUpTriangle(const TriJob& job, const Vtx& p0, const Vtx& p1, const Vtx& p2, const TexPlane* shared,
                   TriRows* r) {
  const double area2 = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(area2 != 0) || !std::isfinite(area2)) return false;
  Surface& t = *job.target;
  const int W = t.Width(), H = t.Height();
  // Sort by y.
  const Vtx* A = &p0;
  const Vtx* B = &p1;
  const Vtx* C = &p2;
  if (B->y < A->y) std::swap(A, B);
  if (C->y < A->y) std::swap(A, C);
  if (C->y < B->y) std::swap(B, C);
  r->y0 = static_cast<int>(std::max(0.0, std::ceil(A->y)));
  r->y1 = static_cast<int>(std::min(static_cast<double>(H), std::ceil(C->y)));
  if (r->y0 >= r->y1) return false;
  const double minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
  if (maxx < 0 || minx > W) return false;
  r->p0 = p0;
  r->ax = A->x;
  r->ay = A->y;
  r->bx = B->x;
  r->by = B->y;

  // Attribute planes: a(x, y) = a0 + dx * (x - x0) + dy * (y - y0).
  double* gx = r->gx;
  double* gy = r->gy;
  const double ex1 = p1.x - p0.x, ey1 = p1.y - p0.y, ex2 = p2.x - p0.x, ey2 = p2.y - p0.y;
  int first = job.textured ? 0 : 2;
  int last = job.alphaInterp ? 6 : (job.gouraud ? 5 : 2);
  for (int k = std::max(first, 2); k < last; ++k) {
    if (k >= 2 && k <= 4 && !job.gouraud) continue;
    const double d1 = p1.attr[k] - p0.attr[k], d2 = p2.attr[k] - p0.attr[k];
    gx[k] = (d1 * ey2 - d2 * ey1) / area2;
    gy[k] = (d2 * ex1 - d1 * ex2) / area2;
    if (!std::isfinite(gx[k]) || !std::isfinite(gy[k])) return false;
  }
  r->biasU = r->biasV = 0;
  if (job.textured && !TexturePlane(job, p0, p1, p2, gx, gy, &r->biasU, &r->biasV, &r->plane)) return false;
  if (shared) r->plane = *shared;
  // Colour range of the triangle: interpolated values stay inside it.
  for (int k = 2; k < 6; ++k) {
    r->lo[k] = ClampColour(std::min({p0.attr[k], p1.attr[k], p2.attr[k]}));
    r->hi[k] = ClampColour(std::max({p0.attr[k], p1.attr[k], p2.attr[k]}));
    const bool used = k < 5 ? job.gouraud : job.alphaInterp;
    r->step[k] = used ? static_cast<int32_t>(std::clamp(gx[k], -1073741824.0, 1073741824.0)) : 0;
  }

  // Which side the long edge A-C lies on.
  const double cross = (B->x - A->x) * (C->y - A->y) - (B->y - A->y) * (C->x - A->x);
  r->longLeft = cross > 0;
  r->slopeAC = (C->x - A->x) / (C->y - A->y);
  r->slopeAB = B->y > A->y ? (B->x - A->x) / (B->y - A->y) : 0;
  r->slopeBC = C->y > B->y ? (C->x - B->x) / (C->y - B->y) : 0;
  r->du16 = static_cast<uint32_t>(r->plane.Udx >> 16);
  r->dv16 = static_cast<uint32_t>(r->plane.Vdx >> 16);
  return true;
}

// The pixels [*xs, *xe) of row y that the triangle covers (the top-left rule).
DM_SETUP_INLINE void RowExtent(const TriRows& r, int y, int W, int* xs, int* xe) {
  const double wlimit = W + 1.0;
  auto ceilClamped = [&](double x) {
    x = x > -1.0 ? (x < wlimit ? x : wlimit) : -1.0;  // NaN-proof
    int i = static_cast<int>(x);
    if (i < x) ++i;
    return std::clamp(i, 0, W);
  };
  const double fy = y;
  const double xLong = r.ax + (fy - r.ay) * r.slopeAC;
  const double xShort = fy < r.by ? r.ax + (fy - r.ay) * r.slopeAB : r.bx + (fy - r.by) * r.slopeBC;
  const double xl = r.longLeft ? xLong : xShort, xr = r.longLeft ? xShort : xLong;
  *xs = ceilClamped(xl);
  *xe = ceilClamped(xr);
}

// The texture and colours of the span of row y from x = xs, n pixels.
DM_SETUP_INLINE void RowSpan(const TriJob& job, const TriRows& r, int y, int xs, int n, SpanState& s) {
  const double fy = y;
  const Vtx& p0 = r.p0;
  const double dx = xs - p0.x, dy = fy - p0.y;
  if (job.textured && job.pot) {
    // Every pixel of a row steps from the row's value at x = 0, so where a row starts (the
    // edge of this triangle or of its neighbour) does not change what a pixel samples. The
    // planes are integers: the rows step them exactly.
    const uint64_t ux = static_cast<uint64_t>(xs), uy = static_cast<uint64_t>(y);
    s.u = static_cast<uint32_t>((r.plane.U0 + r.plane.Udy * uy) >> 16) + static_cast<uint32_t>(ux) * r.du16;
    s.v = static_cast<uint32_t>((r.plane.V0 + r.plane.Vdy * uy) >> 16) + static_cast<uint32_t>(ux) * r.dv16;
    s.du = r.du16;
    s.dv = r.dv16;
  } else if (job.textured) {
    double u = p0.attr[0] + r.gx[0] * dx + r.gy[0] * dy + r.biasU;
    double v = p0.attr[1] + r.gx[1] * dx + r.gy[1] * dy + r.biasV;
    double du = r.gx[0], dv = r.gx[1];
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
  // A colour starts inside the triangle's range, and its step keeps the span's end there.
  auto channel = [&](int k, int32_t* value, int32_t* stepOut) {
    const double a0 = p0.attr[k] + r.gx[k] * dx + r.gy[k] * dy;
    const int32_t start = std::clamp(ClampColour(a0), r.lo[k], r.hi[k]);
    int32_t step = r.step[k];
    if (n > 1) {
      const int64_t end = static_cast<int64_t>(start) + static_cast<int64_t>(step) * (n - 1);
      if (end < r.lo[k] || end > r.hi[k]) {
        const int64_t e = std::clamp<int64_t>(end, r.lo[k], r.hi[k]);
        step = static_cast<int32_t>((e - start) / (n - 1));
      }
    }
    *value = start;
    *stepOut = step;
  };
  if (job.gouraud) {
    channel(2, &s.r, &s.dr);
    channel(3, &s.g, &s.dg);
    channel(4, &s.b, &s.db);
  }
  if (job.alphaInterp) channel(5, &s.a, &s.da);
}

// Draws a triangle made ready.
void DrawTriangleRows(const TriJob& theJob, const TriRows& theRows) {
  // Local copies: the span calls cannot change them, so they are not read again every row.
  const TriJob job = theJob;
  const TriRows r = theRows;
  Surface& t = *job.target;
  const int W = t.Width();
  SpanState s{};
  uint32_t* pixels = t.MutablePixels();
  for (int y = r.y0; y < r.y1; ++y) {
    int xs, xe;
    RowExtent(r, y, W, &xs, &xe);
    if (xs >= xe) continue;
    RowSpan(job, r, y, xs, xe - xs, s);
    s.dst = pixels + static_cast<size_t>(y) * W + xs;
    s.n = xe - xs;
    job.fn(*job.ctx, s);
  }
}

// Draws one triangle.
void DrawTriangle(const TriJob& job, const Vtx& p0, const Vtx& p1, const Vtx& p2, const TexPlane* shared) {
  TriRows r;
  if (SetUpTriangle(job, p0, p1, p2, shared, &r)) DrawTriangleRows(job, r);
}

// The two triangles of a quad (0-1-2 and 1-2-3) that sample alike and have one colour: drawn
// row by row, and where a row's two parts meet, as one span. The pixels are those the two
// triangles draw one after the other: each pixel samples the same plane, the parts of a row
// are disjoint when they meet, and rows are independent (where the parts overlap, the first
// triangle's part is drawn first, as when the triangles are drawn in turn).
void DrawQuadRows(const TriJob& theJob, const TriRows& theA, const TriRows& theB) {
  const TriJob job = theJob;
  const TriRows a = theA, b = theB;
  Surface& t = *job.target;
  const int W = t.Width();
  SpanState s{};
  uint32_t* pixels = t.MutablePixels();
  const int ylo = std::min(a.y0, b.y0), yhi = std::max(a.y1, b.y1);
  for (int y = ylo; y < yhi; ++y) {
    int as = 0, ae = 0, bs = 0, be = 0;
    if (y >= a.y0 && y < a.y1) RowExtent(a, y, W, &as, &ae);
    if (y >= b.y0 && y < b.y1) RowExtent(b, y, W, &bs, &be);
    const bool hasA = as < ae;
    bool hasB = bs < be;
    if (hasA && hasB && (ae == bs || be == as)) {
      as = std::min(as, bs);
      ae = std::max(ae, be);
      hasB = false;
    }
    if (hasA) {
      RowSpan(job, a, y, as, ae - as, s);
      s.dst = pixels + static_cast<size_t>(y) * W + as;
      s.n = ae - as;
      job.fn(*job.ctx, s);
    }
    if (hasB) {
      RowSpan(job, b, y, bs, be - bs, s);
      s.dst = pixels + static_cast<size_t>(y) * W + bs;
      s.n = be - bs;
      job.fn(*job.ctx, s);
    }
  }
}

// The pixels an upright rectangle covers, [*xs, *xe) by [*ys, *ye): the first pixel centre at or
// past each edge, within the target, four lanes at a time. In the corners' own floats, which
// hold the same values as the doubles of the triangles' set-up.
void UprightBounds(const TLVertex* q, int W, int H, int* xs, int* xe, int* ys, int* ye) {
  const __m128 edges = _mm_setr_ps(std::min(q[0].sx, q[2].sx), std::max(q[0].sx, q[2].sx), std::min(q[1].sy, q[0].sy),
                                   std::max(q[1].sy, q[0].sy));
  const __m128i limit = _mm_setr_epi32(W, W, H, H);
  const __m128 c = _mm_max_ps(_mm_min_ps(edges, _mm_cvtepi32_ps(_mm_add_epi32(limit, _mm_set1_epi32(1)))),
                              _mm_set1_ps(-1.0f));
  __m128i i = _mm_cvttps_epi32(c);
  i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(i), c)));  // up where truncated
  i = _mm_andnot_si128(_mm_srai_epi32(i, 31), i);                                // at least 0
  const __m128i over = _mm_cmpgt_epi32(i, limit);
  i = _mm_or_si128(_mm_and_si128(over, limit), _mm_andnot_si128(over, i));  // at most the limit
  alignas(16) int32_t out[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out), i);
  *xs = out[0];
  *xe = out[1];
  *ys = out[2];
  *ye = out[3];
}

// Magnification or minification of an upright rectangle by texels per pixel along the axes.
__attribute__((noinline)) bool UprightLinear(const TLVertex* q, int tw, int th, bool linearMag, bool linearMin) {
  const double sx = std::fabs((q[2].tu - q[0].tu) * tw / (static_cast<double>(q[2].sx) - q[0].sx));
  const double sy = std::fabs((q[0].tv - q[1].tv) * th / (static_cast<double>(q[0].sy) - q[1].sy));
  return sx * sy > 1 ? linearMin : linearMag;
}

// Whether the positions and texture coordinates of every corner are numbers (not infinite, not
// NaN): none has an exponent of all ones.
bool AllFinite(const TLVertex* v, int count) {
  static_assert(offsetof(TLVertex, sy) == offsetof(TLVertex, sx) + 4 && offsetof(TLVertex, tv) == offsetof(TLVertex, tu) + 4);
  const __m128i exponent = _mm_set1_epi32(0x7F800000);
  __m128i bad = _mm_setzero_si128();
  for (int i = 0; i < count; ++i) {
    const __m128i xy = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v[i].sx));
    const __m128i uv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v[i].tu));
    bad = _mm_or_si128(bad, _mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(xy, uv), exponent), exponent));
  }
  return _mm_movemask_epi8(bad) == 0;
}

// The corners as the strip gives them: x of 0 and 1 equal, of 2 and 3 equal, y of 0 and 2 equal,
// of 1 and 3 equal; u along x, v along y.
bool Upright(const TLVertex* q) {
  return q[0].sx == q[1].sx && q[2].sx == q[3].sx && q[0].sy == q[2].sy && q[1].sy == q[3].sy &&
         q[0].tu == q[1].tu && q[2].tu == q[3].tu && q[0].tv == q[2].tv && q[1].tv == q[3].tv;
}

// A corner's position and texture coordinate (texel fixed units).
void VtxPosition(const TLVertex& tv, const DrawCtx& ctx, Vtx* p) {
  p->x = ClampCoord(tv.sx);
  p->y = ClampCoord(tv.sy);
  p->attr[0] = static_cast<double>(tv.tu) * ctx.tw * 65536.0;
  p->attr[1] = static_cast<double>(tv.tv) * ctx.th * 65536.0;
}

Sampler SamplerOf(bool linear, bool keyed) {
  return linear ? (keyed ? Sampler::LinearKey : Sampler::Linear) : (keyed ? Sampler::PointKey : Sampler::Point);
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

uint32_t Device::GetRenderState(int state) const { return state >= 0 && state < 256 ? rs_[state] : 0; }

uint32_t Device::GetTextureStageState(int stage, int state) const {
  return stage == 0 && state >= 0 && state < 32 ? tss_[state] : 0;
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
  resolved_.valid = false;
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

// The texture in the span context. Its shape is read at every draw: a texture freed and another
// made at the same address would otherwise be drawn with the old one's.
void TextureContext(const Surface& tex, bool keyed, DrawCtx* ctx) {
  ctx->tex = tex.Pixels();
  ctx->tw = tex.Width();
  ctx->th = tex.Height();
  ctx->pot = PowerOfTwo(ctx->tw) && PowerOfTwo(ctx->th);
  if (keyed && ctx->pot) ctx->ktex = tex.KeyTexels();
  ctx->umask = static_cast<uint32_t>(ctx->tw - 1);
  ctx->vmask = static_cast<uint32_t>(ctx->th - 1);
  ctx->tshift = Log2(ctx->tw);
}

}  // namespace

void Device::StatesOf(uint32_t out[14]) const {
  const int rs[] = {RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_COLORKEYENABLE, RS_TEXTUREFACTOR};
  const int ts[] = {TSS_COLOROP, TSS_COLORARG1, TSS_COLORARG2, TSS_ALPHAOP, TSS_ALPHAARG1, TSS_ALPHAARG2,
                    TSS_MAGFILTER, TSS_MINFILTER};
  int i = 0;
  for (int k : rs) out[i++] = rs_[k];
  for (int k : ts) out[i++] = tss_[k];
  out[i] = texture_ && texture_->ColorKeyed();
}

void Device::Resolve() {
  uint32_t from[14];
  StatesOf(from);
  differing_ = 0;
  if (resolved_.valid && resolved_.fromTexture == texture_ && std::memcmp(from, resolved_.from, sizeof from) == 0)
    return;
  Resolved& r = resolved_;
  r = Resolved{};
  r.valid = true;
  std::memcpy(r.from, from, sizeof from);
  r.fromTexture = texture_;
  r.alphaBlend = rs_[RS_ALPHABLENDENABLE] != 0;
  r.srcBlend = static_cast<int>(rs_[RS_SRCBLEND]);
  r.destBlend = static_cast<int>(rs_[RS_DESTBLEND]);
  r.linearMag = tss_[TSS_MAGFILTER] == FILTER_LINEAR;
  r.linearMin = tss_[TSS_MINFILTER] == FILTER_LINEAR;
  const StageUse cu = ResolveOp(tss_[TSS_COLOROP], tss_[TSS_COLORARG1], tss_[TSS_COLORARG2]);
  const StageUse au = ResolveOp(tss_[TSS_ALPHAOP], tss_[TSS_ALPHAARG1], tss_[TSS_ALPHAARG2]);
  r.diffuseRgb = cu.diffuse;
  r.diffuseAlpha = au.diffuse;
  r.texture = cu.texture ? texture_ : nullptr;
  r.keyed = r.texture && rs_[RS_COLORKEYENABLE] != 0 && r.texture->ColorKeyed();

  Blend blend = Blend::Opaque;
  if (r.alphaBlend) {
    if (r.srcBlend == BLEND_ONE && r.destBlend == BLEND_ZERO) blend = Blend::Opaque;
    else if (r.srcBlend == BLEND_ONE && r.destBlend == BLEND_ONE) blend = Blend::Add;
    else if (r.srcBlend == BLEND_SRCALPHA && r.destBlend == BLEND_INVSRCALPHA) blend = Blend::Alpha;
    else blend = Blend::Generic;
  }
  r.blend = static_cast<int>(blend);
  // Constant factors folded into the vertices.
  const uint32_t tf = rs_[RS_TEXTUREFACTOR];
  for (int i = 0; i < cu.factor; ++i) {
    r.factorRgb[0] *= ((tf >> 16) & 255) / 255.0;
    r.factorRgb[1] *= ((tf >> 8) & 255) / 255.0;
    r.factorRgb[2] *= (tf & 255) / 255.0;
  }
  for (int i = 0; i < au.factor; ++i) r.factorA *= (tf >> 24) / 255.0;
}

// Colour 0..255 (unrounded) and alpha of a vertex's diffuse under the resolved states.
void Device::VertexColour(uint32_t d, double out[4]) const {
  const Resolved& rs = resolved_;
  for (int c = 0; c < 3; ++c) {
    const uint32_t byte = rs.diffuseRgb ? (d >> (16 - 8 * c)) & 255 : 255;
    out[c] = byte * rs.factorRgb[c];
  }
  const uint32_t abyte = rs.diffuseAlpha ? d >> 24 : 255;
  out[3] = abyte * rs.factorA;
}

namespace {

// The constant alpha into the context; alpha blending of a wholly opaque colour is opaque.
// False when the draw leaves the target as it is (wholly transparent).
bool ConstantAlpha(double a, DrawCtx* ctx, Blend* blend) {
  ctx->ca = static_cast<uint32_t>(RoundInt(a));
  if (*blend == Blend::Alpha) {
    if (ctx->ca >= 255) *blend = Blend::Opaque;
    else if (ctx->ca == 0) return false;
  }
  return true;
}

}  // namespace

// The constant colour of a flat-coloured draw, its shading and its blending; false when the draw
// leaves the target as it is.
inline __attribute__((always_inline)) bool Device::FlatColour(uint32_t diffuse, DrawCtx* ctx, Shade* shade,
                                                              Blend* blend) {
  Resolved& rs = resolved_;
  if (!rs.flatValid || rs.flatDiffuse != diffuse) {
    double c0[4];
    VertexColour(diffuse, c0);
    DrawCtx c;
    Blend b = static_cast<Blend>(rs.blend);
    c.cr = static_cast<uint32_t>(RoundInt(c0[0]));
    c.cg = static_cast<uint32_t>(RoundInt(c0[1]));
    c.cb = static_cast<uint32_t>(RoundInt(c0[2]));
    // Adding black changes no pixel (a fading glow's last frame covers the whole screen).
    rs.flatDraws = !(b == Blend::Add && (c.cr | c.cg | c.cb) == 0) && ConstantAlpha(c0[3], &c, &b);
    rs.flatRgba[0] = c.cr;
    rs.flatRgba[1] = c.cg;
    rs.flatRgba[2] = c.cb;
    rs.flatRgba[3] = c.ca;
    rs.flatShade = static_cast<int>(c0[0] >= 255 && c0[1] >= 255 && c0[2] >= 255 ? Shade::White : Shade::Const);
    rs.flatBlend = static_cast<int>(b);
    rs.flatDiffuse = diffuse;
    rs.flatValid = true;
  }
  if (!rs.flatDraws) return false;
  ctx->cr = rs.flatRgba[0];
  ctx->cg = rs.flatRgba[1];
  ctx->cb = rs.flatRgba[2];
  ctx->ca = rs.flatRgba[3];
  *shade = static_cast<Shade>(rs.flatShade);
  *blend = static_cast<Blend>(rs.flatBlend);
  return true;
}

// The upright rectangle, covered as its two triangles would cover it (left and top edges in,
// right and bottom edges out) and sampled by the plane of its first triangle, as the
// triangles of the quad are.
void Device::DrawUprightQuad(const TLVertex* q) {
  const Resolved& rs = resolved_;
  Surface& t = *target_;
  const int W = t.Width(), H = t.Height();
  int xs, xe, ys, ye;
  UprightBounds(q, W, H, &xs, &xe, &ys, &ye);
  if (xs >= xe || ys >= ye) return;

  DrawCtx ctx;
  ctx.srcBlend = rs.srcBlend;
  ctx.destBlend = rs.destBlend;
  Shade shade;
  Blend blend;
  if (!FlatColour(q[0].diffuse, &ctx, &shade, &blend)) return;
  // Copied from a blank one the compiler cannot see into: zeroing it in place compiles to a
  // string store, slow to start for a hundred bytes.
  static const SpanState kBlank{};
  static const SpanState* volatile blank = &kBlank;
  SpanState s = *blank;
  Sampler sampler = Sampler::None;
  if (const Surface* tex = rs.texture) {
    TextureContext(*tex, rs.keyed, &ctx);
    const bool linear = rs.linearMag == rs.linearMin ? rs.linearMag : UprightLinear(q, ctx.tw, ctx.th, rs.linearMag, rs.linearMin);
    sampler = SamplerOf(linear, rs.keyed);
    TexPlane plane;
    if (!UprightPlane(q, ctx.tw, ctx.th, linear, &plane)) return;
    const uint64_t ux = static_cast<uint64_t>(xs), uy = static_cast<uint64_t>(ys);
    // Stepped as the triangles step: from each row's value at x = 0.
    const uint32_t du16 = static_cast<uint32_t>(plane.Udx >> 16);
    s.u = static_cast<uint32_t>((plane.U0 + plane.Udy * uy) >> 16) + static_cast<uint32_t>(ux) * du16;
    s.du = du16;
    s.dv = 0;
    s.vRow = plane.V0 + plane.Vdy * uy;
    s.vRowStep = plane.Vdy;
    s.v = static_cast<uint32_t>(s.vRow >> 16);
  }
  s.dst = t.MutablePixels() + static_cast<size_t>(ys) * W + xs;
  s.n = xe - xs;
  s.rows = ye - ys;
  s.pitch = W;
  PickSpan(sampler, true, shade, false, blend)(ctx, s);
}

void Device::DrawPrimitive(int primitiveType, int fvf, const TLVertex* vertices, int count, int flags) {
  if (!vertices || count < 3 || primitiveType != PT_TRIANGLESTRIP) return;
  if (recording_) {
    const int srcBlend = static_cast<int>(rs_[RS_SRCBLEND]), destBlend = static_cast<int>(rs_[RS_DESTBLEND]);
    DrawRecord r{};
    for (int i = 0; i < 4 && i < count; ++i) r.v[i] = vertices[i];
    r.texture = texture_;
    r.alphaBlend = rs_[RS_ALPHABLENDENABLE] != 0;
    r.colorKey = rs_[RS_COLORKEYENABLE] != 0;
    r.additive = srcBlend == BLEND_ONE && destBlend == BLEND_ONE;
    r.linear = tss_[TSS_MAGFILTER] == FILTER_LINEAR;
    r.srcBlend = srcBlend;
    r.destBlend = destBlend;
    r.alphaArg1 = static_cast<int>(tss_[TSS_ALPHAARG1]);
    r.textureFactor = rs_[RS_TEXTUREFACTOR];
    records_.push_back(r);
  }
  if (!target_) return;

  // A corner that is not a number makes nothing of the whole primitive.
  if (!AllFinite(vertices, count)) return;

  // The texture's key flag can change without a state changing.
  if (!resolved_.valid || differing_ != 0 || (texture_ && texture_->ColorKeyed() != (resolved_.from[13] != 0)))
    Resolve();
  const Resolved& rs = resolved_;
  // An upright rectangle of one colour whose texture runs along its axes (sprites, glyphs) is
  // the union of its two triangles with one plane: drawn in one go, by a set-up of its own.
  const Surface* tex = rs.texture;
  if (count == 4 && g_paths.upright && (!tex || (PowerOfTwo(tex->Width()) && PowerOfTwo(tex->Height()))) &&
      rs.blend != static_cast<int>(Blend::Generic) &&
      Upright(vertices) && vertices[1].diffuse == vertices[0].diffuse && vertices[2].diffuse == vertices[0].diffuse &&
      vertices[3].diffuse == vertices[0].diffuse) {
    DrawUprightQuad(vertices);
    return;
  }
  const bool keyed = rs.keyed;
  const bool linearMag = rs.linearMag, linearMin = rs.linearMin;
  Blend blend = static_cast<Blend>(rs.blend);
  DrawCtx ctx;
  ctx.srcBlend = rs.srcBlend;
  ctx.destBlend = rs.destBlend;
  const bool needAlpha = blend == Blend::Alpha || blend == Blend::Generic;

  // Per-vertex colour 0..255, the same for every vertex when flat.
  const int ntri = count - 2;
  bool sameColour = true;
  for (int i = 1; i < count; ++i)
    if (vertices[i].diffuse != vertices[0].diffuse) sameColour = false;
  Shade shade = Shade::Gouraud;
  const bool alphaInterp = needAlpha && rs.diffuseAlpha && !sameColour;
  if (sameColour) {
    if (!FlatColour(vertices[0].diffuse, &ctx, &shade, &blend)) return;
  } else if (!alphaInterp) {
    double c0[4];
    VertexColour(vertices[0].diffuse, c0);
    if (!ConstantAlpha(c0[3], &ctx, &blend)) return;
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
    TextureContext(*tex, keyed, &ctx);
    job.pot = ctx.pot;
    job.periodU = ctx.tw * 65536.0;
    job.periodV = ctx.th * 65536.0;
  }

  auto toVtx = [&](const TLVertex& tv, Vtx* p) {
    VtxPosition(tv, ctx, p);
    double c[4];
    VertexColour(tv.diffuse, c);
    // Half a level up, so that the fixed-point value truncates to the nearest level.
    for (int k = 0; k < 4; ++k) p->attr[2 + k] = c[k] * 65536.0 + 32768.0;
  };
  auto pickSampler = [&](bool linear) {
    job.linear = linear;
    sampler = SamplerOf(linear, keyed);
  };
  // A four-corner strip that is a parallelogram in position and texture has one texture plane:
  // both triangles step it alike (and so does the upright rectangle).
  TexPlane quadPlane;
  bool haveQuadPlane = false;
  if (count == 4) {
    const TLVertex* q = vertices;
    const bool parallelogram = q[0].sx + q[3].sx == q[1].sx + q[2].sx && q[0].sy + q[3].sy == q[1].sy + q[2].sy &&
                               q[0].tu + q[3].tu == q[1].tu + q[2].tu && q[0].tv + q[3].tv == q[1].tv + q[2].tv;
    if (parallelogram && tex && job.pot) haveQuadPlane = true;
  }
  // A flat-coloured quad whose two triangles sample alike goes row by row, a row's two parts
  // drawn as one span where they meet.
  const bool together = count == 4 && shade != Shade::Gouraud && !alphaInterp && (haveQuadPlane || !tex);
  Vtx p[2][3];
  TriJob jobs[2];
  TriRows rows[2];
  bool ready[2] = {false, false};
  for (int t = 0; t < ntri; ++t) {
    const TLVertex* tv[3] = {&vertices[t], &vertices[t + 1], &vertices[t + 2]};
    Vtx* pt = p[together ? t : 0];
    for (int i = 0; i < 3; ++i) toVtx(*tv[i], &pt[i]);
    if (tex) {
      // Magnification or minification by the triangle's texel area against its pixel area.
      bool linear = linearMag;
      if (linearMag != linearMin) {
        const double pa = std::fabs((pt[1].x - pt[0].x) * (pt[2].y - pt[0].y) - (pt[2].x - pt[0].x) * (pt[1].y - pt[0].y));
        const double ta = std::fabs((pt[1].attr[0] - pt[0].attr[0]) * (pt[2].attr[1] - pt[0].attr[1]) -
                                    (pt[2].attr[0] - pt[0].attr[0]) * (pt[1].attr[1] - pt[0].attr[1])) /
                          (65536.0 * 65536.0);
        linear = ta > pa ? linearMin : linearMag;
      }
      pickSampler(linear);
    }
    job.fn = PickSpan(sampler, job.pot, shade, alphaInterp, blend);
    if (haveQuadPlane && t == 0) {
      double gx[2], gy[2], bu, bv;
      haveQuadPlane = TexturePlane(job, pt[0], pt[1], pt[2], gx, gy, &bu, &bv, &quadPlane);
    }
    if (!together) {
      DrawTriangle(job, pt[0], pt[1], pt[2], haveQuadPlane ? &quadPlane : nullptr);
      continue;
    }
    jobs[t] = job;
    ready[t] = SetUpTriangle(jobs[t], pt[0], pt[1], pt[2], haveQuadPlane ? &quadPlane : nullptr, &rows[t]);
  }
  if (!together) return;
  if (ready[0] && ready[1] && jobs[0].fn == jobs[1].fn) {
    DrawQuadRows(jobs[0], rows[0], rows[1]);
    return;
  }
  for (int t = 0; t < 2; ++t)
    if (ready[t]) DrawTriangleRows(jobs[t], rows[t]);
}

namespace detail {

bool SetSpanPath(SpanPath path) {
  switch (path) {
    case SpanPath::Scalar: g_paths.simd = nullptr; break;
    case SpanPath::Sse2:
      if (!raster::Sse2Spans()) return false;
      g_paths.simd = raster::Sse2Spans();
      break;
    case SpanPath::Avx2:
      if (!raster::Avx2Spans() || !__builtin_cpu_supports("avx2")) return false;
      g_paths.simd = raster::Avx2Spans();
      break;
  }
  g_paths.path = path;
  return true;
}
SpanPath CurrentSpanPath() { return g_paths.path; }
void SetUprightPath(bool on) { g_paths.upright = on; }

}  // namespace detail

}  // namespace plat
