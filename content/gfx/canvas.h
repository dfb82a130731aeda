// A small drawing library for the picture generator: a premultiplied RGBA float canvas with
// anti-aliased shapes (coverage by supersampling), gradients and outlines, and the conversion
// into the 24-bit pixels that the game loads.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx {

struct Col {
  float r = 0, g = 0, b = 0;
};
constexpr Col C(int r, int g, int b) { return Col{r / 255.f, g / 255.f, b / 255.f}; }
inline Col Mix(Col a, Col b, float t) {
  return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Col Scale(Col a, float k) { return Col{a.r * k, a.g * k, a.b * k}; }

struct Pt {
  float x = 0, y = 0;
};

// A paint gives the colour at a point (for gradients); a plain colour is a constant paint.
using Paint = std::function<Col(float x, float y)>;
Paint Solid(Col c);
Paint Linear(Pt a, Col ca, Pt b, Col cb);
Paint Radial(Pt centre, float radius, Col inner, Col outer);

// Deterministic small random generator (each sheet seeds its own, so threads never interfere).
class Rng {
 public:
  // The seed is mixed first, so that neighbouring seeds give unrelated sequences.
  explicit Rng(uint64_t seed) : s_(Mix(seed ^ 0x5DEECE66Dull)) {}
  uint32_t Next();
  float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Unit(); }
  int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t s_;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int W() const { return w_; }
  int H() const { return h_; }

  // Clipping rectangle for every following draw (right and bottom exclusive).
  void Clip(int x0, int y0, int x1, int y1);
  void NoClip() { Clip(0, 0, w_, h_); }

  // Composites colour c with opacity a over pixel (x, y).
  void Blend(int x, int y, Col c, float a);
  // Adds light (for glows): colour times a added, opacity raised.
  void Add(int x, int y, Col c, float a);
  void Set(int x, int y, Col c, float a = 1.f);
  Col Get(int x, int y) const;  // premultiplied colour
  float Alpha(int x, int y) const;

  // Generic shape fill: inside(x, y) tested at 4x4 samples per pixel within the box.
  void Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
            const Paint& paint, float opacity = 1.f);

  void Rect(float x0, float y0, float x1, float y1, const Paint& p, float op = 1.f);
  void RoundRect(float x0, float y0, float x1, float y1, float rad, const Paint& p, float op = 1.f);
  void Ellipse(float cx, float cy, float rx, float ry, const Paint& p, float op = 1.f);
  void Circle(float cx, float cy, float r, const Paint& p, float op = 1.f) { Ellipse(cx, cy, r, r, p, op); }
  void Ring(float cx, float cy, float r, float width, const Paint& p, float op = 1.f);
  void Poly(const std::vector<Pt>& pts, const Paint& p, float op = 1.f);
  // A thick line with round caps.
  void Line(float x0, float y0, float x1, float y1, float width, const Paint& p, float op = 1.f);
  void Polyline(const std::vector<Pt>& pts, float width, const Paint& p, float op = 1.f);
  // Outlines.
  void RectOutline(float x0, float y0, float x1, float y1, float width, const Paint& p, float op = 1.f);
  void PolyOutline(const std::vector<Pt>& pts, float width, const Paint& p, float op = 1.f);

  // A soft radial glow, additive: brightness falls off as (1 - d/r)^power.
  void Glow(float cx, float cy, float r, Col c, float power = 2.f, float gain = 1.f);

  // Copies another canvas (sub-image) to (x, y).
  void Paste(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

  // Gives every opaque shape inside the box a one-pixel outline of colour c (on the
  // transparent side), which keeps small icons readable on any ground.
  void Outline(int x0, int y0, int x1, int y1, Col c);

  // Copies a w by h piece of src turned by angle (radians, about its centre) to (dx, dy);
  // bilinear in premultiplied colour.
  void PasteRotated(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, float angle);

  // Box blur of radius r over the box (twice, which is close to a Gaussian).
  void Blur(int x0, int y0, int x1, int y1, int r);

  // Makes the one-texel ring just inside the box key black. Pieces that the game stretches
  // with bilinear filtering take half of each edge sample from the texel beyond their edge
  // (the neighbouring piece, or the far side of the sheet, as addressing wraps); with every
  // such piece ringed in key black, those samples hold only the piece's own texels or nothing.
  void ClearRing(int x0, int y0, int x1, int y1);

  // Darkens or tints the whole clip area (used for shading whole pictures).
  void Multiply(Col c);

  // The 24-bit result, row-major RGB bytes. Keyed sheets: a pixel whose opacity is under one
  // half becomes key black, every other pixel is lifted to at least (8, 4, 8) so that the
  // display's 16-bit key never eats it; unkeyed sheets are the colours composed on black.
  std::vector<uint8_t> ToRgb(bool keyed, bool hardEdges) const;

 private:
  int w_, h_;
  int cx0_, cy0_, cx1_, cy1_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

// Text: FreeType rendering of DejaVu into a canvas. size in pixels (em height).
struct TextStyle {
  std::string font = "DejaVuSans.ttf";
  float size = 12;
  Col colour{1, 1, 1};
  float squeeze = 1;    // horizontal scale of the outlines
  float embolden = 0;   // outline emboldening in pixels
  float slope = 0;      // the baseline falls this many pixels per pixel of advance
};
void SetFontDir(const std::string& dir);
// Draws text with its baseline at y; returns the advance width in pixels.
float DrawText(Canvas& cv, float x, float y, const std::string& text, const TextStyle& st);
float TextWidth(const std::string& text, const TextStyle& st);
// One glyph's ink box and advance, for the font sheet.
struct GlyphInfo {
  int inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;  // relative to pen/baseline
  float advance = 0;
  bool empty = true;
};
GlyphInfo MeasureGlyph(uint32_t codepoint, const TextStyle& st);
void DrawGlyph(Canvas& cv, float x, float y, uint32_t codepoint, const TextStyle& st);

// A tiny fixed digit font (3 by 5 cells) for cell numbers, drawn at an integer scale.
void DrawDigits(Canvas& cv, int x, int y, int number, int scale, Col c);
int DigitsWidth(int number, int scale);

}  // namespace gfx
