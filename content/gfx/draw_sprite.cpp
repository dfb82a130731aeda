// sprite.bmp (the drifter's apparitions and the splash's zombie clip) and banshee.bmp (the
// banshee, her scream, and the skill icons). Both are drawn additively or alpha-blended as
// textures, so the figures are light on black.
#include <cmath>

#include "atlas.h"
#include "draw.h"
#include "icons.h"
#include "paint.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265f;

// A pale, blurred apparition drawn by `shape` into a 64 by 64 cell.
template <typename F>
void Apparition(Canvas& cv, int x0, int y0, F shape) {
  Canvas tmp(64, 64);
  Pen p{tmp, 0, 0};
  shape(p);
  tmp.Blur(0, 0, 64, 64, 1);
  cv.Paste(tmp, 0, 0, 64, 64, x0, y0);
}

void Apparitions(Canvas& cv) {
  const Col pale = C(190, 200, 215), dim = C(90, 100, 120), hole = C(8, 8, 14);
  // 0: a drifting figure, the usual picture
  Apparition(cv, 0, 0, [&](Pen& p) {
    p.Poly({{32, 10}, {44, 24}, {50, 60}, {40, 52}, {32, 62}, {24, 52}, {14, 60}, {20, 24}}, dim);
    p.Oval(32, 18, 8, 10, pale);
    p.Oval(29, 17, 2, 3, hole);
    p.Oval(35, 17, 2, 3, hole);
    p.Oval(32, 24, 2, 3, hole);
  });
  // 1: a skull
  Apparition(cv, 64, 0, [&](Pen& p) {
    p.Oval(32, 28, 18, 20, pale);
    p.Rect(22, 40, 42, 54, pale);
    p.Oval(25, 28, 5, 6, hole);
    p.Oval(39, 28, 5, 6, hole);
    p.Poly({{32, 34}, {29, 41}, {35, 41}}, hole);
    for (int i = 0; i < 5; ++i) p.Rect(24 + i * 3.6f, 46, 26 + i * 3.6f, 53, hole);
  });
  // 2: a screaming face
  Apparition(cv, 128, 0, [&](Pen& p) {
    p.Oval(32, 32, 17, 24, pale);
    p.Oval(25, 24, 4, 6, hole);
    p.Oval(39, 24, 4, 6, hole);
    p.Oval(32, 44, 6, 10, hole);
  });
  // 3: a hand reaching out
  Apparition(cv, 192, 0, [&](Pen& p) {
    p.Round(20, 30, 44, 56, 6, pale);
    for (int i = 0; i < 4; ++i) p.Round(20 + i * 6.2f, 6 + (i == 0 || i == 3) * 6, 25 + i * 6.2f, 34, 2.5f, pale);
    p.Round(40, 34, 54, 42, 3, pale);
    p.Rect(24, 56, 40, 64, dim);
  });
  // 4: a woman with long hair
  Apparition(cv, 0, 64, [&](Pen& p) {
    p.Oval(32, 34, 20, 28, dim);
    p.Oval(32, 26, 11, 14, pale);
    p.Oval(28, 24, 2, 2.5f, hole);
    p.Oval(36, 24, 2, 2.5f, hole);
    p.Line(29, 33, 35, 33, 1.5f, hole);
  });
  // 5: a small child
  Apparition(cv, 64, 64, [&](Pen& p) {
    p.Oval(32, 22, 8, 9, pale);
    p.Poly({{24, 32}, {40, 32}, {44, 58}, {20, 58}}, dim);
    p.Oval(29, 21, 1.8f, 2.2f, hole);
    p.Oval(35, 21, 1.8f, 2.2f, hole);
  });
  // 6: a staring eye
  Apparition(cv, 128, 64, [&](Pen& p) {
    p.Oval(32, 32, 26, 13, pale);
    p.Disc(32, 32, 10, C(160, 40, 40));
    p.Dot(32, 32, 5, hole);
    p.Dot(29, 29, 2, C(250, 250, 255));
  });
  // 7: a figure with raised arms
  Apparition(cv, 192, 64, [&](Pen& p) {
    p.Poly({{26, 24}, {38, 24}, {44, 62}, {20, 62}}, dim);
    p.Lines({{27, 28}, {14, 14}, {10, 2}}, 4, dim);
    p.Lines({{37, 28}, {50, 14}, {54, 2}}, 4, dim);
    p.Oval(32, 16, 7, 9, pale);
    p.Oval(30, 15, 1.8f, 2.5f, hole);
    p.Oval(34, 15, 1.8f, 2.5f, hole);
  });
}

// Eight frames of a zombie shambling up to the camera, for the splash's television.
void ZombieClip(Canvas& cv) {
  for (int u = 0; u < 8; ++u) {
    int x0 = (u % 4) * 64, y0 = (u / 4 + 2) * 64;
    Canvas tmp(64, 64);
    float s = 0.70f + 0.04f * u;          // it comes closer
    float sway = std::sin(u * kPi / 4) * 3;  // and rocks from foot to foot
    // Feet and head stay clear of the cell's edge texels, which the splash keeps black.
    auto P = [&](float x, float y) { return Pt{32 + (x - 32) * s + sway * (y / 64), 61 - (64 - y) * s}; };
    Col skin = C(150, 185, 140), shirt = C(120, 120, 130), dark = C(60, 70, 60);
    float step = std::sin(u * kPi / 2);
    // legs
    tmp.Line(P(27, 44).x, P(27, 44).y, P(25 - step * 2, 64).x, P(25, 64).y, 6 * s, Solid(dark));
    tmp.Line(P(37, 44).x, P(37, 44).y, P(39 + step * 2, 64).x, P(39, 64).y, 6 * s, Solid(dark));
    // body
    std::vector<Pt> torso = {P(20, 20), P(44, 20), P(42, 47), P(22, 47)};
    tmp.Poly(torso, Solid(shirt));
    tmp.Poly({P(24, 30), P(30, 34), P(26, 40)}, Solid(C(150, 40, 40)));  // a wound
    // arms reaching out toward the viewer
    float lift = std::cos(u * kPi / 4) * 2;
    tmp.Line(P(21, 22).x, P(21, 22).y, P(12, 34 + lift).x, P(12, 34 + lift).y, 5 * s, Solid(shirt));
    tmp.Line(P(43, 22).x, P(43, 22).y, P(52, 34 - lift).x, P(52, 34 - lift).y, 5 * s, Solid(shirt));
    tmp.Circle(P(11, 36 + lift).x, P(11, 36 + lift).y, 3.5f * s, Solid(skin));
    tmp.Circle(P(53, 36 - lift).x, P(53, 36 - lift).y, 3.5f * s, Solid(skin));
    // head, tilted
    Pt h = P(32 + sway * 0.5f, 12);
    tmp.Ellipse(h.x, h.y, 8 * s, 9 * s, Solid(skin));
    tmp.Circle(h.x - 3 * s, h.y - 1 * s, 1.8f * s, Solid(C(250, 240, 120)));
    tmp.Circle(h.x + 3 * s, h.y - 1 * s, 1.8f * s, Solid(C(250, 240, 120)));
    tmp.Ellipse(h.x, h.y + 4.5f * s, 3 * s, 1.8f * s, Solid(C(40, 10, 10)));
    cv.Paste(tmp, 0, 0, 64, 64, x0, y0);
  }
}

// The banshee: a long-haired woman in a trailing gown, 32 by 96, in the eight facing columns
// (0 down the screen, then a turn of 45 degrees counter-clockwise per column: 2 right, 4 up).
void Banshees(Canvas& cv) {
  for (int f = 0; f < 8; ++f) {
    float a = (2 - f) * kPi / 4;
    float dx = std::cos(a), dy = std::sin(a);
    bool front = dy > 0.1f, back = dy < -0.1f;
    Canvas tmp(32, 96);
    Pen p{tmp, 0, 0};
    Col gown = C(120, 140, 170), pale = C(220, 230, 240), hair = C(150, 150, 170);
    // trailing gown with a ragged hem, streaming away from the facing
    float trail = -dx * 4;
    p.Poly({{12, 26}, {20, 26}, {25 + trail, 60}, {27 + trail * 2, 92}, {21 + trail * 2, 84}, {16 + trail * 2, 94},
            {11 + trail * 2, 84}, {5 + trail * 2, 92}, {7 + trail, 60}},
           gown);
    // arms reaching in the facing direction
    float hx = 16 + dx * 12, hy = 36 + dy * 5;
    p.Line(12, 30, hx - 2, hy, 2.5f, gown);
    p.Line(20, 30, hx + 2, hy, 2.5f, gown);
    p.Dot(hx - 2, hy, 1.8f, pale);
    p.Dot(hx + 2, hy, 1.8f, pale);
    // hair behind, then the face
    p.Oval(16 - dx * 2, 19, 7, 10, hair);
    if (!back) {
      float fx = 16 + dx * 2.5f;
      p.Oval(fx, 16, 4.5f, 6, pale);
      if (front) {
        p.Dot(fx - 1.8f, 15, 1.1f, C(10, 10, 20));
        p.Dot(fx + 1.8f, 15, 1.1f, C(10, 10, 20));
        p.Oval(fx, 19.5f, 1.3f, 1.8f, C(10, 10, 20));
      } else {
        p.Dot(fx + dx * 2, 15, 1.1f, C(10, 10, 20));
      }
    }
    tmp.Blur(0, 0, 32, 96, 1);
    // she fades out toward the hem
    for (int y = 40; y < 96; ++y) {
      tmp.Clip(0, y, 32, y + 1);
      float k = 1 - (y - 40) / 70.f;
      tmp.Multiply(Col{k, k, k});
    }
    tmp.NoClip();
    cv.Paste(tmp, 0, 0, 32, 96, 32 * f, 0);
    // her scream: arcs of sound rolling out in the facing direction (also the boss's shot)
    Canvas wave(32, 63);
    float cx = 16 + dx * 4, cy = 20 + dy * 3;
    for (int r = 0; r < 3; ++r) {
      float rad = 6 + r * 5.5f;
      for (int k = -6; k <= 6; ++k) {
        float t0 = a + k * 0.12f, t1 = a + (k + 1) * 0.12f;
        wave.Line(cx + std::cos(t0) * rad, cy + std::sin(t0) * rad * 1.5f, cx + std::cos(t1) * rad, cy + std::sin(t1) * rad * 1.5f,
                  2.2f - r * 0.4f, Solid(C(200, 220, 255)), 1 - r * 0.2f);
      }
    }
    wave.Glow(cx, cy, 9, C(160, 180, 255), 2, 0.45f);
    wave.Blur(0, 0, 32, 63, 1);
    cv.Paste(wave, 0, 0, 32, 63, 32 * f, 96);
  }
}

}  // namespace

void DrawSpriteSheet(Canvas& cv) {
  Apparitions(cv);
  ZombieClip(cv);
  // Both sets of cells are stretched with bilinear filtering.
  for (int c = 0; c < 16; ++c) cv.ClearRing((c % 4) * 64, (c / 4) * 64, (c % 4) * 64 + 64, (c / 4) * 64 + 64);
}

void DrawBansheeSheet(Canvas& cv) {
  Banshees(cv);
  for (int s = 0; s < 24; ++s) SkillIcon(cv, atlas::SkillX(s), atlas::SkillY(s), s);
  // The skill drum stretches its icons with bilinear filtering: no badge may touch the next.
  cv.NoClip();
  for (int s = 0; s < 24; ++s) cv.ClearRing(atlas::SkillX(s), atlas::SkillY(s), atlas::SkillX(s) + 32, atlas::SkillY(s) + 32);
}

}  // namespace gfx
