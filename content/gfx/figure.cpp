#include "figure.h"

#include <algorithm>

namespace gfx::fig {

namespace {

// Camera axes in world terms: screen right, screen down, toward the viewer.
constexpr V3 kEx{1, 0, 0};
constexpr V3 kEy{0, -kSinE, -kCosE};
constexpr V3 kEz{0, -kCosE, kSinE};

inline float Depth(V3 w) { return w.z * kSinE - w.y * kCosE; }

struct Flat {
  Pt a, b;
  float da, db, ra, rb;
  float x0, y0, x1, y1;  // screen box
  const Prim* p;
};

// Light from the upper left, a little toward the viewer.
const V3 kLight = Norm(V3{-0.5f, -0.62f, 0.6f});

}  // namespace

V3 OnRayNear(Pt s, V3 p) {
  // Points of the ray: base + t * kEz, where base projects to s at depth 0.
  // Project(base) = s with base on the plane through the origin spanned by kEx and kEy.
  V3 base = kEx * s.x + kEy * s.y;
  float t = Dot(p - base, kEz);
  return base + kEz * t;
}

V3 Elbow(V3 root, V3 tip, float l1, float l2, V3 pole) {
  V3 d = tip - root;
  float L = Len(d);
  L = std::clamp(L, std::fabs(l1 - l2) + 0.01f, l1 + l2 - 0.01f);
  V3 u = Norm(d);
  // Along the axis and off it, by the law of cosines.
  float a = (l1 * l1 - l2 * l2 + L * L) / (2 * L);
  float h = std::sqrt(std::max(0.f, l1 * l1 - a * a));
  V3 side = pole - u * Dot(pole, u);
  if (Len(side) < 1e-4f) side = Cross(u, V3{1, 0, 0});
  side = Norm(side);
  return root + u * a + side * h;
}

void RenderCell(Canvas& cv, int cellX, int cellY, const std::vector<Prim>& prims, uint8_t layers,
                float gx, float gy, float ox, float oy, int size, int height) {
  const int W = size, H = height > 0 ? height : size;
  std::vector<Flat> flats;
  flats.reserve(prims.size());
  for (const Prim& p : prims) {
    if (!(p.layer & layers) && !p.occluder) continue;
    Flat f;
    Pt a = Project(p.a), b = Project(p.b);
    f.a = {a.x + gx - ox, a.y + gy - oy};
    f.b = {b.x + gx - ox, b.y + gy - oy};
    f.da = Depth(p.a);
    f.db = Depth(p.b);
    f.ra = p.ra;
    f.rb = p.rb;
    float r = std::max(p.ra, p.rb);
    f.x0 = std::min(f.a.x, f.b.x) - r;
    f.x1 = std::max(f.a.x, f.b.x) + r;
    f.y0 = std::min(f.a.y, f.b.y) - r;
    f.y1 = std::max(f.a.y, f.b.y) + r;
    if (f.x1 < 0 || f.y1 < 0 || f.x0 > W || f.y0 > H) continue;
    f.p = &p;
    flats.push_back(f);
  }
  constexpr int kS = 3;  // samples per pixel side
  std::vector<float> alpha(static_cast<size_t>(W) * H, 0.f);
  std::vector<Col> colour(static_cast<size_t>(W) * H);
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) {
      Col acc{};
      int hits = 0;
      for (int sy = 0; sy < kS; ++sy)
        for (int sx = 0; sx < kS; ++sx) {
          float x = px + (sx + 0.5f) / kS, y = py + (sy + 0.5f) / kS;
          float best = -1e9f;
          Col bc{};
          bool drawn = false;
          for (const Flat& f : flats) {
            if (x < f.x0 || x > f.x1 || y < f.y0 || y > f.y1) continue;
            float vx = f.b.x - f.a.x, vy = f.b.y - f.a.y;
            float l2 = vx * vx + vy * vy;
            float t = l2 > 1e-6f ? ((x - f.a.x) * vx + (y - f.a.y) * vy) / l2 : 0.f;
            t = std::clamp(t, 0.f, 1.f);
            float cx = f.a.x + vx * t, cy = f.a.y + vy * t;
            float r = f.ra + (f.rb - f.ra) * t;
            float dx = x - cx, dy = y - cy;
            float d2 = dx * dx + dy * dy;
            if (d2 >= r * r) continue;
            float h = std::sqrt(r * r - d2);
            float depth = f.da + (f.db - f.da) * t + h;
            if (depth <= best) continue;
            const Prim& p = *f.p;
            V3 n{dx / r, dy / r, h / r};  // camera space normal
            Col c = p.col;
            if (p.surf) {
              // The surface point in world terms, then in the part's own frame.
              V3 axis = Lerp(p.a, p.b, t);
              V3 w = axis + kEx * dx + kEy * dy + kEz * h;
              V3 rel = (w - p.frame.centre) * (1 / p.frame.radius);
              V3 local{Dot(rel, p.frame.right), Dot(rel, p.frame.fwd), Dot(rel, p.frame.up)};
              if (!p.surf(local, c)) continue;
            }
            best = depth;
            if (p.occluder && !(p.layer & layers)) {
              drawn = false;
              continue;
            }
            float lit = std::max(0.f, n.x * kLight.x + n.y * kLight.y + n.z * kLight.z);
            float k = 0.5f + 0.62f * lit;
            Col s = Scale(c, k);
            if (p.shine > 0) {
              float highlight = std::pow(std::max(0.f, lit), 12.f) * p.shine;
              s = Mix(s, Col{1, 1, 1}, std::min(1.f, highlight));
            }
            bc = s;
            drawn = true;
          }
          if (drawn) {
            acc.r += bc.r;
            acc.g += bc.g;
            acc.b += bc.b;
            ++hits;
          }
        }
      size_t i = static_cast<size_t>(py) * W + px;
      alpha[i] = hits / float(kS * kS);
      if (hits) colour[i] = Scale(acc, 1.f / hits);
    }
  // Hard silhouettes: a pixel is in when half of it is covered; then a dark rim just outside,
  // which keeps the small figures readable on any ground.
  std::vector<uint8_t> in(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) in[i] = alpha[i] >= 0.45f;
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) {
      size_t i = static_cast<size_t>(py) * W + px;
      if (in[i]) {
        Col c = colour[i];
        c.r = std::clamp(c.r, 0.f, 1.f);
        c.g = std::clamp(c.g, 0.f, 1.f);
        c.b = std::clamp(c.b, 0.f, 1.f);
        cv.Set(cellX + px, cellY + py, c);
        continue;
      }
      bool edge = false;
      for (auto [ddx, ddy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        int qx = px + ddx, qy = py + ddy;
        if (qx < 0 || qy < 0 || qx >= W || qy >= H) continue;
        if (in[static_cast<size_t>(qy) * W + qx]) edge = true;
      }
      if (edge) cv.Set(cellX + px, cellY + py, C(14, 10, 14));
    }
}

}  // namespace gfx::fig
