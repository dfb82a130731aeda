// Helpers for drawing small pictures in local coordinates: a pen that offsets every shape to a
// cell's corner, a few shaded primitives, and the palette the icons share.
#pragma once
#include <initializer_list>
#include <vector>

#include "canvas.h"

namespace gfx {

// Shades of a base colour for simple shading (light from the upper left).
inline Col Lighter(Col c, float k = 0.35f) { return Mix(c, Col{1, 1, 1}, k); }
// k is the share taken away: the default 0.45 scales the colour by 0.55.
inline Col Darker(Col c, float k = 0.45f) { return Scale(c, 1 - k); }

// Holds a reference to the canvas, so it must not outlive it. The const methods can still draw,
// because constness doesn't reach through the reference.
struct Pen {
  Canvas& cv;
  float ox, oy;
  // Gradient points need this offset as much as shapes do: the fills are given in canvas
  // coordinates, and without it the shading would stay behind when the cell moves.
  Pt P(float x, float y) const { return {ox + x, oy + y}; }
  std::vector<Pt> Pts(std::initializer_list<Pt> l) const {
    std::vector<Pt> v;
    for (auto p : l) v.push_back(P(p.x, p.y));
    return v;
  }
  void Rect(float x0, float y0, float x1, float y1, Col c) const { cv.Rect(ox + x0, oy + y0, ox + x1, oy + y1, Solid(c)); }
  // Vertical shading: lighter on top, darker below.
  void RectV(float x0, float y0, float x1, float y1, Col c) const {
    // Both gradient ends share the same x, which makes the ramp vertical, and they sit on the top
    // and bottom edges so the shape uses its full range.
    cv.Rect(ox + x0, oy + y0, ox + x1, oy + y1, Linear(P(0, y0), Lighter(c, 0.3f), P(0, y1), Darker(c, 0.35f)));
  }
  void RectH(float x0, float y0, float x1, float y1, Col c) const {
    cv.Rect(ox + x0, oy + y0, ox + x1, oy + y1, Linear(P(x0, 0), Lighter(c, 0.3f), P(x1, 0), Darker(c, 0.35f)));
  }
  void Round(float x0, float y0, float x1, float y1, float r, Col c) const {
    cv.RoundRect(ox + x0, oy + y0, ox + x1, oy + y1, r, Linear(P(0, y0), Lighter(c, 0.3f), P(0, y1), Darker(c, 0.35f)));
  }
  void Flat(float x0, float y0, float x1, float y1, float r, Col c) const {
    cv.RoundRect(ox + x0, oy + y0, ox + x1, oy + y1, r, Solid(c));
  }
  void Disc(float cx, float cy, float r, Col c) const {
    // The highlight centre lies up and left of the middle. For r = 10 it is offset by (-4, -4)
    // with a gradient radius of 14; the lower right rim is about 15.7 away, past the dark end.
    cv.Circle(ox + cx, oy + cy, r, Radial(P(cx - r * 0.4f, cy - r * 0.4f), r * 1.4f, Lighter(c, 0.4f), Darker(c, 0.3f)));
  }
  void Dot(float cx, float cy, float r, Col c) const { cv.Circle(ox + cx, oy + cy, r, Solid(c)); }
  void Oval(float cx, float cy, float rx, float ry, Col c) const {
    // The radial fill takes one radius, so the longer half-axis sets it: rx = 10 and ry = 5 give
    // 14.
    cv.Ellipse(ox + cx, oy + cy, rx, ry, Radial(P(cx - rx * 0.4f, cy - ry * 0.4f), std::max(rx, ry) * 1.4f, Lighter(c, 0.4f), Darker(c, 0.3f)));
  }
  void Ring(float cx, float cy, float r, float w, Col c) const { cv.Ring(ox + cx, oy + cy, r, w, Solid(c)); }
  void Poly(std::initializer_list<Pt> l, Col c) const { cv.Poly(Pts(l), Solid(c)); }
  // y0 and y1 set the shading range apart from the outline, so several polygons can share one
  // continuous ramp.
  void PolyV(std::initializer_list<Pt> l, float y0, float y1, Col c) const {
    cv.Poly(Pts(l), Linear(P(0, y0), Lighter(c, 0.3f), P(0, y1), Darker(c, 0.35f)));
  }
  void Line(float x0, float y0, float x1, float y1, float w, Col c) const {
    cv.Line(ox + x0, oy + y0, ox + x1, oy + y1, w, Solid(c));
  }
  void Lines(std::initializer_list<Pt> l, float w, Col c) const { cv.Polyline(Pts(l), w, Solid(c)); }
  void Glow(float cx, float cy, float r, Col c, float gain = 1.f) const { cv.Glow(ox + cx, oy + cy, r, c, 2.f, gain); }
};

// Shared palette.
inline constexpr Col kSteel = C(150, 156, 166);
inline constexpr Col kGunmetal = C(78, 82, 92);
// A dark grey, since pure black is the key colour.
inline constexpr Col kBlack = C(34, 34, 40);
inline constexpr Col kWood = C(140, 90, 50);
inline constexpr Col kBrass = C(214, 170, 70);
inline constexpr Col kRed = C(200, 30, 30);
inline constexpr Col kBlood = C(130, 10, 12);
inline constexpr Col kGreen = C(60, 170, 60);
inline constexpr Col kWhite = C(236, 236, 236);
// Even at five bits a channel, 12, 8, 12 shifts down to 1, 1, 1; a channel below 8 would drop to
// 0.
inline constexpr Col kOutline = C(12, 8, 12);  // just above the 16-bit key

}  // namespace gfx
