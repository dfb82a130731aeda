/*
 * Paints shapes, glows, text and small digits into a buffer of premultiplied float RGBA, then
 * turns that buffer into bytes. The shape methods each describe themselves as an inside test; Fill
 * samples it and passes the coverage to Blend, which composites one pixel. Clip sets state that
 * later draws obey, while Get, Alpha, Blur and ToRgb look only at the canvas bounds. Text goes
 * from UTF-8 to code points to RenderGlyph, which uses a FreeType library and font cache held per
 * thread. SetFontDir has to run before a font is first opened, because open faces are kept by
 * name.
 */
#include "canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace gfx {

Paint Solid(Col c) {
  return [c](float, float) { return c; };
}

// Projects the point onto the line from a to b and mixes by the fraction t along it. With a = (0,
// 0) and b = (10, 0), x = 5 gives t = 50 / 100 = 0.5. Points before a or past b keep the end
// colours.
Paint Linear(Pt a, Col ca, Pt b, Col cb) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  // When a and b coincide, dx and dy are 0, so a divisor of 1 makes t 0 and the paint is ca
  // everywhere.
  if (len2 <= 0) len2 = 1;
  return [=](float x, float y) {
    float t = ((x - a.x) * dx + (y - a.y) * dy) / len2;
    return Mix(ca, cb, std::clamp(t, 0.f, 1.f));
  };
}

Paint Radial(Pt c, float radius, Col inner, Col outer) {
  return [=](float x, float y) {
    // The lower bound on the radius keeps a zero radius from dividing by zero.
    float d = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / std::max(radius, 0.001f);
    return Mix(inner, outer, std::clamp(d, 0.f, 1.f));
  };
}

uint32_t Rng::Next() {
  // splitmix64
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Starts fully transparent. NoClip is needed here because the clip fields have no initial values
// of their own.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) { NoClip(); }

// Keeps 0 <= cx0_ <= cx1_ <= w_, and the same for y. The pixel writers index px_ after testing the
// clip alone, so this invariant also keeps them inside the buffer. The left and top must be
// clamped first, as they are the lower limits for the right and bottom; an inverted box thus
// becomes empty.
void Canvas::Clip(int x0, int y0, int x1, int y1) {
  cx0_ = std::clamp(x0, 0, w_);
  cy0_ = std::clamp(y0, 0, h_);
  cx1_ = std::clamp(x1, cx0_, w_);
  cy1_ = std::clamp(y1, cy0_, h_);
}

// Set with opacity 0 replaces what was there, where Blend would leave it untouched. The box 0, 0,
// 4, 4 loses columns 0 and 3 and rows 0 and 3. The clip still applies.
void Canvas::ClearRing(int x0, int y0, int x1, int y1) {
  for (int x = x0; x < x1; ++x) {
    Set(x, y0, Col{}, 0);
    Set(x, y1 - 1, Col{}, 0);
  }
  for (int y = y0; y < y1; ++y) {
    Set(x0, y, Col{}, 0);
    Set(x1 - 1, y, Col{}, 0);
  }
}

void Canvas::Blend(int x, int y, Col c, float a) {
  if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_ || a <= 0) return;
  a = std::min(a, 1.f);
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void Canvas::Add(int x, int y, Col c, float a) {
  if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_ || a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  p[0] = std::min(1.f, p[0] + c.r * a);
  p[1] = std::min(1.f, p[1] + c.g * a);
  p[2] = std::min(1.f, p[2] + c.b * a);
  // Opacity rises to at least the brightest channel, so the colour stays valid as premultiplied.
  // Red at 0.6 on an empty pixel gives (0.6, 0, 0) with opacity 0.6.
  p[3] = std::min(1.f, std::max({p[3], p[0], p[1], p[2]}));
}

void Canvas::Set(int x, int y, Col c, float a) {
  if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  p[0] = c.r * a;
  p[1] = c.g * a;
  p[2] = c.b * a;
  p[3] = a;
}

// Reads ignore the clip, and a point off the canvas reads as black.
Col Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
  const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  return Col{p[0], p[1], p[2]};
}

float Canvas::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  return px_[(static_cast<size_t>(y) * w_ + x) * 4 + 3];
}

void Canvas::Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                  const Paint& paint, float opacity) {
  // The box is widened by a pixel and cut to the clip. It only limits the work; the inside test
  // decides the shape, so a box that is too small would cut the shape off.
  int ix0 = std::max(cx0_, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(cy0_, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(cx1_, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(cy1_, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f)) ++hits;
      // The paint is asked once, at the pixel centre, so gradients are not supersampled. With 8 of
      // 16 samples inside and opacity 1, the pixel is blended at 0.5.
      if (hits) Blend(x, y, paint(x + 0.5f, y + 0.5f), opacity * hits / 16.f);
    }
  }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, const Paint& p, float op) {
  // Right and bottom are exclusive, so two rectangles sharing an edge never both claim a sample.
  // An x1 of 2.5 covers two of the four sample columns in pixel 2, which is half coverage.
  Fill(x0, y0, x1, y1, [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, p, op);
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float rad, const Paint& p, float op) {
  // Limits the radius to half the shorter side, so that opposite corners cannot overlap.
  rad = std::min({rad, (x1 - x0) / 2, (y1 - y0) / 2});
  Fill(x0, y0, x1, y1,
       [=](float x, float y) {
         if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
         // qx and qy measure how far the point lies beyond the inner rectangle shrunk by rad.
         // Along the straight sides one of them is 0, so the circle test only bites in the
         // corners.
         float qx = std::max({x0 + rad - x, x - (x1 - rad), 0.f});
         float qy = std::max({y0 + rad - y, y - (y1 - rad), 0.f});
         return qx * qx + qy * qy <= rad * rad;
       },
       p, op);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Paint& p, float op) {
  if (rx <= 0 || ry <= 0) return;
  Fill(cx - rx, cy - ry, cx + rx, cy + ry,
       [=](float x, float y) {
         float u = (x - cx) / rx, v = (y - cy) / ry;
         return u * u + v * v <= 1.f;
       },
       p, op);
}

void Canvas::Ring(float cx, float cy, float r, float width, const Paint& p, float op) {
  // The radius runs along the middle of the band: r = 10 and width = 4 cover distances 8 to 12.
  float ri = r - width / 2, ro = r + width / 2;
  Fill(cx - ro, cy - ro, cx + ro, cy + ro,
       [=](float x, float y) {
         float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
         return d2 <= ro * ro && d2 >= ri * ri;
       },
       p, op);
}

// Even-odd test: counts the edges crossed by a ray going right, so doubly enclosed areas of a
// self-crossing outline are holes.
static bool InPoly(const std::vector<Pt>& pts, float x, float y) {
  bool in = false;
  size_t n = pts.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Pt& a = pts[i];
    const Pt& b = pts[j];
    // Comparing both ends with the same strict test counts a shared vertex once, and skips
    // horizontal edges before the division by b.y - a.y.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

void Canvas::Poly(const std::vector<Pt>& pts, const Paint& p, float op) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto& q : pts) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  Fill(x0, y0, x1, y1, [&](float x, float y) { return InPoly(pts, x, y); }, p, op);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Paint& p, float op) {
  float r = width / 2;
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  Fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
       [=](float x, float y) {
         // Finds the nearest point of the segment. Clamping t to the ends is what makes the round
         // caps, and a segment of zero length becomes a disc of diameter width.
         float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.f, 1.f) : 0.f;
         float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
         return ex * ex + ey * ey <= r * r;
       },
       p, op);
}

void Canvas::Polyline(const std::vector<Pt>& pts, float width, const Paint& p, float op) {
  // The round caps of neighbouring segments fill the joints. Fewer than two points draw nothing.
  for (size_t i = 1; i < pts.size(); ++i) Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width, p, op);
}

void Canvas::RectOutline(float x0, float y0, float x1, float y1, float w, const Paint& p, float op) {
  // The border lies wholly inside the box, unlike PolyOutline, whose line is centred on the edges.
  Fill(x0, y0, x1, y1,
       [=](float x, float y) {
         bool outer = x >= x0 && x < x1 && y >= y0 && y < y1;
         bool inner = x >= x0 + w && x < x1 - w && y >= y0 + w && y < y1 - w;
         return outer && !inner;
       },
       p, op);
}

void Canvas::PolyOutline(const std::vector<Pt>& pts, float width, const Paint& p, float op) {
  std::vector<Pt> closed = pts;
  if (!pts.empty()) closed.push_back(pts[0]);
  Polyline(closed, width, p, op);
}

void Canvas::Glow(float cx, float cy, float r, Col c, float power, float gain) {
  int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
  int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
      // Stops before pow would get a negative base. With power 2, a pixel halfway out gets (1 -
      // 0.5)^2 = 0.25 of the gain.
      if (d >= 1) continue;
      Add(x, y, c, gain * std::pow(1 - d, power));
    }
}

void Canvas::Paste(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int X = sx + x, Y = sy + y;
      if (X < 0 || Y < 0 || X >= src.w_ || Y >= src.h_) continue;
      int DX = dx + x, DY = dy + y;
      if (DX < cx0_ || DY < cy0_ || DX >= cx1_ || DY >= cy1_) continue;
      const float* s = &src.px_[(static_cast<size_t>(Y) * src.w_ + X) * 4];
      float* d = &px_[(static_cast<size_t>(DY) * w_ + DX) * 4];
      // The source is already premultiplied, so it is added without another multiplication by its
      // opacity; clear source pixels leave the destination as it is.
      for (int k = 0; k < 3; ++k) d[k] = s[k] + d[k] * (1 - s[3]);
      d[3] = s[3] + d[3] * (1 - s[3]);
    }
}

void Canvas::Outline(int x0, int y0, int x1, int y1, Col c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  // Edge pixels are collected before any is painted. Painting during the search would make fresh
  // outline pixels count as shape and let the outline spread. Only the four direct neighbours
  // inside the box count, not the diagonals.
  std::vector<uint8_t> edge;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (Alpha(x, y) >= 0.5f) continue;
      bool near = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int X = x + dx, Y = y + dy;
        if (X >= x0 && X < x1 && Y >= y0 && Y < y1 && Alpha(X, Y) >= 0.5f) near = true;
      }
      if (near) edge.push_back(1);
      else edge.push_back(0);
    }
  size_t i = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Must skip the same pixels in the same order as the first pass, since i advances only for
      // pixels that had an entry pushed.
      if (Alpha(x, y) >= 0.5f) continue;
      if (edge[i++]) Set(x, y, c);
    }
}

// The result keeps the w by h box, so corners turned out of it are lost. With y pointing down, a
// positive angle turns the piece clockwise.
void Canvas::PasteRotated(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float cx = w / 2.f, cy = h / 2.f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // inverse rotation of the destination pixel centre into the source piece
      float u = (x + 0.5f - cx) * c + (y + 0.5f - cy) * s + cx - 0.5f;
      float v = -(x + 0.5f - cx) * s + (y + 0.5f - cy) * c + cy - 0.5f;
      // Splits the position into a texel and a fraction for the weights: u = 3.25 takes texel 3 at
      // 0.75 and texel 4 at 0.25.
      int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      float fu = u - u0, fv = v - v0;
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        int uu = u0 + (k & 1), vv = v0 + (k >> 1);
        float wgt = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        // Samples beyond the piece add nothing, so its edges fade to clear and neighbouring pieces
        // on the sheet do not bleed in.
        if (uu < 0 || vv < 0 || uu >= w || vv >= h) continue;
        int X = sx + uu, Y = sy + vv;
        if (X < 0 || Y < 0 || X >= src.w_ || Y >= src.h_) continue;
        const float* q = &src.px_[(static_cast<size_t>(Y) * src.w_ + X) * 4];
        for (int j = 0; j < 4; ++j) acc[j] += q[j] * wgt;
      }
      int DX = dx + x, DY = dy + y;
      if (acc[3] <= 0 || DX < cx0_ || DY < cy0_ || DX >= cx1_ || DY >= cy1_) continue;
      float* d = &px_[(static_cast<size_t>(DY) * w_ + DX) * 4];
      for (int j = 0; j < 3; ++j) d[j] = acc[j] + d[j] * (1 - acc[3]);
      d[3] = acc[3] + d[3] * (1 - acc[3]);
    }
}

// Each pass sums rows into tmp and then columns back into the canvas, so no sum reads values
// already blurred in its own direction. The clip is not consulted. With r = 1, a single lit pixel
// spreads along an axis as 1, 2, 3, 2, 1 ninths after both passes.
void Canvas::Blur(int x0, int y0, int x1, int y1, int r) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  if (r <= 0 || x0 >= x1 || y0 >= y1) return;
  int w = x1 - x0, h = y1 - y0;
  std::vector<float> tmp(static_cast<size_t>(w) * h * 4);
  auto at = [&](int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; };
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) {
          float s = 0;
          for (int d = -r; d <= r; ++d) {
            int X = x + d;
            if (X >= 0 && X < w) s += at(x0 + X, y0 + y)[k];
          }
          // Divides by the full width even where samples fall outside the box, so those count as
          // transparent and the borders fade.
          tmp[(static_cast<size_t>(y) * w + x) * 4 + k] = s / (2 * r + 1);
        }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k) {
          float s = 0;
          for (int d = -r; d <= r; ++d) {
            int Y = y + d;
            if (Y >= 0 && Y < h) s += tmp[(static_cast<size_t>(Y) * w + x) * 4 + k];
          }
          at(x0 + x, y0 + y)[k] = s / (2 * r + 1);
        }
  }
}

// Leaves opacity alone; factors from 0 to 1 keep each channel within it.
void Canvas::Multiply(Col c) {
  for (int y = cy0_; y < cy1_; ++y)
    for (int x = cx0_; x < cx1_; ++x) {
      float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      p[0] *= c.r;
      p[1] *= c.g;
      p[2] *= c.b;
    }
}

static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.f), 0l, 255l)); }

std::vector<uint8_t> Canvas::ToRgb(bool keyed, bool hardEdges) const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 3, 0);
  for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
    const float* p = &px_[i * 4];
    uint8_t r, g, b;
    if (keyed && hardEdges) {
      if (p[3] < 0.5f) continue;
      // Dividing by the opacity undoes the premultiplication, so soft edges keep their full colour
      // instead of darkening. Stored (0.3, 0, 0) at opacity 0.6 gives red 0.5, hence 128, with
      // green and blue lifted to 4 and 8.
      r = std::max<uint8_t>(8, Byte(p[0] / p[3]));
      g = std::max<uint8_t>(4, Byte(p[1] / p[3]));
      b = std::max<uint8_t>(8, Byte(p[2] / p[3]));
    } else {
      // Premultiplied colour is already the colour composed on black, so no division is wanted
      // here.
      r = Byte(p[0]);
      g = Byte(p[1]);
      b = Byte(p[2]);
      // A pixel that the 16-bit key would drop anyway is written as key black, so that no
      // picture depends on the key's rounding.
      if (keyed && r < 8 && g < 4 && b < 8) r = g = b = 0;
    }
    out[i * 3] = r;
    out[i * 3 + 1] = g;
    out[i * 3 + 2] = b;
  }
  return out;
}

// ---- text ----

static std::string g_fontDir = "/usr/share/fonts/truetype/dejavu";

// The string is shared by all threads without a lock, so set it before other threads draw text.
void SetFontDir(const std::string& dir) { g_fontDir = dir; }

namespace {
// FreeType objects are not to be used from several threads at once, so each thread owns a library
// and its faces.
struct FtThread {
  FT_Library lib = nullptr;
  std::map<std::string, FT_Face> faces;
  FtThread() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
  }
  ~FtThread() {
    // Faces go before the library, which would otherwise destroy them itself and leave these
    // handles dangling.
    for (auto& f : faces) FT_Done_Face(f.second);
    FT_Done_FreeType(lib);
  }
  FT_Face Face(const std::string& name, float size) {
    auto it = faces.find(name);
    FT_Face face;
    if (it == faces.end()) {
      std::string path = g_fontDir + "/" + name;
      if (FT_New_Face(lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot open font " + path);
      faces[name] = face;
    } else {
      face = it->second;
    }
    // Faces are cached by name and shared between sizes, so the size is set on each call. It is in
    // 1/64 units, and at 72 dpi a point is a pixel: 12.5 becomes 800.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    return face;
  }
};
FtThread& Ft() {
  thread_local FtThread ft;
  return ft;
}

// Expects well-formed UTF-8. The lead byte gives the length and top bits, and each following byte
// adds six: E2 82 AC becomes 0x20AC. A sequence cut off by the end of the string uses the bytes it
// has.
std::vector<uint32_t> Utf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 31; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 15; n = 3; }
    else { cp = c & 7; n = 4; }
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 63);
    out.push_back(cp);
    i += n;
  }
  return out;
}
}  // namespace

// Serves both drawing and measuring: a null cv draws nothing and a null info reports nothing.
// Returns the advance, or 0 if FreeType cannot load or render the glyph.
static float RenderGlyph(Canvas* cv, float x, float y, uint32_t cp, const TextStyle& st, GlyphInfo* info) {
  FT_Face face = Ft().Face(st.font, st.size);
  FT_UInt gi = FT_Get_Char_Index(face, cp);
  // The matrix is in 16.16 fixed point. FreeType's y points up, so the negated slope makes
  // outlines fall to the right. FreeType also transforms the advance, so squeeze narrows the
  // spacing too.
  FT_Matrix m = {static_cast<FT_Fixed>(std::lround(st.squeeze * 65536)), 0,
                 static_cast<FT_Fixed>(std::lround(-st.slope * 65536)), 0x10000};
  FT_Set_Transform(face, &m, nullptr);
  if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return 0;
  // Emboldening changes the outline only; the advance read below stays the same.
  if (st.embolden > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&face->glyph->outline, static_cast<FT_Pos>(std::lround(st.embolden * 64)));
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return 0;
  FT_GlyphSlot g = face->glyph;
  float adv = g->advance.x / 64.f;
  // Glyphs land on whole pixels, while the callers keep the fractional pen position.
  int ox = static_cast<int>(std::lround(x)) + g->bitmap_left;
  int oy = static_cast<int>(std::lround(y)) - g->bitmap_top;
  if (info) {
    info->advance = adv;
    info->empty = true;
    int l = 1 << 20, r = -(1 << 20), t = 1 << 20, b = -(1 << 20);
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col)
        if (g->bitmap.buffer[row * g->bitmap.pitch + col] >= 64) {
          info->empty = false;
          l = std::min<int>(l, g->bitmap_left + col);
          r = std::max<int>(r, g->bitmap_left + col + 1);
          t = std::min<int>(t, -g->bitmap_top + row);
          b = std::max<int>(b, -g->bitmap_top + row + 1);
        }
    // A blank glyph such as a space leaves the ink box untouched, so callers should look at empty
    // first.
    if (!info->empty) {
      info->inkLeft = l;
      info->inkRight = r;
      info->inkTop = t;
      info->inkBottom = b;
    }
  }
  if (cv) {
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.f;
        if (a > 0) cv->Blend(ox + col, oy + row, st.colour, a);
      }
  }
  return adv;
}

float DrawText(Canvas& cv, float x, float y, const std::string& text, const TextStyle& st) {
  float start = x;
  // The drop is computed from the whole distance since start, so it does not gather rounding:
  // slope 0.1 after 50 pixels lowers the glyph by 5.
  for (uint32_t cp : Utf8(text)) x += RenderGlyph(&cv, x, y + (x - start) * st.slope, cp, st, nullptr);
  return x - start;
}

float TextWidth(const std::string& text, const TextStyle& st) {
  float w = 0;
  for (uint32_t cp : Utf8(text)) {
    // A fresh GlyphInfo per character means a glyph that fails to load counts as width 0.
    GlyphInfo gi;
    RenderGlyph(nullptr, 0, 0, cp, st, &gi);
    w += gi.advance;
  }
  return w;
}

GlyphInfo MeasureGlyph(uint32_t cp, const TextStyle& st) {
  GlyphInfo gi;
  RenderGlyph(nullptr, 0, 0, cp, st, &gi);
  return gi;
}

void DrawGlyph(Canvas& cv, float x, float y, uint32_t cp, const TextStyle& st) {
  RenderGlyph(&cv, x, y, cp, st, nullptr);
}

// ---- digits ----

static const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                  "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                  "111101111101111", "111101111001111"};

// Each character takes three cells and a gap, less the last gap: 12 at scale 2 is 2 * 4 * 2 - 2 =
// 14.
int DigitsWidth(int number, int scale) {
  std::string s = std::to_string(number);
  return static_cast<int>(s.size()) * 4 * scale - scale;
}

void DrawDigits(Canvas& cv, int x, int y, int number, int scale, Col c) {
  std::string s = std::to_string(number);
  for (char ch : s) {
    // A minus sign draws nothing but still takes its place, which agrees with DigitsWidth. Cells
    // marked 0 leave the background visible.
    if (ch >= '0' && ch <= '9') {
      const char* m = kDigits[ch - '0'];
      for (int r = 0; r < 5; ++r)
        for (int q = 0; q < 3; ++q)
          if (m[r * 3 + q] == '1')
            for (int yy = 0; yy < scale; ++yy)
              for (int xx = 0; xx < scale; ++xx) cv.Set(x + q * scale + xx, y + r * scale + yy, c);
    }
    x += 4 * scale;
  }
}

}  // namespace gfx
