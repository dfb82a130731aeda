// The full pictures: the backdrop, the automap's ground, the site icons, the splash's
// television and broadcasts, and the two pictures of the title sequence.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "noise.h"
#include "paint.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

void Static(Canvas& cv, int x0, int y0, int w, int h, uint64_t seed) {
  Rng rng(seed);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      float v = rng.Unit();
      v = 0.15f + 0.85f * v * v;
      if ((y / 2) % 7 == 0) v = std::min(1.f, v + 0.25f);  // faint rolling lines
      cv.Set(x, y, Col{v, v, v});
    }
}

}  // namespace

void DrawBack(Canvas& cv) {
  // A dark, slightly blue backdrop with a vignette and faint scan lines.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float dx = (x - 320) / 400.f, dy = (y - 240) / 300.f;
      float v = 1 - Clamp01(dx * dx + dy * dy);
      float n = Fbm(x * 0.01f, y * 0.01f, 3, 5) * 0.5f + 0.5f;
      float k = (y % 3 == 0 ? 0.85f : 1.f) * (0.25f + 0.75f * v) * n;
      cv.Set(x, y, Col{0.05f * k, 0.07f * k, 0.11f * k});
    }
}

void DrawMapBackground(Canvas& cv) {
  // The automap's ground: the streets, which the automap never paints over. Dark asphalt with a
  // faint grain round the road grey (40, 42, 47), so the painted cells stand out.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float n = ValueNoise(x * 0.5f, y * 0.5f, 9);
      float v = 0.15f + 0.03f * n;
      cv.Set(x, y, Col{v * 0.97f, v, v * 1.12f});
    }
}

void DrawPickupSheet(Canvas& cv) {
  // Site icons, 64 by 64, seen from the street camera: the object lies low in its cell.
  auto cell = [&](int k) { return Pen{cv, (k % 4) * 64.f, (k / 4) * 64.f}; };
  // 0 and 2: corpses lying on the floor, in two looks
  for (int k : {0, 2}) {
    Pen p = cell(k);
    cv.Clip(static_cast<int>(p.ox), static_cast<int>(p.oy), static_cast<int>(p.ox) + 64, static_cast<int>(p.oy) + 64);
    Col cloth = k == 0 ? C(70, 80, 120) : C(130, 70, 50), skin = C(190, 150, 120);
    Col legs = k == 0 ? C(50, 50, 60) : C(70, 90, 60);
    p.cv.Ellipse(p.ox + 32, p.oy + 48, 25, 8, Solid(C(100, 10, 12)));  // blood pool
    p.cv.Ellipse(p.ox + 26, p.oy + 47, 12, 4, Solid(C(130, 14, 16)));
    p.Line(38, 41, 55, 33, 5, legs);  // legs
    p.Line(39, 43, 57, 39, 5, legs);
    p.Dot(56, 32, 2.5f, kBlack);      // shoes
    p.Dot(58, 39, 2.5f, kBlack);
    p.Line(20, 46, 37, 41, 11, cloth);  // body
    p.Line(21, 43, 11, 33, 3.5f, cloth);  // arm flung out
    p.Dot(10, 32, 2.3f, skin);
    p.Line(24, 50, 32, 56, 3.5f, cloth);
    p.Dot(33, 57, 2.3f, skin);
    p.Dot(12, 49, 5.5f, skin);  // head
    p.cv.Ellipse(p.ox + 10.5f, p.oy + 47.5f, 4.5f, 3.5f, Solid(k == 0 ? C(50, 35, 25) : C(200, 180, 90)));
    p.Dot(14, 51, 1.6f, C(120, 10, 10));
    cv.Outline(static_cast<int>(p.ox), static_cast<int>(p.oy), static_cast<int>(p.ox) + 64, static_cast<int>(p.oy) + 64, kOutline);
  }
  auto bag = [&](int k, Col c, bool handles, bool straps) {
    Pen p = cell(k);
    cv.Clip(static_cast<int>(p.ox), static_cast<int>(p.oy), static_cast<int>(p.ox) + 64, static_cast<int>(p.oy) + 64);
    p.Oval(32, 54, 22, 5, C(20, 20, 24));
    p.Round(12, 28, 52, 54, 8, c);
    if (handles) p.Ring(32, 28, 8, 2.5f, Darker(c, 0.3f));
    if (straps) {
      p.Rect(20, 28, 24, 54, Darker(c, 0.3f));
      p.Rect(40, 28, 44, 54, Darker(c, 0.3f));
    }
    p.Line(14, 38, 50, 38, 1.5f, Darker(c, 0.4f));
    cv.Outline(static_cast<int>(p.ox), static_cast<int>(p.oy), static_cast<int>(p.ox) + 64, static_cast<int>(p.oy) + 64, kOutline);
  };
  {  // 1: backpack
    Pen p = cell(1);
    cv.Clip(64, 0, 128, 64);
    Col c = C(70, 110, 60);
    p.Oval(32, 56, 20, 5, C(20, 20, 24));
    p.Round(16, 18, 48, 56, 9, c);
    p.Round(20, 36, 44, 52, 5, Darker(c, 0.2f));
    p.Line(24, 22, 24, 34, 2, Darker(c, 0.4f));
    p.Line(40, 22, 40, 34, 2, Darker(c, 0.4f));
    p.Ring(32, 16, 5, 2, Darker(c, 0.3f));
    cv.Outline(64, 0, 128, 64, kOutline);
  }
  {  // 3: briefcase
    Pen p = cell(3);
    cv.Clip(192, 0, 256, 64);
    Col c = C(110, 70, 40);
    p.Oval(32, 56, 24, 4, C(20, 20, 24));
    p.Round(8, 30, 56, 56, 3, c);
    p.Round(24, 22, 40, 31, 2, Darker(c, 0.3f));
    p.Rect(27, 25, 37, 30, kOutline);
    p.Rect(16, 30, 20, 34, kBrass);
    p.Rect(44, 30, 48, 34, kBrass);
    cv.Outline(192, 0, 256, 64, kOutline);
  }
  bag(4, C(60, 70, 160), true, false);   // gym bag
  {  // 5: hidden stash: a loose floorboard with something glinting under it
    Pen p = cell(5);
    cv.Clip(64, 64, 128, 128);
    p.cv.Poly(p.Pts({{6, 44}, {40, 30}, {58, 38}, {24, 52}}), Solid(C(120, 84, 50)));
    p.cv.Poly(p.Pts({{14, 46}, {40, 36}, {50, 40}, {24, 50}}), Solid(C(20, 14, 10)));
    p.cv.Poly(p.Pts({{22, 30}, {52, 18}, {56, 22}, {26, 34}}), Solid(C(150, 110, 70)));  // the lifted board
    p.Dot(34, 43, 2.5f, kBrass);
    p.Dot(40, 41, 2, kBrass);
    p.Glow(34, 43, 6, C(255, 230, 140), 0.8f);
    cv.Outline(64, 64, 128, 128, kOutline);
  }
  bag(6, C(80, 50, 30), true, true);     // leather bag
  cv.NoClip();
}

void DrawNews(Canvas& cv) {
  // Cells 4 to 6: the first broadcast, an anchor at the news desk (three near-identical frames
  // that flicker: mouth and head move).
  for (int v = 4; v <= 6; ++v) {
    Pen p{cv, (v % 4) * 64.f, (v / 4) * 64.f};
    cv.Clip(static_cast<int>(p.ox), static_cast<int>(p.oy), static_cast<int>(p.ox) + 64, static_cast<int>(p.oy) + 64);
    cv.Rect(p.ox, p.oy, p.ox + 64, p.oy + 64, Linear(p.P(0, 0), C(40, 70, 140), p.P(0, 64), C(20, 30, 70)));
    float tilt = (v - 5) * 1.2f;
    p.Poly({{14, 64}, {18, 44}, {46, 44}, {50, 64}}, C(50, 50, 70));  // suit
    p.Poly({{29, 44}, {35, 44}, {32, 58}}, kWhite);
    p.Rect(30.5f, 46, 33.5f, 56, kRed);  // tie
    p.Oval(32 + tilt, 31, 9, 11, C(220, 175, 140));
    p.Oval(32 + tilt, 22, 9.5f, 5, C(90, 60, 40));
    p.Dot(28.5f + tilt, 30, 1.2f, kBlack);
    p.Dot(35.5f + tilt, 30, 1.2f, kBlack);
    p.Oval(32 + tilt, 37, 3, v == 5 ? 2.2f : 0.8f, C(120, 40, 40));
    p.Rect(0, 52, 64, 64, C(160, 20, 20));  // the news bar
    TextStyle st;
    st.font = "DejaVuSans-Bold.ttf";
    st.size = 8;
    DrawText(cv, p.ox + 3, p.oy + 61, "NEWS 24", st);
    p.Rect(48, 4, 60, 12, C(200, 30, 30));
    cv.NoClip();
  }
  // Cells 0 to 3: the second broadcast, a reporter in the street while the city burns and a
  // figure shambles up behind.
  for (int v = 0; v <= 3; ++v) {
    Pen p{cv, v * 64.f, 0};
    cv.Clip(v * 64, 0, v * 64 + 64, 64);
    cv.Rect(p.ox, 0, p.ox + 64, 64, Linear({0, 0}, C(120, 40, 20), {0, 40}, C(30, 20, 30)));
    for (int b = 0; b < 6; ++b) {
      float bx = b * 11.f, bh = 14 + (b * 37 % 17);
      p.Rect(bx, 40 - bh, bx + 9, 44, C(20, 18, 26));
      if (b % 2) p.Glow(bx + 4, 40 - bh, 6, C(255, 120, 30), 0.5f);
    }
    p.Rect(0, 44, 64, 64, C(40, 40, 46));
    float zx = 50 - v * 3.f;  // the figure comes closer frame by frame
    p.Oval(zx, 30, 3, 3.5f, C(130, 170, 120));
    p.Rect(zx - 3, 33, zx + 3, 46, C(80, 90, 80));
    p.Line(zx - 3, 35, zx - 9, 37, 2, C(80, 90, 80));
    p.Poly({{6, 64}, {10, 42}, {30, 42}, {34, 64}}, C(60, 90, 70));  // reporter
    p.Oval(20, 32, 7, 9, C(230, 190, 160));
    p.Oval(20, 25, 7.5f, 4, C(220, 190, 80));
    p.Line(28, 50, 33, 38, 2, kBlack);  // microphone
    p.Dot(33, 37, 2.5f, kGunmetal);
    p.Oval(20, 37, 2.5f, v % 2 ? 1.8f : 0.8f, C(130, 40, 40));
    p.Rect(0, 56, 64, 64, C(20, 60, 160));
    TextStyle st;
    st.font = "DejaVuSans-Bold.ttf";
    st.size = 7;
    DrawText(cv, p.ox + 3, 63, "LIVE", st);
    cv.NoClip();
  }
  // Cells 11 and 15: static.
  Static(cv, 192, 128, 64, 64, 11);
  Static(cv, 192, 192, 64, 64, 15);
  // The television set, 192 by 128 at (0, 128), its screen (13, 13)-(143, 112) left black: the
  // broadcasts are added onto it.
  Pen t{cv, 0, 128};
  cv.Clip(0, 128, 192, 256);
  t.Round(1, 1, 191, 121, 10, C(110, 80, 55));                 // cabinet
  t.Round(5, 5, 187, 117, 8, C(130, 95, 65));
  t.Round(7, 7, 149, 118, 9, C(40, 40, 44));                   // bezel
  for (int y = 128 + 13; y < 128 + 112; ++y)  // the screen itself is key black
    for (int x = 13; x < 143; ++x) cv.Set(x, y, Col{}, 0);
  t.Round(153, 12, 183, 112, 4, C(70, 60, 50));                // control panel
  t.Disc(168, 28, 9, C(180, 170, 150));
  t.Line(168, 28, 174, 22, 2, kBlack);
  t.Disc(168, 54, 7, C(180, 170, 150));
  t.Line(168, 54, 163, 49, 2, kBlack);
  for (int i = 0; i < 5; ++i) t.Line(157, 72 + i * 6, 179, 72 + i * 6, 2, C(40, 34, 30));  // speaker
  t.Dot(176, 106, 2, C(255, 60, 40));
  t.Rect(30, 121, 46, 127, C(60, 50, 40));   // feet
  t.Rect(146, 121, 162, 127, C(60, 50, 40));
  cv.NoClip();
  // The splash stretches every piece with bilinear filtering: each gets a key-black edge so
  // that no texel of a neighbouring piece (or of the far side, as addressing wraps) bleeds
  // into its edge samples.
  for (int v : {0, 1, 2, 3, 4, 5, 6, 11, 15})
    cv.ClearRing((v % 4) * 64, (v / 4) * 64, (v % 4) * 64 + 64, (v / 4) * 64 + 64);
  cv.ClearRing(0, 128, 192, 256);
}

void DrawIntro1(Canvas& cv) {
  // Night over the moor: a big pale moon, a dead tree and a skyline of dark houses; drawn in the
  // upper-left quarter of the title, fading in from the top.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float t = y / 255.f;
      float n = Fbm(x * 0.02f, y * 0.035f, 4, 31);
      Col sky = Mix(C(10, 14, 30), C(60, 40, 70), t);
      sky = Mix(sky, C(90, 90, 110), Clamp01((n - 0.5f) * 1.6f) * (1 - t) * 0.7f);  // clouds
      cv.Set(x, y, sky);
    }
  cv.Glow(176, 70, 90, C(140, 140, 170), 2.f, 0.6f);
  cv.Circle(176, 70, 34, Radial({168, 62}, 44, C(240, 240, 225), C(190, 190, 180)));
  for (int k = 0; k < 6; ++k) cv.Circle(165 + (k * 37) % 25, 58 + (k * 23) % 28, 3 + k % 3, Solid(C(200, 200, 188)));
  // houses
  Rng rng(7);
  float x = 0;
  while (x < 256) {
    float w = rng.Range(20, 42), h = rng.Range(30, 80);
    cv.Rect(x, 256 - h - 40, x + w, 256, Solid(C(8, 8, 14)));
    if (rng.Unit() < 0.6f) cv.Poly({{x - 2, 256 - h - 40}, {x + w / 2, 256 - h - 56}, {x + w + 2, 256 - h - 40}}, Solid(C(8, 8, 14)));
    for (int k = 0; k < 3; ++k)
      if (rng.Unit() < 0.35f) {
        float wx = x + rng.Range(4, w - 8), wy = 256 - h - 30 + rng.Range(0, h - 10);
        cv.Rect(wx, wy, wx + 4, wy + 5, Solid(C(220, 170, 60)));
      }
    x += w + rng.Range(0, 6);
  }
  // the moor in front, and a dead tree
  cv.Poly({{0, 220}, {80, 205}, {170, 215}, {256, 200}, {256, 256}, {0, 256}}, Solid(C(14, 12, 18)));
  std::function<void(float, float, float, float, int)> branch = [&](float bx, float by, float a, float len, int depth) {
    float ex = bx + std::cos(a) * len, ey = by + std::sin(a) * len;
    cv.Line(bx, by, ex, ey, std::max(1.f, depth * 1.6f), Solid(C(5, 5, 8)));
    if (depth <= 0) return;
    branch(ex, ey, a - 0.45f, len * 0.72f, depth - 1);
    branch(ex, ey, a + 0.38f, len * 0.68f, depth - 1);
  };
  branch(60, 225, -kPi / 2 - 0.08f, 52, 5);
}

void DrawIntro2(Canvas& cv) {
  // A red sky over the street and a crowd of the dead walking out of the smoke; drawn in the
  // lower-right quarter, fading in from the bottom.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float t = y / 255.f;
      float n = Fbm(x * 0.03f, y * 0.03f, 4, 57);
      Col c = Mix(C(30, 4, 6), C(150, 30, 14), std::pow(t, 1.5f));
      c = Mix(c, C(90, 80, 80), Clamp01((n - 0.45f) * 1.5f) * 0.5f);  // smoke
      cv.Set(x, y, c);
    }
  cv.Glow(128, 200, 120, C(255, 120, 40), 2.f, 0.5f);
  // figures, far ones small and faint, near ones large and dark
  Rng rng(99);
  for (int k = 0; k < 11; ++k) {
    float depth = k / 10.f;
    float s = 0.5f + depth * 1.4f;
    float fx = rng.Range(10, 246), fy = 150 + depth * 80;
    Col c = Mix(C(70, 30, 30), C(6, 4, 6), depth);
    cv.Ellipse(fx, fy - 46 * s, 6 * s, 7 * s, Solid(c));
    cv.Poly({{fx - 9 * s, fy - 38 * s}, {fx + 9 * s, fy - 38 * s}, {fx + 7 * s, fy - 8 * s}, {fx - 7 * s, fy - 8 * s}}, Solid(c));
    float reach = rng.Range(-1, 1);
    cv.Line(fx - 8 * s, fy - 36 * s, fx - 20 * s, fy - (30 + reach * 6) * s, 4 * s, Solid(c));
    cv.Line(fx + 8 * s, fy - 36 * s, fx + 20 * s, fy - (30 - reach * 6) * s, 4 * s, Solid(c));
    cv.Line(fx - 4 * s, fy - 9 * s, fx - 7 * s, fy, 4 * s, Solid(c));
    cv.Line(fx + 4 * s, fy - 9 * s, fx + 6 * s, fy, 4 * s, Solid(c));
    if (depth > 0.6f) {
      cv.Circle(fx - 2.4f * s, fy - 47 * s, 1.1f * s, Solid(C(255, 200, 80)));
      cv.Circle(fx + 2.4f * s, fy - 47 * s, 1.1f * s, Solid(C(255, 200, 80)));
    }
  }
}

}  // namespace gfx
