// The five scene sets of the street view: object sprites (seen as the street camera shows
// them, the foot on the cell's near corner), floor tiles in plan view, wall elevations, the
// roof seen from above and the doors. One set of roles, five looks: the city by day, the
// sewers, the compound's tunnels, the burnt city and the second tunnel complex.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "atlas.h"
#include "draw.h"
#include "noise.h"
#include "paint.h"

namespace gfx {

namespace {

// ---- Joining tiles ------------------------------------------------------------------------
// The street view samples a tile's texels 1..63 (bilinear, so its edge pixels mix texels 0 and
// 1, or 62 and 63). A tile whose texel k holds the picture at (k - 1) Mod 62 of a pattern with
// period 62 therefore shows the same edge mix on both sides of every seam: any two tiles built
// on one such pattern join without a seam, in either order.
constexpr float kPeriod = 62.f;
inline float TU(int k) { return static_cast<float>(((k - 1) % 62 + 62) % 62) + 0.5f; }

inline int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Value noise periodic in x over nx lattice cells and in y over ny cells (lattice units).
float PNoise(float x, float y, int nx, int ny, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto L = [&](int i, int j) { return LatticeValue(Wrap(i, nx), Wrap(j, ny), seed); };
  float a = L(x0, y0), b = L(x0 + 1, y0), c = L(x0, y0 + 1), d = L(x0 + 1, y0 + 1);
  float top = a + (b - a) * fx, bot = c + (d - c) * fx;
  return top + (bot - top) * fy;
}

// Octaves of periodic noise over a picture periodic in pw by ph pixels, starting at n cells
// across the shorter side.
float PFbm(float u, float v, float pw, float ph, int n, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int nx = std::max(1, static_cast<int>(std::lround(n * pw / std::min(pw, ph))));
  int ny = std::max(1, static_cast<int>(std::lround(n * ph / std::min(pw, ph))));
  for (int o = 0; o < octaves; ++o) {
    sum += amp * PNoise(u / pw * nx, v / ph * ny, nx, ny, seed + o * 131);
    norm += amp;
    nx *= 2;
    ny *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Noise of one joining tile (period 62 both ways).
inline float TN(float u, float v, int n, int oct, uint32_t seed) { return PFbm(u, v, kPeriod, kPeriod, n, oct, seed); }

Col Add(Col a, float k) { return Col{std::clamp(a.r + k, 0.f, 1.f), std::clamp(a.g + k, 0.f, 1.f), std::clamp(a.b + k, 0.f, 1.f)}; }
Col Mul(Col a, float k) { return Col{std::clamp(a.r * k, 0.f, 1.f), std::clamp(a.g * k, 0.f, 1.f), std::clamp(a.b * k, 0.f, 1.f)}; }

// Distance of u to the nearest multiple of p.
inline float Near(float u, float p) {
  float m = std::fmod(u, p);
  if (m < 0) m += p;
  return std::min(m, p - m);
}

enum Style { kCity = 0, kSewer = 1, kCompound = 2, kBurnt = 3, kTunnels = 4 };

// A pattern of a 64-texel floor tile in tile coordinates (u east, v south, both 0..62).
using TileFn = std::function<Col(float u, float v)>;

void PaintTile(Canvas& cv, int code, const TileFn& f) {
  int x0 = (code % 4) * 64, y0 = ((code % 16) / 4) * 64;
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i) cv.Set(x0 + i, y0 + j, f(TU(i), TU(j)));
}

// ---- Surfaces -----------------------------------------------------------------------------

Col Asphalt(float u, float v, uint32_t seed, Col base = C(70, 72, 76)) {
  float n = TN(u, v, 4, 4, seed);
  float grit = LatticeValue(static_cast<int>(u * 2), static_cast<int>(v * 2), seed + 7);
  Col c = Add(base, (n - 0.5f) * 0.12f + (grit - 0.5f) * 0.06f);
  return c;
}

// Slabs of size s (texels) with dark joints; each slab its own shade.
Col Slabs(float u, float v, float s, Col base, uint32_t seed, float joint = 1.2f) {
  int i = static_cast<int>(std::floor(u / s)), j = static_cast<int>(std::floor(v / s));
  int n = static_cast<int>(kPeriod / s + 0.5f);
  float shade = LatticeValue(Wrap(i, n), Wrap(j, n), seed) - 0.5f;
  Col c = Add(base, shade * 0.08f + (TN(u, v, 8, 2, seed + 3) - 0.5f) * 0.08f);
  if (Near(u, s) < joint || Near(v, s) < joint) c = Mul(c, 0.62f);
  return c;
}

Col Grass(float u, float v, uint32_t seed) {
  float n = TN(u, v, 4, 4, seed);
  float blade = LatticeValue(static_cast<int>(u * 3), static_cast<int>(v * 3), seed + 1);
  return Mix(C(52, 96, 38), C(98, 140, 56), std::clamp(n * 1.3f - 0.15f + (blade - 0.5f) * 0.3f, 0.f, 1.f));
}

// Planks running east-west (along u), staggered joints.
Col Planks(float u, float v, Col base, uint32_t seed, float w = 7.75f) {
  int row = static_cast<int>(std::floor(v / w));
  float off = LatticeValue(Wrap(row, 8), 0, seed) * kPeriod;
  float grain = TN(u * 0.5f, v * 4, 3, 3, seed + row) - 0.5f;
  Col c = Add(base, grain * 0.12f + (LatticeValue(Wrap(row, 8), 1, seed) - 0.5f) * 0.1f);
  if (Near(v, w) < 0.8f) c = Mul(c, 0.55f);
  float uu = std::fmod(u + off, kPeriod / 2);
  if (uu < 0.8f) c = Mul(c, 0.6f);
  return c;
}

Col Checker(float u, float v, float s, Col a, Col b) {
  int i = static_cast<int>(std::floor(u / s)), j = static_cast<int>(std::floor(v / s));
  return ((i + j) & 1) ? a : b;
}

Col Concrete(float u, float v, uint32_t seed, Col base = C(120, 118, 112)) {
  float n = TN(u, v, 3, 5, seed);
  float pit = LatticeValue(static_cast<int>(u * 2.5f), static_cast<int>(v * 2.5f), seed + 9);
  Col c = Add(base, (n - 0.5f) * 0.16f);
  if (pit > 0.93f) c = Mul(c, 0.8f);
  return c;
}

Col Rock(float u, float v, uint32_t seed, Col base = C(96, 84, 72)) {
  float n = TN(u, v, 3, 5, seed);
  float ridge = 1 - std::fabs(TN(u, v, 4, 3, seed + 5) * 2 - 1);
  return Add(base, (n - 0.5f) * 0.28f + (ridge - 0.5f) * 0.12f);
}

// Scorch and soot over a surface (the burnt city).
Col Burn(Col c, float u, float v, uint32_t seed, float amount = 1.f) {
  float n = TN(u, v, 3, 4, seed + 77);
  float k = std::clamp((n - 0.35f) * 1.8f, 0.f, 1.f) * amount;
  Col soot = Mul(Mix(c, C(30, 24, 20), 0.6f), 0.7f);
  return Mix(Mul(c, 0.72f), soot, k);
}

// Grime and damp over a surface (the sewers).
Col Damp(Col c, float u, float v, uint32_t seed) {
  float n = TN(u, v, 3, 4, seed + 55);
  Col moss = C(54, 70, 40);
  return Mix(Mul(c, 0.8f), moss, std::clamp((n - 0.55f) * 1.6f, 0.f, 0.5f));
}

// ---- Floors -------------------------------------------------------------------------------

Col CityStyleGround(int style, float u, float v, Col c) {
  if (style == kBurnt) return Burn(c, u, v, 1);
  return c;
}

// The city's street tiles (floor0 of the plain and burnt sets).
Col StreetTile(int style, int code, float u, float v) {
  Col road = Asphalt(u, v, 11, style == kBurnt ? C(56, 54, 54) : C(70, 72, 76));
  Col yellow = C(214, 180, 48), white = C(220, 220, 212);
  Col side = C(150, 146, 138);
  Col c = road;
  auto paint = [&](bool on, Col m) {
    if (!on) return;
    float wear = TN(u, v, 8, 2, 91);
    c = Mix(c, m, wear > 0.25f ? 0.9f : 0.5f);
  };
  switch (code) {
    case 0: case 2: case 13: break;
    case 1:  // centre line of a north-south road: two yellow lines
      paint(std::fabs(u - 27.5f) < 1.5f || std::fabs(u - 34.5f) < 1.5f, yellow);
      break;
    case 8:
      paint(std::fabs(v - 27.5f) < 1.5f || std::fabs(v - 34.5f) < 1.5f, yellow);
      break;
    case 4:  // lane line, east half: joins tile 5 to its east
      paint(u > 58.5f && std::fmod(v, 31.f) < 18.f, white);
      break;
    case 5:
      paint(u < 3.5f && std::fmod(v, 31.f) < 18.f, white);
      break;
    case 9:
      paint(v > 58.5f && std::fmod(u, 31.f) < 18.f, white);
      break;
    case 10:
      paint(v < 3.5f && std::fmod(u, 31.f) < 18.f, white);
      break;
    case 3: case 11: case 12: {
      float s = code == 3 ? 31.f : (code == 11 ? 15.5f : 31.f);
      c = Slabs(u, v, s, side, 23 + code);
      if (code == 12) {  // a drain grate in the slab
        float du = u - 31, dv = v - 31;
        if (std::fabs(du) < 9 && std::fabs(dv) < 6) c = (static_cast<int>(u) % 3 == 0) ? C(30, 30, 32) : C(84, 84, 88);
      }
      break;
    }
    case 6:  // crosswalk across a north-south road: bars run along the road
      paint(Near(u, 15.5f) > 3.5f && v > 8 && v < 54, white);
      break;
    case 7:
      paint(Near(v, 15.5f) > 3.5f && u > 8 && u < 54, white);
      break;
    case 14: {  // a patch of newer asphalt, clear of the edges
      float p = TN(u, v, 2, 2, 5);
      float edge = std::min(std::min(u, kPeriod - u), std::min(v, kPeriod - v));
      if (p > 0.55f && edge > 8) c = Mul(road, 0.84f);
      break;
    }
    case 15: {  // fine cracks
      float k = std::fabs(TN(u, v, 3, 3, 17) - 0.5f);
      float edge = std::min(std::min(u, kPeriod - u), std::min(v, kPeriod - v));
      if (k < 0.018f && edge > 4) c = Mul(road, 0.6f);
      break;
    }
    default: break;
  }
  return CityStyleGround(style, u, v, c);
}

// Sewer floor0: the water column, the bank strip and the walkways.
void SewerFloor0(Canvas& cv) {
  // Column 0, rows 0..191: one water picture periodic across (62) and down (192).
  auto water = [](float u, float v) {
    float n = PFbm(u, v, kPeriod, 192.f, 3, 4, 301);
    float ripple = std::sin((v + n * 24) * 0.45f) * 0.5f + 0.5f;
    Col deep = C(28, 54, 48), light = C(70, 110, 86);
    Col c = Mix(deep, light, std::clamp(n * 0.9f + ripple * 0.25f - 0.1f, 0.f, 1.f));
    if (ripple > 0.93f && n > 0.5f) c = Add(c, 0.12f);
    return c;
  };
  for (int y = 0; y < 192; ++y)
    for (int i = 0; i < 64; ++i) {
      // Rows run continuously (no inset) since the game reads any 64 rows of them.
      cv.Set(i, y, water(TU(i), static_cast<float>(y) + 0.5f));
    }
  // The other water codes (1, 2, 5, 9, 10, 13, 14, 15) take the same water as plain tiles.
  for (int code : {1, 2, 5, 9, 10, 13, 14, 15}) PaintTile(cv, code, [&](float u, float v) { return water(u, v); });
  // Texels 64..127 x 0..14: the bank face that hangs below a walkway's edge into the water.
  for (int y = 0; y < 15; ++y)
    for (int i = 0; i < 64; ++i) {
      float u = TU(i);
      Col c = Slabs(u, static_cast<float>(y) * 2, 15.5f, C(96, 88, 74), 77, 1.f);
      c = Mul(c, 1.0f - y * 0.035f);
      if (y < 2) c = C(130, 124, 108);                       // the walkway's lip
      if (y > 10) c = Mix(c, C(46, 70, 52), (y - 10) / 5.f);  // slime at the waterline
      cv.Set(64 + i, y, c);
    }
  for (int code : {3, 6, 7, 11, 12})
    PaintTile(cv, code, [code](float u, float v) {
      Col c = Slabs(u, v, code == 11 ? 15.5f : 31.f, C(112, 104, 90), 400 + code);
      c = Damp(c, u, v, 3);
      if (code == 12 && std::fabs(u - 31) < 10 && std::fabs(v - 31) < 10)
        c = (static_cast<int>(u) % 3 == 0) ? C(24, 26, 24) : C(80, 78, 70);
      return c;
    });
}

// Tunnel floor0 of the compound and the second complex.
Col TunnelTile(int style, int code, float u, float v) {
  Col base = style == kTunnels ? C(104, 100, 96) : C(92, 84, 74);
  Col c = style == kTunnels ? Slabs(u, v, 31.f, base, 601) : Rock(u, v, 602, base);
  auto pool = [&](float k) {
    float d = std::hypot(u - 31, v - 31) / 31.f;
    float l = std::clamp(1 - d, 0.f, 1.f);
    return Add(c, l * l * k);
  };
  switch (code) {
    case 1: return pool(0.16f);  // the lamp's pool on its flicker frames
    case 2: return pool(0.34f);
    case 3: case 4: case 5: case 6: {  // beside a wall: rubble and a drain channel
      Col g = c;
      if (code == 4 || code == 6) {
        float r = LatticeValue(static_cast<int>(u / 3), static_cast<int>(v / 3), 700 + code);
        if (r > 0.8f) g = Mul(g, 0.7f);
      }
      if (code == 5 && Near(u, 31.f) < 2.f) g = C(40, 40, 44);
      return g;
    }
    case 7: {  // painted floor marking
      if (std::fabs(u - 31) < 3) return Mix(c, C(200, 170, 40), 0.8f);
      return c;
    }
    case 8: {  // hatch
      if (std::fabs(u - 31) < 12 && std::fabs(v - 31) < 12) return (Near(u, 4.f) < 1.f) ? C(54, 56, 60) : C(110, 112, 118);
      return c;
    }
    case 9: {  // cracks
      float k = std::fabs(TN(u, v, 3, 3, 710) - 0.5f);
      return k < 0.02f ? Mul(c, 0.5f) : c;
    }
    case 10: {  // hazard stripes
      if (std::fabs(v - 31) < 7) return (Near(u + v, 10.333f) < 2.6f) ? C(30, 30, 30) : C(210, 170, 30);
      return c;
    }
    case 13: case 14: {  // scorched stone under a flame base
      float d = std::hypot(u - 31, v - 31) / 30.f;
      return Mix(C(24, 20, 18), c, std::clamp(d, 0.f, 1.f));
    }
    default: return c;
  }
}

// The top-left 16 x 16 texels of every first floor sheet are also the flashlight's beam, drawn
// additively over the street: there the tile's grain is evened out to its own mean, so that the
// beam is an even light and the floor looks as before. Drawn lines (slab joints) stay, and the
// grain returns over a few texels around the corner so that no edge shows.
void EvenBeamCorner(Canvas& cv) {
  constexpr int kN = 16, kFeather = 4;
  auto lum = [](Col c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  std::vector<float> l;
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) l.push_back(lum(cv.Get(x, y)));
  std::nth_element(l.begin(), l.begin() + l.size() / 2, l.end());
  const float median = l[l.size() / 2];
  auto grain = [&](Col c) { return std::fabs(lum(c) - median) <= 0.25f * median + 0.02f; };
  Col mean{};
  int n = 0;
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x)
      if (Col c = cv.Get(x, y); grain(c)) mean.r += c.r, mean.g += c.g, mean.b += c.b, ++n;
  if (n == 0) return;
  mean = Scale(mean, 1.f / n);
  for (int y = 0; y < kN + kFeather; ++y)
    for (int x = 0; x < kN + kFeather; ++x) {
      Col c = cv.Get(x, y);
      if (!grain(c)) continue;
      int d = std::max(x, y);
      float t = d < kN ? 1.f : 1.f - (d - kN + 1) / float(kFeather + 1);
      cv.Set(x, y, Mix(c, mean, t));
    }
}

void DrawFloorSheet(Canvas& cv, int style, int n) {
  if (n == 4) {  // the ghost floor: one picture over 8 by 8 cells, periodic over the sheet
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        float a = PFbm(x + 0.5f, y + 0.5f, 256, 256, 4, 5, 900);
        float b = PFbm(x + 0.5f, y + 0.5f, 256, 256, 8, 3, 901);
        float swirl = std::sin((a * 6 + b * 3) * 3.14159f) * 0.5f + 0.5f;
        Col c = Mix(C(10, 24, 40), C(70, 150, 170), std::clamp(swirl * a * 1.6f, 0.f, 1.f));
        cv.Set(x, y, c);
      }
    return;
  }
  if (n == 0) {
    if (style == kSewer) SewerFloor0(cv);
    else if (style == kCompound || style == kTunnels)
      for (int code = 0; code < 16; ++code) PaintTile(cv, code, [&](float u, float v) { return TunnelTile(style, code, u, v); });
    else
      for (int code = 0; code < 16; ++code) PaintTile(cv, code, [&](float u, float v) { return StreetTile(style, code, u, v); });
    EvenBeamCorner(cv);
    return;
  }
  auto finish = [&](Col c, float u, float v) {
    if (style == kBurnt) return Burn(c, u, v, 31, 0.8f);
    if (style == kSewer) return Damp(c, u, v, 33);
    return c;
  };
  for (int k = 0; k < 16; ++k) {
    int code = n * 16 + k;
    PaintTile(cv, k, [&](float u, float v) -> Col {
      Col c;
      if (n == 1) {
        if (code <= 19) c = Concrete(u, v, 100 + code, C(126, 124, 118));     // warehouse
        else if (code <= 23) {                                                // house floors
          static const Col woods[4] = {C(150, 104, 62), C(120, 84, 54), C(168, 132, 90), C(104, 74, 50)};
          c = Planks(u, v, woods[code - 20], 200 + code);
        } else if (code <= 27) {  // their lighter rooms: carpet and lino
          static const Col rugs[4] = {C(170, 150, 120), C(150, 160, 170), C(176, 160, 140), C(160, 140, 150)};
          c = Add(rugs[code - 24], (TN(u, v, 10, 2, 240 + code) - 0.5f) * 0.06f);
          if (code == 25 || code == 27) c = Slabs(u, v, 15.5f, rugs[code - 24], 250 + code, 0.6f);
        } else c = Slabs(u, v, 15.5f, C(206, 210, 214), 280 + code, 0.7f);  // clinic tiles
        if (style == kCompound || style == kTunnels) c = Mix(c, Concrete(u, v, 300 + code), 0.5f);
      } else if (n == 2) {
        if (style == kCompound || style == kTunnels) {
          c = style == kTunnels ? Slabs(u, v, 15.5f, C(96, 94, 90), 500 + code) : Rock(u, v, 501 + code, C(84, 76, 68));
          if (code == 34 || code == 36) c = Mul(c, 0.85f);
          if (code == 37 || code == 38) {
            if (Near(u, 15.5f) < 1.f) c = C(60, 60, 64);  // grating
          }
        } else if (code == 32) {
          c = Grass(u, v, 320);
        } else if (code == 46 || code == 47) {
          c = Checker(u, v, 15.5f, code == 46 ? C(220, 216, 204) : C(40, 36, 34), code == 46 ? C(40, 36, 34) : C(220, 216, 204));
        } else {
          c = Asphalt(u, v, 330, C(78, 78, 80));
          Col white = C(214, 214, 206);
          switch (code) {
            case 34: if (std::fabs(v - 31) < 20) c = Add(c, 0.06f); break;  // driveway east
            case 35: if (std::fabs(u - 31) < 20) c = Add(c, 0.06f); break;
            case 36: case 44: if (v < 3) c = white; if (u < 3) c = white; break;   // stall corner
            case 37: if (v < 3) c = white; break;                                  // stall front line
            case 38: if (u < 3) c = white; break;                                  // stall divider
            case 39: case 45: break;
            case 40: case 45 + 100: if (u < 3) c = white; if (v < 3) c = white; break;
            case 41: if (v < 3) c = white; break;
            case 42: if (u < 3) c = white; break;
            case 43: break;
            default: break;
          }
          if (code == 44 || code == 45) {  // an oil stain in the stall
            float d = std::hypot(u - 34, v - 30);
            if (d < 10 + TN(u, v, 4, 2, 340) * 6) c = Mul(c, 0.7f);
          }
        }
      } else {  // floor3
        switch (code) {
          case 48: case 49: c = Planks(u, v, code == 48 ? C(92, 60, 40) : C(110, 72, 46), 480 + code); break;
          case 50: case 51: case 52: case 53: c = Slabs(u, v, code % 2 ? 20.67f : 15.5f, C(190, 186, 176), 500 + code, 0.7f); break;
          case 54: c = Mix(Slabs(u, v, 31, C(160, 150, 136), 540), C(150, 30, 30), std::fabs(u - 31) < 16 ? 0.75f : 0.f); break;
          case 55: c = Mix(Slabs(u, v, 31, C(160, 150, 136), 550), C(150, 30, 30), std::fabs(v - 31) < 16 ? 0.75f : 0.f); break;
          case 56: c = Slabs(u, v, 31, C(158, 150, 138), 560); break;
          case 57: c = Checker(u, v, 31, C(170, 162, 150), C(120, 110, 100)); break;
          case 59: case 63: c = Planks(u, v, C(136, 110, 80), 590 + code, 10.33f); break;
          case 60: {  // trap door
            c = Planks(u, v, C(120, 90, 60), 600);
            if (std::fabs(u - 31) < 18 && std::fabs(v - 31) < 18) {
              c = Planks(v, u, C(96, 70, 44), 601, 6.2f);
              if (std::fabs(u - 31) > 16 || std::fabs(v - 31) > 16) c = C(40, 30, 24);
              if (std::hypot(u - 42, v - 31) < 2.5f) c = kBrass;
            }
            break;
          }
          case 61: {  // elevator plate and rubble
            c = (Near(u, 5.17f) < 1.f || Near(v, 5.17f) < 1.f) ? C(90, 92, 96) : C(130, 134, 140);
            float r = TN(u, v, 5, 3, 610);
            if (r > 0.6f) c = Mix(c, C(110, 96, 80), 0.8f);
            break;
          }
          default: c = Concrete(u, v, 620 + code, C(104, 100, 94)); break;  // rewritten while playing
        }
        if (style == kCompound || style == kTunnels) c = Mix(c, Concrete(u, v, 630 + code), 0.35f);
      }
      return finish(c, u, v);
    });
  }
}

// ---- Walls --------------------------------------------------------------------------------
// A wall tile w: 64 by 128 texels at column (w Mod 4) * 64, row ((w Mod 8) \ 4) * 128 of sheet
// w \ 8; read across texels 1..63 (joined with its neighbours like the floors) and top to bottom.

using WallFn = std::function<Col(float u, float v)>;

Col Brick(float u, float v, Col base, uint32_t seed) {
  const float bh = 6.f, bw = 15.5f;
  int row = static_cast<int>(std::floor(v / bh));
  float off = (row & 1) ? bw / 2 : 0;
  int col = static_cast<int>(std::floor((u + off) / bw));
  float shade = LatticeValue(Wrap(col, 4), row, seed) - 0.5f;
  Col c = Add(base, shade * 0.14f + (TN(u, v, 6, 2, seed) - 0.5f) * 0.08f);
  if (Near(v, bh) < 0.7f || Near(u + off, bw) < 0.7f) c = C(150, 144, 130);
  return c;
}

Col Stone(float u, float v, Col base, uint32_t seed) {
  const float bh = 12.f, bw = 20.67f;
  int row = static_cast<int>(std::floor(v / bh));
  float off = (row & 1) ? bw / 2 : 0;
  int col = static_cast<int>(std::floor((u + off) / bw));
  float shade = LatticeValue(Wrap(col, 3), row, seed) - 0.5f;
  Col c = Add(base, shade * 0.12f + (TN(u, v, 5, 3, seed) - 0.5f) * 0.1f);
  if (Near(v, bh) < 0.9f || Near(u + off, bw) < 0.9f) c = Mul(base, 0.6f);
  return c;
}

Col Corrugated(float u, float v, Col base, uint32_t seed) {
  float s = std::sin(u / kPeriod * 3.14159f * 2 * 8);
  Col c = Add(base, s * 0.08f + (TN(u, v, 4, 3, seed) - 0.5f) * 0.08f);
  float rust = TN(u, v * 0.5f, 4, 3, seed + 3);
  if (rust > 0.62f) c = Mix(c, C(130, 70, 36), (rust - 0.62f) * 2.5f);
  return c;
}

Col Plaster(float u, float v, Col base, uint32_t seed) { return Add(base, (TN(u, v, 6, 3, seed) - 0.5f) * 0.06f); }

Col Wallpaper(float u, float v, Col a, Col b, int kind, uint32_t seed) {
  Col c = a;
  if (kind == 0 && Near(u, 7.75f) < 1.3f) c = b;                                     // stripes
  if (kind == 1 && std::hypot(Near(u, 10.33f), Near(v + (static_cast<int>(u / 10.33f) & 1) * 5, 10.f)) < 2.f) c = b;  // dots
  if (kind == 2 && Near(u + v * 0.5f, 7.75f) < 1.f) c = b;                           // diagonal
  c = Add(c, (TN(u, v, 6, 2, seed) - 0.5f) * 0.05f);
  if (v > 108) c = (v < 110) ? C(70, 50, 34) : C(120, 84, 52);  // skirting board
  if (v < 4) c = Mul(c, 0.85f);
  return c;
}

Col WoodPanel(float u, float v, Col base, uint32_t seed) {
  Col c = Add(base, (TN(u * 0.3f, v * 2, 3, 3, seed) - 0.5f) * 0.14f);
  if (Near(u, 15.5f) < 0.9f) c = Mul(c, 0.6f);
  if (std::fabs(v - 60) < 1.5f) c = Mul(c, 0.55f);
  return c;
}

// Style look of a wall material.
struct WallLook {
  int style;
  Col Outer(float u, float v, uint32_t seed) const {
    switch (style) {
      case kSewer: return Damp(Brick(u, v, C(120, 86, 62), seed), u, v, seed);
      case kCompound: return Concrete(u, v, seed, C(128, 126, 118));
      case kTunnels: return Concrete(u, v, seed, C(118, 122, 126));
      case kBurnt: return Burn(Brick(u, v, C(150, 80, 56), seed), u, v, seed);
      default: return Brick(u, v, C(156, 78, 56), seed);
    }
  }
  Col Finish(Col c, float u, float v, uint32_t seed) const {
    if (style == kBurnt) return Burn(c, u, v, seed, 0.9f);
    if (style == kSewer) return Damp(c, u, v, seed);
    return c;
  }
};

void PaintWall(Canvas& cv, int w, const WallFn& f) {
  int x0 = (w % 4) * 64, y0 = ((w % 8) / 4) * 128;
  for (int j = 0; j < 128; ++j)
    for (int i = 0; i < 64; ++i) cv.Set(x0 + i, y0 + j, f(TU(i), static_cast<float>(j) + 0.5f));
}

// A window in texel coordinates of the tile (u0..u1 along the wall, v0..v1 down).
Col Window(Col wall, float u, float v, float u0, float u1, float v0, float v1, int style, bool lit, uint32_t seed) {
  if (u < u0 - 2 || u > u1 + 2 || v < v0 - 2 || v > v1 + 3) return wall;
  if (u < u0 || u > u1 || v < v0 || v > v1) return v > v1 ? C(176, 170, 160) : C(200, 196, 186);  // frame, sill
  Col glass = lit ? C(180, 170, 110) : C(60, 84, 104);
  float refl = std::clamp(1 - std::fabs((u - u0) - (v - v0) * 0.6f - 8) / 6.f, 0.f, 1.f);
  Col c = Add(glass, refl * 0.18f);
  if (std::fabs(u - (u0 + u1) / 2) < 1 || std::fabs(v - (v0 + v1) / 2) < 1) c = C(190, 186, 176);  // mullions
  if (style == kBurnt) {
    float crack = TN(u, v, 5, 2, seed);
    c = crack > 0.55f ? C(20, 16, 14) : Mul(c, 0.5f);  // broken, black inside
  }
  if (style == kSewer || style == kCompound || style == kTunnels) {  // barred grates
    c = Near(u - u0, 5.f) < 1.f ? C(60, 60, 64) : C(22, 26, 26);
  }
  return c;
}

// The frame of a doorway: on door cells the game blacks out texels 8..56 below row 61 and hangs
// the door in it.
Col DoorFrame(Col wall, float u, float v, Col frame) {
  if (v >= 54 && v < 61 && u > 4 && u < 58) return frame;                  // lintel
  if (v >= 54 && ((u > 4 && u < 8) || (u > 54 && u < 58))) return Mul(frame, 0.85f);  // jambs
  // Where no door hangs the opening is bricked up, a shade darker than the wall.
  if (v > 61 && u >= 8 && u <= 54) return Mul(wall, 0.78f);
  return wall;
}

// The roof seen from above (wall0 texels 0..63 x 0..63, drawn additively along outlines).
void PaintRoof(Canvas& cv, int style) {
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i) {
      float u = TU(i), v = TU(j);
      Col c = Add(C(70, 68, 66), (TN(u, v, 8, 3, 990) - 0.5f) * 0.2f);
      if (Near(u, 15.5f) < 0.7f) c = Mul(c, 0.7f);
      if (style == kBurnt) c = Burn(c, u, v, 991);
      if (style == kSewer) c = Damp(c, u, v, 992);
      if (style == kCompound || style == kTunnels) c = Rock(u, v, 993, C(70, 62, 56));
      cv.Set(i, j, c);
    }
  for (int j = 64; j < 128; ++j)
    for (int i = 0; i < 64; ++i) cv.Set(i, j, C(50, 48, 46));
}

void DrawWallSheet(Canvas& cv, int style, int n) {
  WallLook L{style};
  bool tunnels = style == kCompound || style == kTunnels;
  for (int k = 0; k < 8; ++k) {
    int w = n * 8 + k;
    uint32_t seed = 1000 + w * 7 + style * 131;
    if (w == 0) {
      PaintRoof(cv, style);
      continue;
    }
    if (n == 5) {
      if (k < 4) continue;  // the top half is the ghost wall, below
      PaintWall(cv, w, [&](float u, float v) { return L.Finish(Plaster(u, v, C(150, 146, 138), seed), u, v, seed); });
      continue;
    }
    PaintWall(cv, w, [&](float u, float v) -> Col {
      Col outer = L.Outer(u, v, seed);
      switch (w) {
        case 1:  // warehouse door facade; tunnel wall west of the middle
          if (tunnels) return Rock(u, v, seed, C(96, 86, 76));
          return DoorFrame(Corrugated(u, v, C(120, 126, 130), seed), u, v, C(200, 170, 40));
        case 2:  // plain outer face; tunnel wall east of the middle
          if (tunnels) return Rock(u, v, seed + 1, C(88, 80, 74));
          return outer;
        case 3:  // big warehouse inner, key sector, the second complex's tunnels
          if (style == kTunnels) {
            Col c = Concrete(u, v, seed, C(116, 120, 124));
            if (std::fabs(v - 40) < 3) c = C(200, 170, 40);                  // painted band
            if (v > 80 && Near(u, 15.5f) < 1.2f) c = Mul(c, 0.7f);
            return c;
          }
          return L.Finish(Mix(Concrete(u, v, seed), C(120, 124, 118), 0.3f), u, v, seed);
        case 4: case 5: case 6:
          return L.Finish(k == 5 ? Corrugated(u, v, C(110, 116, 112), seed) : Stone(u, v, C(128, 126, 120), seed), u, v, seed);
        case 7: {  // key sector: riveted steel plates
          Col c = Add(C(92, 98, 104), (TN(u, v, 4, 3, seed) - 0.5f) * 0.1f);
          if (Near(u, 31.f) < 1.f || Near(v, 32.f) < 1.f) c = C(54, 58, 62);
          if (Near(u, 31.f) < 4 && Near(u, 31.f) > 2.5f && Near(v, 8.f) < 1.2f) c = C(150, 156, 160);
          return L.Finish(c, u, v, seed);
        }
        case 8: case 9: case 10: {
          static const Col a[3] = {C(200, 186, 150), C(176, 190, 170), C(190, 170, 170)};
          static const Col b[3] = {C(170, 150, 110), C(140, 160, 140), C(160, 120, 120)};
          Col c = Wallpaper(u, v, a[w - 8], b[w - 8], w - 8, seed);
          if (style == kBurnt && w == 8) {  // a mirror frame around texels 0..63 x 32..95
            float x = u + 1;
            if (v >= 28 && v < 100 && (v < 32 || v >= 96 || x < 3 || x > 61)) return C(160, 120, 40);
            if (v >= 32 && v < 96) return Mix(C(120, 130, 140), C(200, 210, 220), (v - 32) / 64.f);
          }
          if (tunnels) c = Mix(c, Concrete(u, v, seed), 0.5f);
          return L.Finish(c, u, v, seed);
        }
        case 11: case 13: case 14: case 15: {  // clinic: white tile, a green band
          Col c = Slabs(u, v, 10.33f, C(222, 226, 228), seed, 0.5f);
          if (std::fabs(v - 70) < 3) c = C(90, 160, 130);
          if (w == 14 && std::fabs(u - 31) < 12 && v > 28 && v < 52) c = (std::fabs(u - 31) < 3 || std::fabs(v - 40) < 3) ? kRed : C(236, 236, 236);
          if (w == 15) c = Window(c, u, v, 14, 48, 26, 54, style, false, seed);
          return L.Finish(c, u, v, seed);
        }
        case 12: {  // warehouse windows: a row of high panes in the siding
          Col c = Corrugated(u, v, C(120, 126, 130), seed);
          return L.Finish(Window(c, u, v, 8, 54, 14, 34, style, false, seed), u, v, seed);
        }
        case 16: case 17:
          return L.Finish(Window(outer, u, v, 14, 48, 24, 70, style, w == 17, seed), u, v, seed);
        case 18: {  // clinic facade: white render, a door with a red cross above
          Col c = Plaster(u, v, C(222, 222, 216), seed);
          if (std::fabs(u - 31) < 7 && std::fabs(v - 30) < 7 && (std::fabs(u - 31) < 2.5f || std::fabs(v - 30) < 2.5f)) c = kRed;
          return L.Finish(DoorFrame(c, u, v, C(150, 156, 166)), u, v, seed);
        }
        case 19: case 23: case 25: case 26:
          return L.Finish(WoodPanel(u, v, w == 23 || w == 26 ? C(96, 56, 36) : C(120, 74, 44), seed), u, v, seed);
        case 20: {  // bar facade: dark brick, a neon strip
          Col c = tunnels ? outer : Brick(u, v, C(76, 50, 46), seed);
          if (std::fabs(v - 40) < 2) c = C(255, 80, 160);
          return L.Finish(DoorFrame(c, u, v, C(60, 40, 30)), u, v, seed);
        }
        case 21: case 22: {
          Col c = tunnels ? outer : Brick(u, v, C(76, 50, 46), seed);
          c = Window(c, u, v, 8, 54, 30, 76, style, true, seed);
          if (w == 22 && std::fabs(v - 20) < 4 && u > 12 && u < 50) c = C(80, 220, 255);  // neon sign
          return L.Finish(c, u, v, seed);
        }
        case 24:  // door-cell variant
          return L.Finish(DoorFrame(outer, u, v, tunnels ? C(70, 74, 80) : C(180, 176, 168)), u, v, seed);
        case 27: {  // store front: a shop door under an awning
          Col c = Plaster(u, v, C(200, 190, 170), seed);
          if (v > 38 && v < 50) c = (Near(u, 7.75f) < 3.9f) ? C(40, 110, 60) : C(230, 230, 220);
          return L.Finish(DoorFrame(c, u, v, C(150, 156, 166)), u, v, seed);
        }
        case 28: case 29: case 30: {
          if (tunnels) {  // a sign that joins across three cells
            Col c = Concrete(u, v, seed, style == kTunnels ? C(116, 120, 124) : C(128, 126, 118));
            float x = (w - 28) * 62 + u;  // 0..186 across the three cells
            if (v > 24 && v < 58) {
              c = C(30, 60, 40);
              if (v < 27 || v > 55 || (w == 28 && u < 3) || (w == 30 && u > 59)) c = C(200, 200, 190);
              // block letters along the sign
              int ch = static_cast<int>(x / 20.f);
              float lx = std::fmod(x, 20.f);
              if (ch > 0 && ch < 9 && lx > 4 && lx < 16 && v > 32 && v < 50) {
                bool stroke = lx < 7 || lx > 13 || std::fabs(v - 33) < 2 || (ch % 2 == 0 && std::fabs(v - 41) < 2) || std::fabs(v - 49) < 2;
                if (stroke) c = C(230, 220, 120);
              }
            }
            return L.Finish(c, u, v, seed);
          }
          Col c = Plaster(u, v, C(200, 190, 170), seed);
          if (v > 18 && v < 30) c = (Near(u, 7.75f) < 3.9f) ? C(40, 110, 60) : C(230, 230, 220);  // awning
          c = Window(c, u, v, 4, 58, 36, 100, style, true, seed);
          if (v > 60 && v < 98 && u > 6 && u < 56 && style != kBurnt) {  // goods on the shelf
            float s = LatticeValue(static_cast<int>(u / 6), static_cast<int>(v / 12), seed);
            if (Near(v, 12.f) < 1) c = C(130, 120, 100);
            else if (s > 0.4f) c = Mix(C(200, 60, 50), C(60, 120, 200), s);
          }
          return L.Finish(c, u, v, seed);
        }
        case 31: case 32: case 33: {  // store inner: shelving
          Col c = Plaster(u, v, C(210, 206, 196), seed);
          if (v > 30 && v < 104) {
            if (Near(v - 30, 18.5f) < 1.5f) c = C(150, 140, 120);
            else if (w != 31) {
              float s = LatticeValue(static_cast<int>(u / 5), static_cast<int>(v / 18), seed);
              if (s > 0.3f) c = Mix(C(220, 180, 60), C(70, 130, 200), s);
            }
          }
          return L.Finish(c, u, v, seed);
        }
        case 34: case 35:
          return L.Finish(Stone(u, v, C(170, 160, 140), seed), u, v, seed);
        case 36: case 37: case 38: {  // stained glass in stone
          Col c = Stone(u, v, C(170, 160, 140), seed);
          float cx = 31, top = 20;
          float du = u - cx;
          bool in = std::fabs(du) < 12 && v < 92 && (v > top + 12 || std::hypot(du, v - (top + 12)) < 12);
          if (in) {
            int cell = static_cast<int>((u + 3) / 6) + static_cast<int>(v / 8) * 7;
            float s = LatticeValue(cell, w, seed);
            c = s < 0.33f ? C(170, 30, 40) : (s < 0.66f ? C(40, 60, 170) : C(220, 180, 40));
            if (Near(u + 3, 6.f) < 0.7f || Near(v, 8.f) < 0.7f) c = C(30, 26, 24);
            if (style == kBurnt) c = Mul(c, 0.4f);
          } else if (std::fabs(du) < 14 && v < 94 && (v > top + 12 || std::hypot(du, v - (top + 12)) < 14)) {
            c = C(120, 112, 100);
          }
          return L.Finish(c, u, v, seed);
        }
        case 39: {  // church facade: pale stone, an arched door frame
          Col c = Stone(u, v, C(190, 182, 164), seed);
          float du = u - 31;
          if (v > 44 && v < 61 && std::hypot(du, v - 61) < 27 && std::hypot(du, v - 61) > 22) c = C(120, 110, 96);
          return L.Finish(DoorFrame(c, u, v, C(120, 110, 96)), u, v, seed);
        }
        default:
          return L.Finish(outer, u, v, seed);
      }
    });
  }
  if (n == 5) {  // the ghost wall: one picture across 8 strips of 32 texels, periodic over 256
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 256; ++x) {
        float a = PFbm(x + 0.5f, y + 0.5f, 256, 128, 4, 4, 950);
        float veins = std::fabs(std::sin((x * 0.05f + a * 5) * 3.14159f));
        Col c = Mix(C(20, 30, 60), C(90, 170, 200), std::clamp((1 - veins) * a * 1.8f, 0.f, 1.f));
        if (y > 118) c = Mul(c, 0.6f);
        cv.Set(x, y, c);
      }
  }
}

// ---- Doors --------------------------------------------------------------------------------

void DrawDoorSheet(Canvas& cv, int style) {
  cv.Rect(0, 0, 256, 256, Solid(C(30, 28, 26)));
  for (int k = 0; k < 8; ++k) {
    int x0 = (k % 4) * 64, y0 = (k / 4) * 128;
    Pen p{cv, static_cast<float>(x0), static_cast<float>(y0)};
    cv.Clip(x0, y0, x0 + 64, y0 + 128);
    uint32_t seed = 3000 + k + style * 17;
    auto fill = [&](const std::function<Col(float, float)>& f) {
      for (int j = 0; j < 128; ++j)
        for (int i = 0; i < 64; ++i) cv.Set(x0 + i, y0 + j, f(i + 0.5f, j + 0.5f));
    };
    bool steel = style == kCompound || style == kTunnels;
    switch (k) {
      case 0:  // house: a panelled wooden door with a brass knob
        fill([&](float u, float v) {
          Col c = Add(C(130, 80, 44), (TN(u * 0.3f, v, 3, 3, seed) - 0.5f) * 0.12f);
          bool panel = (u > 10 && u < 28 && ((v > 10 && v < 56) || (v > 66 && v < 118))) ||
                       (u > 36 && u < 54 && ((v > 10 && v < 56) || (v > 66 && v < 118)));
          if (panel) c = Mul(c, 0.82f);
          return c;
        });
        p.Disc(50, 66, 3.5f, kBrass);
        break;
      case 1:  // warehouse: a roll-up shutter
        fill([&](float u, float v) {
          Col c = Add(C(150, 156, 160), std::sin(v * 0.8f) * 0.06f);
          if (Near(v, 8.f) < 0.8f) c = C(90, 94, 98);
          if (v > 118) c = C(200, 170, 40);
          return c;
        });
        p.Rect(26, 112, 38, 116, C(60, 60, 64));
        break;
      case 2:  // clinic: white with a wired-glass pane and a red cross
        fill([&](float u, float v) {
          Col c = C(226, 228, 226);
          if (u > 14 && u < 50 && v > 12 && v < 52) c = Near(u, 6.f) < 0.6f || Near(v, 6.f) < 0.6f ? C(150, 160, 170) : C(120, 150, 170);
          return c;
        });
        p.Rect(26, 70, 38, 96, kRed);
        p.Rect(19, 77, 45, 89, kRed);
        p.Rect(6, 60, 12, 66, C(150, 156, 166));
        break;
      case 3:  // bar: dark wood, a small round window
        fill([&](float u, float v) { return Add(C(70, 40, 26), (TN(u * 0.3f, v, 3, 3, seed) - 0.5f) * 0.12f); });
        p.Dot(32, 34, 13, C(160, 150, 120));
        p.Dot(32, 34, 10, C(230, 180, 80));
        p.Rect(8, 64, 14, 72, kBrass);
        break;
      case 4:  // store: a glass door in an aluminium frame, "OPEN"
        fill([&](float u, float v) {
          Col c = C(180, 186, 192);
          if (u > 7 && u < 57 && v > 7 && v < 120) c = Mix(C(70, 100, 120), C(130, 160, 180), std::clamp(1 - std::fabs(u - v * 0.4f - 10) / 18, 0.f, 1.f));
          return c;
        });
        p.Rect(14, 50, 50, 62, C(240, 60, 40));
        p.Rect(8, 64, 56, 68, C(150, 156, 166));
        break;
      case 5:  // church: an arched wooden door with iron straps
        fill([&](float u, float v) {
          Col c = Planks(v, u, C(110, 70, 40), seed, 10.f);
          if (Near(v, 38.f) < 2.f) c = C(40, 38, 36);
          if (v < 22 && std::hypot(u - 32, v - 32) > 32) c = C(150, 140, 124);
          return c;
        });
        p.Dot(46, 70, 4, C(40, 38, 36));
        break;
      case 6:  // the locked key-sector door: steel, hazard stripes, a padlock
        fill([&](float u, float v) {
          Col c = Add(C(104, 110, 116), (TN(u, v, 4, 2, seed) - 0.5f) * 0.08f);
          if (v > 100 && v < 118) c = (Near(u + v, 12.f) < 3.f) ? C(30, 30, 30) : C(230, 180, 30);
          if (Near(u, 20.f) < 0.7f && v < 100) c = C(70, 74, 80);
          return c;
        });
        p.Round(24, 54, 40, 72, 3, C(200, 160, 40));
        p.Ring(32, 52, 6, 2.5f, C(180, 184, 190));
        p.Dot(32, 63, 2, C(30, 30, 30));
        break;
      default:  // spare: a plain board
        fill([&](float u, float v) { return Planks(v, u, C(120, 96, 70), seed); });
        break;
    }
    // The look of the set over the whole door.
    for (int j = 0; j < 128; ++j)
      for (int i = 0; i < 64; ++i) {
        Col c = cv.Get(x0 + i, y0 + j);
        float u = i, v = j;
        if (style == kBurnt) c = Burn(c, u, v, seed, 0.8f);
        else if (style == kSewer) c = Damp(Mix(c, C(110, 80, 50), 0.25f), u, v, seed);
        else if (steel && k != 6) {
          Col s = Add(C(100, 106, 100), (TN(u, v, 4, 2, seed) - 0.5f) * 0.1f);
          if (Near(u, 31.f) < 0.8f || Near(v, 32.f) < 0.8f) s = C(60, 64, 60);
          c = Mix(c, s, 0.6f);
        }
        if (i == 0 || i == 63 || j == 0) c = Mul(c, 0.6f);
        cv.Set(x0 + i, y0 + j, c);
      }
  }
  cv.NoClip();
}

// ---- Object sprites -----------------------------------------------------------------------
// Sprites are blitted 1:1 with their foot on the cell's near corner; the view's scale is about
// 1.27 pixels per world pixel across and 0.64 down, so a whole cell is a diamond 163 by 81.

struct Iso {
  Canvas& cv;
  float ax, ay;      // the near corner's pixel
  float k = 1.f;     // squeeze for pieces wider than their span
  Pt P(float X, float Y, float Z) const { return {ax + (X - Y) * 1.273f * k, ay + (X + Y) * 0.636f * k - Z}; }
  void Quad(Pt a, Pt b, Pt c, Pt d, Col col) const { cv.Poly({a, b, c, d}, Solid(col)); }
  // A box over world offsets x0..x1, y0..y1 (from the near corner, so -64..0) and heights
  // z0..z1 in pixels: its top and its two faces toward the camera, shaded.
  void Box(float x0, float y0, float z0, float x1, float y1, float z1, Col c) const {
    Quad(P(x0, y1, z0), P(x1, y1, z0), P(x1, y1, z1), P(x0, y1, z1), Darker(c, 0.28f));  // south face
    Quad(P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, z1), P(x1, y0, z1), Darker(c, 0.12f));  // east face
    Quad(P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1), Lighter(c, 0.12f));  // top
  }
  // An upright cylinder at (x, y).
  void Post(float x, float y, float r, float z0, float z1, Col c) const {
    Pt b = P(x, y, z0), t = P(x, y, z1);
    float rx = r * 1.273f * k * 1.41f;
    cv.Rect(b.x - rx, t.y, b.x + rx, b.y, Linear({b.x - rx, 0}, Lighter(c, 0.3f), {b.x + rx, 0}, Darker(c, 0.4f)));
    cv.Ellipse(t.x, t.y, rx, rx * 0.5f, Solid(Lighter(c, 0.15f)));
    cv.Ellipse(b.x, b.y, rx, rx * 0.5f, Solid(Darker(c, 0.3f)));
  }
  void Disc(float x, float y, float z, float r, Col c) const {
    Pt q = P(x, y, z);
    cv.Ellipse(q.x, q.y, r * 1.8f * k, r * 0.9f * k, Solid(c));
  }
};

struct ObjLook {
  int style;
  Col wood = kWood, metal = kSteel, cloth = C(150, 40, 40), paint = C(60, 110, 60);
  explicit ObjLook(int s) : style(s) {
    if (s == kSewer) {
      wood = C(100, 76, 50);
      metal = C(110, 104, 92);
      cloth = C(90, 80, 60);
      paint = C(70, 90, 60);
    } else if (s == kCompound || s == kTunnels) {
      wood = C(104, 100, 70);
      metal = C(120, 128, 130);
      cloth = C(86, 96, 60);
      paint = C(80, 92, 60);
    } else if (s == kBurnt) {
      wood = C(70, 46, 30);
      metal = C(80, 76, 74);
      cloth = C(70, 40, 34);
      paint = C(56, 50, 44);
    }
  }
};

using atlas::ObjectSpan;
inline ObjectSpan SpanOf(int o) { return atlas::ObjectSpanOf(o); }
inline bool Covered(int o) { return atlas::ObjectCovered(o); }

void Crate(const Iso& I, float x0, float y0, float x1, float y1, float z0, float z1, Col c) {
  I.Box(x0, y0, z0, x1, y1, z1, c);
  Col band = Darker(c, 0.45f);
  float m = (z0 + z1) / 2;
  I.Quad(I.P(x1, y0, m - 1.5f), I.P(x1, y1, m - 1.5f), I.P(x1, y1, m + 1.5f), I.P(x1, y0, m + 1.5f), band);
  I.Quad(I.P(x0, y1, m - 1.5f), I.P(x1, y1, m - 1.5f), I.P(x1, y1, m + 1.5f), I.P(x0, y1, m + 1.5f), band);
}

void Bed(const Iso& I, bool ns, const ObjLook& L, float length = 60) {
  // Runs along y (north-south) or x, its head at the far end.
  float a0 = -2 - length, a1 = -2, b0 = -38, b1 = -4;
  auto box = [&](float s0, float s1, float t0, float t1, float z0, float z1, Col c) {
    if (ns) I.Box(t0, s0, z0, t1, s1, z1, c);
    else I.Box(s0, t0, z0, s1, t1, z1, c);
  };
  box(a0, a1, b0, b1, 0, 10, L.wood);
  box(a0 + 1, a1 - 1, b0 + 1, b1 - 1, 10, 18, C(230, 228, 220));
  box(a0 + 14, a1 - 1, b0 + 1, b1 - 1, 18, 21, L.cloth);  // blanket
  box(a0 + 2, a0 + 12, b0 + 4, b1 - 4, 18, 24, C(240, 240, 236));  // pillow
  box(a0 - 1, a0 + 2, b0, b1, 0, 30, Darker(L.wood, 0.2f));  // headboard
}

void Counter(const Iso& I, bool ns, float h, Col top, Col side) {
  if (ns) {
    I.Box(-40, -64, 0, -4, 0, h, side);
    I.Box(-42, -64, h, -2, 0, h + 4, top);
  } else {
    I.Box(-64, -40, 0, 0, -4, h, side);
    I.Box(-64, -42, h, 0, -2, h + 4, top);
  }
}

void Shelf(const Iso& I, bool ns, const ObjLook& L, uint32_t seed) {
  Rng r(seed);
  float h = 84;
  if (ns) I.Box(-30, -64, 0, -8, 0, h, L.wood);
  else I.Box(-64, -30, 0, 0, -8, h, L.wood);
  for (float z = 10; z < h - 6; z += 18)
    for (float s = -60; s < -4; s += 8) {
      Col g = Mix(C(200, 60, 50), C(60, 120, 200), r.Unit());
      if (L.style == kBurnt) g = Mul(g, 0.4f);
      if (r.Unit() < 0.25f) continue;
      if (ns) I.Box(-8, s, z, -6, s + 6, z + 8 + r.Unit() * 4, g);
      else I.Box(s, -8, z, s + 6, -6, z + 8 + r.Unit() * 4, g);
    }
}

void Pew(const Iso& I, bool ns, const ObjLook& L, bool fittings) {
  if (fittings) {  // corridor fittings: a run of pipes on brackets
    for (float s = -56; s < 0; s += 24) {
      if (ns) I.Box(-26, s, 0, -22, s + 4, 34, C(70, 74, 80));
      else I.Box(s, -26, 0, s + 4, -22, 34, C(70, 74, 80));
    }
    Col pc[3] = {C(170, 60, 40), C(60, 120, 170), C(190, 180, 60)};
    for (int i = 0; i < 3; ++i) {
      float z = 12 + i * 9;
      if (ns) I.Box(-30, -64, z, -18, 0, z + 6, pc[i]);
      else I.Box(-64, -30, z, 0, -18, z + 6, pc[i]);
    }
    return;
  }
  if (ns) {
    I.Box(-34, -62, 0, -10, -2, 14, L.wood);
    I.Box(-36, -62, 14, -32, -2, 34, Darker(L.wood, 0.1f));
  } else {
    I.Box(-62, -34, 0, -2, -10, 14, L.wood);
    I.Box(-62, -36, 14, -2, -32, 34, Darker(L.wood, 0.1f));
  }
}

void LampPost(const Iso& I, const ObjLook& L, bool bright, bool tunnel) {
  if (tunnel) {  // a work lamp on a stand
    I.Post(-8, -8, 1.6f, 0, 70, C(60, 64, 70));
    I.Box(-14, -14, 0, -2, -2, 3, C(60, 64, 70));
    I.Box(-13, -13, 70, -3, -3, 84, C(200, 170, 40));
    Pt q = I.P(-8, -8, 77);
    I.cv.Ellipse(q.x, q.y + 2, 5, 4, Solid(bright ? C(255, 250, 210) : C(150, 140, 100)));
    return;
  }
  Col pole = L.style == kBurnt ? C(50, 48, 46) : C(70, 76, 70);
  I.Post(-8, -8, 2.f, 0, 96, pole);
  I.Box(-12, -12, 0, -4, -4, 8, pole);
  Pt a = I.P(-8, -8, 94), b = I.P(-22, -8, 100);
  I.cv.Line(a.x, a.y, b.x, b.y, 3, Solid(pole));
  I.cv.Ellipse(b.x, b.y + 2, 8, 4, Solid(pole));
  I.cv.Ellipse(b.x, b.y + 4, 5, 2.5f, Solid(L.style == kBurnt ? C(40, 36, 30) : (bright ? C(255, 240, 190) : C(200, 190, 150))));
}

void SignPost(const Iso& I, int kind, const ObjLook& L) {
  Col pole = C(150, 154, 160);
  if (L.style == kBurnt) pole = C(70, 66, 62);
  I.Post(-6, -6, 1.3f, 0, 80, pole);
  Pt t = I.P(-6, -6, 80);
  switch (kind) {
    case 3: {  // traffic light
      I.Box(-9, -9, 70, -3, -3, 100, C(40, 42, 40));
      Col lights[3] = {C(220, 40, 30), C(230, 180, 30), C(40, 200, 70)};
      for (int i = 0; i < 3; ++i) {
        Pt q = I.P(-3, -6, 94 - i * 9);
        I.cv.Circle(q.x + 1, q.y, 2.5f, Solid(L.style == kBurnt ? C(40, 30, 26) : lights[i]));
      }
      break;
    }
    case 4:  // street name sign
      I.cv.Rect(t.x - 14, t.y - 4, t.x + 14, t.y + 4, Solid(C(40, 110, 60)));
      I.cv.Rect(t.x - 12, t.y - 1, t.x + 12, t.y + 1, Solid(C(230, 230, 230)));
      break;
    case 5: {  // stop sign
      std::vector<Pt> oct;
      for (int i = 0; i < 8; ++i) oct.push_back({t.x + 9 * std::cos(i * 0.785f + 0.39f), t.y - 2 + 9 * std::sin(i * 0.785f + 0.39f)});
      I.cv.Poly(oct, Solid(L.style == kBurnt ? C(90, 40, 30) : C(200, 30, 30)));
      I.cv.Rect(t.x - 5, t.y - 3, t.x + 5, t.y - 1, Solid(C(240, 240, 240)));
      break;
    }
    case 7:  // a small lamp at the corner
      I.cv.Circle(t.x, t.y - 2, 5, Solid(C(230, 220, 170)));
      break;
    default:  // a bollard
      break;
  }
}

void DrawObject(const Iso& I, int style, int o, const ObjLook& L, uint32_t seed) {
  bool tunnelSet = style == kCompound || style == kTunnels;
  switch (o) {
    case 0:  // beside a road east: a fire hydrant / a barrel in the sewers
      if (style == kSewer || tunnelSet) {
        I.Post(-12, -12, 7, 0, 26, style == kSewer ? C(120, 90, 40) : C(70, 90, 60));
        I.Disc(-12, -12, 26, 5, Darker(L.metal, 0.3f));
      } else {
        I.Post(-12, -12, 4, 0, 18, style == kBurnt ? C(90, 40, 30) : C(200, 40, 30));
        I.Disc(-12, -12, 18, 4, C(220, 200, 60));
        I.Box(-10, -15, 8, -6, -9, 12, C(180, 36, 28));
      }
      break;
    case 1:  // beside a road south: a trash can / a valve wheel
      if (style == kSewer) {
        I.Post(-12, -12, 3, 0, 24, C(90, 86, 80));
        Pt q = I.P(-12, -12, 26);
        I.cv.Ring(q.x, q.y, 7, 2, Solid(C(170, 40, 30)));
      } else {
        I.Post(-12, -12, 6, 0, 24, L.metal);
        I.Disc(-12, -12, 24, 6.5f, Darker(L.metal, 0.2f));
      }
      break;
    case 2: LampPost(I, L, false, tunnelSet); break;
    case 3:
      if (tunnelSet) LampPost(I, L, true, true);
      else if (style == kSewer) {  // where the sewer begins: a ladder up to a lit manhole
        I.Post(-14, -4, 1.2f, 0, 120, C(150, 150, 140));
        I.Post(-4, -14, 1.2f, 0, 120, C(150, 150, 140));
        for (float z = 8; z < 118; z += 12) {
          Pt a = I.P(-14, -4, z), b = I.P(-4, -14, z);
          I.cv.Line(a.x, a.y, b.x, b.y, 1.6f, Solid(C(170, 170, 160)));
        }
        Pt t = I.P(-9, -9, 124);
        I.cv.Ellipse(t.x, t.y, 14, 6, Solid(C(230, 220, 170)));
      } else SignPost(I, 3, L);
      break;
    case 4: case 5: case 6: case 7: SignPost(I, o, L); break;
    case 8:  // a bench on the sidewalk
      I.Box(-22, -22, 0, -20, -6, 10, C(60, 60, 64));
      I.Box(-22, -22, 10, -6, -4, 13, L.wood);
      I.Box(-22, -24, 13, -6, -22, 26, L.wood);
      break;
    case 12:  // a mailbox / newspaper box
      I.Box(-20, -20, 0, -6, -6, 30, style == kBurnt ? C(50, 46, 50) : C(40, 70, 150));
      I.Box(-20, -20, 30, -6, -6, 34, Darker(C(40, 70, 150), 0.3f));
      break;
    case 10:  // large furniture filling a cell: a sofa with a low table
      I.Box(-62, -62, 0, -2, -36, 20, L.cloth);
      I.Box(-62, -62, 20, -2, -54, 40, Darker(L.cloth, 0.1f));
      I.Box(-62, -36, 0, -50, -2, 26, Darker(L.cloth, 0.05f));
      I.Box(-36, -28, 0, -6, -6, 14, L.wood);
      break;
    case 14:  // a big wardrobe block
      I.Box(-62, -62, 0, -2, -2, 16, L.wood);
      I.Box(-58, -58, 16, -6, -6, 18, Lighter(L.wood, 0.1f));
      Crate(I, -40, -40, -14, -14, 18, 40, Darker(L.wood, 0.1f));
      break;
    case 16: case 17: case 18: case 19: case 23: {  // house scatter
      Rng r(seed);
      if (o == 16) {  // a chair
        I.Box(-22, -22, 0, -8, -8, 14, L.wood);
        I.Box(-22, -22, 14, -20, -8, 32, L.wood);
      } else if (o == 17) {  // a potted plant
        I.Post(-14, -14, 5, 0, 14, C(170, 90, 50));
        Pt q = I.P(-14, -14, 26);
        for (int i = 0; i < 7; ++i)
          I.cv.Circle(q.x + r.Range(-8, 8), q.y + r.Range(-8, 6), r.Range(4, 7), Solid(style == kBurnt ? C(50, 40, 30) : C(50, 130, 50)));
      } else if (o == 18) {  // a television on a stand
        I.Box(-22, -22, 0, -6, -8, 14, L.wood);
        I.Box(-20, -20, 14, -8, -10, 30, C(40, 40, 44));
        I.Quad(I.P(-8, -19, 16), I.P(-8, -11, 16), I.P(-8, -11, 28), I.P(-8, -19, 28), C(80, 110, 130));
      } else if (o == 19) {  // boxes
        Crate(I, -24, -24, -8, -8, 0, 12, C(170, 130, 80));
        Crate(I, -20, -20, -10, -10, 12, 20, C(160, 120, 70));
      } else {  // a lamp
        I.Post(-14, -14, 1, 0, 34, C(60, 60, 60));
        Pt q = I.P(-14, -14, 40);
        I.cv.Poly({{q.x - 7, q.y + 6}, {q.x + 7, q.y + 6}, {q.x + 4, q.y - 4}, {q.x - 4, q.y - 4}}, Solid(C(230, 210, 160)));
      }
      break;
    }
    case 21:  // along a west wall: a long cabinet of drawers, north-south
      I.Box(-40, -64, 0, -8, 0, 34, L.wood);
      I.Box(-42, -64, 34, -6, 0, 37, Lighter(L.wood, 0.1f));
      for (float s = -60; s < -4; s += 16) I.Box(-8, s, 8, -7, s + 12, 26, Darker(L.wood, 0.3f));
      break;
    case 25:  // along a north wall: a long sideboard, east-west
      I.Box(-64, -40, 0, 0, -8, 34, L.wood);
      I.Box(-64, -42, 34, 0, -6, 37, Lighter(L.wood, 0.1f));
      for (float s = -60; s < -4; s += 16) I.Box(s, -8, 8, s + 12, -7, 26, Darker(L.wood, 0.3f));
      break;
    case 27:  // survival kit: a red case with a cross
      I.Box(-22, -22, 0, -6, -6, 14, C(190, 40, 36));
      {
        Pt q = I.P(-14, -14, 14);
        I.cv.Rect(q.x - 5, q.y - 1.5f, q.x + 5, q.y + 1.5f, Solid(kWhite));
        I.cv.Rect(q.x - 1.5f, q.y - 3, q.x + 1.5f, q.y + 3, Solid(kWhite));
      }
      break;
    case 28: case 39: Crate(I, -22, -22, -4, -4, 0, 22, L.wood); break;
    case 29: {  // small scatter: cans and papers
      Rng r(seed);
      for (int i = 0; i < 5; ++i) {
        float x = r.Range(-22, -6), y = r.Range(-22, -6);
        if (i < 3) I.Post(x, y, 1.5f, 0, 5, Mix(C(200, 60, 50), C(200, 200, 200), r.Unit()));
        else I.Box(x, y, 0, x + 6, y + 4, 1, C(220, 216, 200));
      }
      break;
    }
    case 30:  // a crate pile
      Crate(I, -46, -46, -26, -26, 0, 20, L.wood);
      Crate(I, -24, -46, -4, -26, 0, 20, Darker(L.wood, 0.1f));
      Crate(I, -46, -24, -26, -4, 0, 20, Lighter(L.wood, 0.05f));
      Crate(I, -24, -24, -4, -4, 0, 20, L.wood);
      Crate(I, -40, -40, -20, -20, 20, 40, Darker(L.wood, 0.05f));
      break;
    case 32: case 34:  // crate stacks
      Crate(I, -46, -46, -4, -4, 0, 28, o == 32 ? L.wood : C(90, 100, 70));
      Crate(I, -40, -40, -16, -16, 28, 50, o == 32 ? Darker(L.wood, 0.1f) : C(100, 110, 76));
      break;
    case 36:  // supply box
      I.Box(-24, -24, 0, -4, -4, 16, C(60, 90, 60));
      I.Box(-25, -25, 16, -3, -3, 19, C(50, 76, 50));
      break;
    case 37: Bed(I, false, L); break;
    case 40: case 44: Bed(I, true, L, 40); break;  // shorter: its span leaves little room east
    case 42: Bed(I, false, L); break;
    case 46: case 47: {  // small scatter: a bottle, a bucket
      if (o == 46) I.Post(-12, -12, 1.8f, 0, 12, C(60, 120, 60));
      else I.Post(-14, -14, 5, 0, 12, L.metal);
      break;
    }
    case 48: case 50: {  // tables with chairs
      float c = -26;
      I.Box(c - 16, c - 16, 0, c - 13, c - 13, 24, L.wood);
      I.Box(c + 13, c - 16, 0, c + 16, c - 13, 24, L.wood);
      I.Box(c - 16, c + 13, 0, c - 13, c + 16, 24, L.wood);
      I.Box(c + 13, c + 13, 0, c + 16, c + 16, 24, L.wood);
      I.Box(c - 20, c - 20, 24, c + 20, c + 20, 28, o == 48 ? L.wood : C(230, 230, 220));
      break;
    }
    case 52: Counter(I, true, 36, C(90, 50, 30), L.wood); break;
    case 54: Counter(I, false, 36, C(90, 50, 30), L.wood); break;
    case 56: Counter(I, true, 32, C(220, 220, 214), C(170, 60, 50)); break;
    case 58: {  // a till / drinks cooler
      I.Box(-14, -14, 0, -2, -2, 40, C(210, 214, 220));
      I.Quad(I.P(-2, -13, 6), I.P(-2, -3, 6), I.P(-2, -3, 36), I.P(-2, -13, 36), C(120, 170, 200));
      break;
    }
    case 60: Shelf(I, true, L, seed); break;
    case 62: Shelf(I, false, L, seed); break;
    case 64: Pew(I, true, L, style == kTunnels); break;
    case 66: Pew(I, false, L, style == kTunnels); break;
    case 68: case 69: {  // altar at a west end facing east / at a north end facing south
      Col cloth = C(230, 226, 214);
      I.Box(-22, -22, 0, -4, -4, 26, C(170, 160, 140));
      I.Box(-23, -23, 26, -3, -3, 28, cloth);
      if (o == 68) I.Quad(I.P(-3, -22, 8), I.P(-3, -4, 8), I.P(-3, -4, 27), I.P(-3, -22, 27), C(150, 30, 40));
      else I.Quad(I.P(-22, -3, 8), I.P(-4, -3, 8), I.P(-4, -3, 27), I.P(-22, -3, 27), C(150, 30, 40));
      Pt q = I.P(-13, -13, 28);
      I.cv.Rect(q.x - 1, q.y - 18, q.x + 1, q.y, Solid(kBrass));
      I.cv.Rect(q.x - 6, q.y - 13, q.x + 6, q.y - 11, Solid(kBrass));
      break;
    }
    case 70: {  // a heap of debris
      Rng r(seed);
      for (int i = 0; i < 28; ++i) {
        float x = r.Range(-60, -8), y = r.Range(-60, -8), s = r.Range(5, 12);
        float z = std::max(0.f, 26 - std::hypot(x + 32, y + 32) * 0.7f) * r.Unit();
        Col c = Mix(C(110, 100, 90), C(150, 120, 90), r.Unit());
        if (style == kBurnt) c = Mul(c, 0.55f);
        I.Box(x, y, z, x + s, y + s * r.Range(0.5f, 1.f), z + r.Range(4, 10), c);
      }
      break;
    }
    default:
      break;
  }
  if (style == kBurnt) {  // charred patches and embers over whatever stands there
    Rng r(seed + 5);
    for (int i = 0; i < 3; ++i) {
      Pt q = I.P(r.Range(-20, -4), r.Range(-20, -4), r.Range(4, 20));
      I.cv.Circle(q.x, q.y, 1.2f, Solid(C(255, 120, 30)));
    }
  }
}

// scene9: the placed barricade in four states, 128 by 128 cells.
void DrawBarricades(Canvas& cv) {
  for (int s = 0; s < 4; ++s) {
    int x0 = (s % 2) * 128, y0 = (s / 2) * 128;
    cv.Clip(x0 + 1, y0 + 1, x0 + 127, y0 + 127);
    Iso I{cv, x0 + 64.f, y0 + 127.f, 0.76f};
    Rng r(7000 + s);
    int planks = 12 - s * 3;
    // Sandbags along the cell's middle, planks and a steel sheet over them.
    for (int i = 0; i < 6 - s; ++i) {
      float a = -60 + i * 10;
      I.Box(a, -40, 0, a + 10, -24, 14, C(170, 150, 110));
      if (s < 2) I.Box(a + 4, -40, 14, a + 13, -24, 26, C(160, 140, 100));
    }
    for (int i = 0; i < planks; ++i) {
      float t = r.Range(-60, -4);
      float len = r.Range(30, 60);
      float z = r.Range(4, 44 - s * 8);
      Col c = Mix(C(150, 110, 70), C(110, 80, 50), r.Unit());
      if (i % 2) I.Box(t - 3, -62, z, t, -62 + len, z + 3, c);
      else I.Box(-62, t - 3, z, -62 + len, t, z + 3, c);
    }
    if (s == 0) I.Box(-50, -30, 0, -14, -26, 48, C(110, 116, 120));
    for (int i = 0; i < s * 6; ++i) {  // splinters on the ground
      float x = r.Range(-62, -6), y = r.Range(-62, -6);
      I.Box(x, y, 0, x + r.Range(4, 12), y + 2, 2, C(130, 96, 60));
    }
  }
  cv.NoClip();
}

void DrawSceneSheet(Canvas& cv, int style, int n) {
  if (n == 9) return DrawBarricades(cv);
  ObjLook L(style);
  for (int k = 0; k < 8; ++k) {
    int o = n * 8 + k;
    if (Covered(o)) continue;
    ObjectSpan s = SpanOf(o);
    int top = ((o / 4) % 2) * 128;
    cv.Clip(std::max(0, s.left + 1), top + 1, std::min(256, s.left + s.width - 1), top + 127);
    Iso I{cv, static_cast<float>(s.left + s.anchor), static_cast<float>(top + 127)};
    // Pieces wider than their span are squeezed to fit it.
    if (s.width == 128 && s.anchor == 76) I.k = o == 52 ? 0.64f : (o == 40 || o == 44) ? 1.f : 0.92f;
    if (o == 56 || o == 60 || o == 64) I.k = 0.94f;
    if (o == 70) I.k = 0.76f;
    if (o == 21 || o == 25 || o == 10 || o == 14) I.k = 1.f;
    DrawObject(I, style, o, L, 5000 + o * 13 + style * 7);
  }
  cv.NoClip();
}

}  // namespace

// ---- The files ----------------------------------------------------------------------------

void DrawScene(Canvas& cv, int style, int n) { DrawSceneSheet(cv, style, n); }
void DrawDoors(Canvas& cv, int style) { DrawDoorSheet(cv, style); }
void DrawFloor(Canvas& cv, int style, int n) { DrawFloorSheet(cv, style, n); }
void DrawWall(Canvas& cv, int style, int n) { DrawWallSheet(cv, style, n); }

}  // namespace gfx
