// The textured-quad primitives: every Direct3D-style draw of the game goes through these five
// routines, which fill the shared quad, set the device's blend, key and filter states and draw
// the quad as a four-vertex strip.
#include <cmath>

#include "platform/device.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

// None sets no filter, so the quad is drawn with whatever the previous draw left;
// LinearInAlphaMode does the same for additive quads.
enum class Filters { None, LinearInAlphaMode, Linear, Point };

// The corner is already in screen pixels: depth 0 and rhw 1 mean that no transform or perspective
// is applied.
plat::TLVertex Vertex(float x, float y, uint32_t diffuse, float u, float v) {
  plat::TLVertex t;
  t.sx = x;
  t.sy = y;
  t.sz = 0;
  t.rhw = 1.0f;
  t.diffuse = diffuse;
  t.specular = 0;
  t.tu = u;
  t.tv = v;
  return t;
}

// The states every routine sets anew, then the draw. Everything else keeps what the previous
// call left, as the device does.
void Draw(QuadArray& vertices, const plat::Surface* texture, int16_t additive, float alpha,
          Filters filters) {
  plat::Device& d = plat::D3D();
  d.SetRenderState(plat::RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(plat::RS_COLORKEYENABLE, 1);
  d.SetRenderState(plat::RS_COLORKEYBLENDENABLE, 1);
  // Additive quads add their colour to the screen in full, and the alpha argument is not used for
  // them, so they can only be faded through their vertex colours.
  bool add = additive == plat::kTrue;
  if (add) {
    d.SetRenderState(plat::RS_SRCBLEND, plat::BLEND_ONE);
    d.SetRenderState(plat::RS_DESTBLEND, plat::BLEND_ONE);
  } else {
    d.SetRenderState(plat::RS_SRCBLEND, plat::BLEND_SRCALPHA);
    d.SetRenderState(plat::RS_DESTBLEND, plat::BLEND_INVSRCALPHA);
    // The texture factor carries the opacity of the whole quad, and the first alpha argument of
    // stage 0 is pointed at it. Both settings outlive this call.
    d.SetRenderState(plat::RS_TEXTUREFACTOR, plat::PackColor(1, 1, 1, alpha));
    d.SetTextureStageState(0, plat::TSS_ALPHAARG1, plat::TA_TFACTOR);
  }
  uint32_t filter = 0;
  if (filters == Filters::Linear || (filters == Filters::LinearInAlphaMode && !add))
    filter = plat::FILTER_LINEAR;
  else if (filters == Filters::Point)
    filter = plat::FILTER_POINT;
  if (filter != 0) {
    d.SetTextureStageState(0, plat::TSS_MAGFILTER, filter);
    d.SetTextureStageState(0, plat::TSS_MINFILTER, filter);
  }
  d.SetTexture(0, texture);
  d.SetTextureStageState(0, plat::TSS_MIPFILTER, plat::MIPFILTER_LINEAR);
  d.DrawPrimitive(plat::PT_TRIANGLESTRIP, plat::kFvfTLVertex, vertices.data(), 4, 0);
  // Blending is switched off again, while the key, blend-factor and filter states stay for later
  // draws.
  d.SetRenderState(plat::RS_ALPHABLENDENABLE, 0);
}

struct TexBox {
  float uL, uR, vT, vB;
};
// Turns texel positions into texture coordinates for sheets of 256 by 256: texel 64 becomes 0.25.
// A sheet of another size would be sampled in the wrong place.
TexBox BoxOf(const plat::Rect& r) {
  return {r.left / 256.0f, r.right / 256.0f, r.top / 256.0f, r.bottom / 256.0f};
}

// Corners in strip order take the texel corners (left, bottom), (left, top), (right, bottom),
// (right, top).
void FillCorners(QuadArray& v, const TexBox& b, const int16_t xy[8], const uint32_t diffuse[4]) {
  const float u[4] = {b.uL, b.uL, b.uR, b.uR};
  const float t[4] = {b.vB, b.vT, b.vB, b.vT};
  for (int i = 0; i < 4; ++i) v[i] = Vertex(xy[2 * i], xy[2 * i + 1], diffuse[i], u[i], t[i]);
}

// Borrowed from the current map style's floor sheets, so it changes with LoadSceneGraphics and is
// null while that sheet is empty.
const plat::Surface* MatrixTexture() { return FloorSheets[3].get(); }

}  // namespace

// Brightness by the clock, for area 0 of an open world in map style 0; everywhere else it is 1. It
// rises from 0.7 at 2000 to 1 at 2200 and falls again from 4800, so 2100 and 4900 both give 0.85,
// and 5000 is back at 0.7.
float DayFactor() {
  if (!(OpenWorld == plat::kTrue && CurrentArea == 0 && MapStyle == 0)) return 1.0f;
  if (Clock < 2000) return 0.7f;
  if (Clock < 2200) return static_cast<float>(1 - ((2200 - Clock) / 200.0) * 0.3);
  if (Clock < 4800) return 1.0f;
  return static_cast<float>(1 - ((Clock - 4800) / 200.0) * 0.3);
}

void DrawSpriteQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source, int16_t x1,
                    int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                    int16_t y4, float red, float green, float blue, float alpha, int16_t additive) {
  if (SkipDrawing == plat::kTrue) return;
  // Matrix mode replaces the texture, so the sprite's colours are dropped and only its alpha is
  // passed on, at full brightness. source is rewritten on the way, and the caller sees that.
  if (MatrixMode == plat::kTrue) {
    DrawShadedQuad(QuadVertices, texture, source, x1, y1, x2, y2, x3, y3, x4, y4, alpha, 1, 1, 1,
                   1, plat::kTrue);
    return;
  }
  const int16_t xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  uint32_t c = plat::PackColor(red, green, blue, alpha);
  const uint32_t diffuse[4] = {c, c, c, c};
  FillCorners(vertices, BoxOf(source), xy, diffuse);
  Draw(vertices, texture.surface, additive, 1.0f, Filters::LinearInAlphaMode);
}

// The four brightness values belong to the corners in strip order. source and additive are
// references: in matrix mode both are overwritten in the caller's variables, so a caller that
// reuses them must set them again.
void DrawShadedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source, int16_t x1,
                    int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                    int16_t y4, float alpha, float bright1, float bright2, float bright3,
                    float bright4, int16_t& additive) {
  if (SkipDrawing == plat::kTrue) return;
  float k = DayFactor();
  const plat::Surface* tex = texture.surface;
  bool matrix = MatrixMode == plat::kTrue;
  if (matrix) {
    // A full-size window that moves down four texels per phase: phase 3 covers rows 12 to 268.
    source = plat::Rect{0, 4 * MatrixPhase, 256, 4 * MatrixPhase + 256};
    additive = plat::kTrue;
    tex = MatrixTexture();
  }
  const float b[4] = {bright1, bright2, bright3, bright4};
  uint32_t diffuse[4];
  for (int i = 0; i < 4; ++i) {
    // Matrix quads are green, with red and blue halved, and ignore the time of day. Otherwise the
    // day factor dims red and green but not blue, which gives the night a blue cast.
    diffuse[i] = matrix ? plat::PackColor(b[i] / 2, b[i], b[i] / 2, alpha)
                        : plat::PackColor(k * b[i], k * b[i], b[i], alpha);
  }
  const int16_t xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  FillCorners(vertices, BoxOf(source), xy, diffuse);
  Draw(vertices, tex, additive, 1.0f, Filters::Linear);
}

void DrawTintedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source, int16_t x1,
                    int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                    int16_t y4, float alpha, float bright1, float bright2, float bright3,
                    float bright4, int16_t& additive) {
  if (SkipDrawing == plat::kTrue) return;
  float k = DayFactor();
  float tr = 1, tg = 1, tb = 1;
  if (CurrentArea >= 2) {
    // A quad whose first two corners share x is a side face: it takes the building's second
    // tint, stored one place further.
    int idx = x1 == x2 ? CurrentArea + 1 : CurrentArea;
    // The side-face index can run one past the last building; the quad then keeps the neutral tint
    // of 1 instead of reading beyond the arrays.
    if (idx < kMaxBuildings) {
      tr = BuildingTintR[AreaId(idx)];
      tg = BuildingTintG[AreaId(idx)];
      tb = BuildingTintB[AreaId(idx)];
    }
  }
  const plat::Surface* tex = texture.surface;
  if (MatrixMode == plat::kTrue) {
    // A window of 64 by 64 texels that moves one texel per phase, against four in DrawShadedQuad:
    // phase 3 covers rows 131 to 195.
    source = plat::Rect{128, MatrixPhase + 128, 192, MatrixPhase + 192};
    tex = MatrixTexture();
    additive = plat::kTrue;
  }
  const float b[4] = {bright1, bright2, bright3, bright4};
  uint32_t diffuse[4];
  // The building's tint applies to all three channels, the day factor to red and green alone. With
  // tint 0.5, day factor 0.7 and brightness 1, red is 0.35 and blue 0.5.
  for (int i = 0; i < 4; ++i) diffuse[i] = plat::PackColor(tr * k * b[i], tg * k * b[i], tb * b[i], alpha);
  const int16_t xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  FillCorners(vertices, BoxOf(source), xy, diffuse);
  Draw(vertices, tex, additive, 1.0f, Filters::LinearInAlphaMode);
}

void DrawShadedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source, int16_t x1,
                    int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                    int16_t y4, float alpha, float bright1, float bright2, float bright3,
                    float bright4, int additive) {
  // Gives the reference overload a variable to write to, so matrix mode can set the flag without
  // touching the caller's value; source is still changed.
  int16_t flag = plat::S16(additive);
  DrawShadedQuad(vertices, texture, source, x1, y1, x2, y2, x3, y3, x4, y4, alpha, bright1,
                 bright2, bright3, bright4, flag);
}

void DrawTintedQuad(QuadArray& vertices, SurfaceArg texture, plat::Rect& source, int16_t x1,
                    int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
                    int16_t y4, float alpha, float bright1, float bright2, float bright3,
                    float bright4, int additive) {
  int16_t flag = plat::S16(additive);
  DrawTintedQuad(vertices, texture, source, x1, y1, x2, y2, x3, y3, x4, y4, alpha, bright1,
                 bright2, bright3, bright4, flag);
}

void DrawBeam(QuadArray& vertices, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float width1,
              float red, float green, float blue, float alpha, int16_t additive, float opacity,
              float width2, int16_t cell) {
  if (SkipDrawing == plat::kTrue) return;
  float uFirst, uLast, v1, v2;
  // A positive cell selects a 64-texel cell in the top row of FxSheet, kept one texel inside its
  // edges so that neighbours do not bleed in: cell 1 spans texels 65 to 127. Otherwise one texel
  // is stretched over the whole beam.
  if (cell > 0) {
    uFirst = (64.0f * cell + 1) / 256.0f;
    uLast = (64.0f * cell + 63) / 256.0f;
    v1 = 63 / 256.0f;
    v2 = 1 / 256.0f;
  } else {
    uFirst = 95 / 256.0f;
    uLast = 96 / 256.0f;
    v1 = 32 / 256.0f;
    v2 = 31 / 256.0f;
  }
  // A quarter turn from the beam's direction gives its sideways direction; the sine is negated
  // because y grows downwards. For a beam to the right the offset is vertical, and width1 = 3 puts
  // the edges at y1 - 3 and y1 + 3, so the widths are half-widths.
  float a = GetAngle(x1, y1, x2, y2) - 1.57f;
  double ox = std::cos(a), oy = -std::sin(a);
  double d1x = width1 * ox, d1y = width1 * oy;
  // With width2 at 0 the far end keeps width1; -1 brings it to a point, and other values give it a
  // half-width of its own.
  double d2x = d1x, d2y = d1y;
  if (width2 == -1.0f) {
    d2x = d2y = 0;  // the strip narrows to a point at point 2
  } else if (width2 != 0.0f) {
    d2x = width2 * ox;
    d2y = width2 * oy;
  }
  uint32_t c = plat::PackColor(red, green, blue, alpha);
  auto f = [](double v) { return static_cast<float>(v); };
  vertices[0] = Vertex(f(x1 - d1x), f(y1 - d1y), c, uFirst, v1);
  vertices[1] = Vertex(f(x2 - d2x), f(y2 - d2y), c, uFirst, v2);
  vertices[2] = Vertex(f(x1 + d1x), f(y1 + d1y), c, uLast, v1);
  vertices[3] = Vertex(f(x2 + d2x), f(y2 + d2y), c, uLast, v2);
  Draw(vertices, FxSheet.get(), additive, opacity, Filters::None);
}

void DrawSpriteRect(QuadArray& vertices, SurfaceArg texture, const plat::Rect& source,
                    const plat::Rect& destination, float red, float green, float blue, float alpha,
                    int16_t additive, float opacity, int16_t mirrorX, int16_t mirrorY) {
  if (SkipDrawing == plat::kTrue) return;
  TexBox b = BoxOf(source);
  // Mirroring swaps texture coordinates and leaves the corners alone, so the destination and the
  // strip order stay the same.
  if (mirrorX != 0) std::swap(b.uL, b.uR);
  if (mirrorY != 0) std::swap(b.vT, b.vB);
  uint32_t c = plat::PackColor(red, green, blue, alpha);
  auto fl = [](int32_t v) { return static_cast<float>(v); };
  vertices[0] = Vertex(fl(destination.left), fl(destination.bottom), c, b.uL, b.vB);
  vertices[1] = Vertex(fl(destination.left), fl(destination.top), c, b.uL, b.vT);
  vertices[2] = Vertex(fl(destination.right), fl(destination.bottom), c, b.uR, b.vB);
  vertices[3] = Vertex(fl(destination.right), fl(destination.top), c, b.uR, b.vT);
  Draw(vertices, texture.surface, additive, opacity, Filters::Point);
}

// Direction from point 1 to point 2 in radians, 0 to the right and growing anticlockwise on a
// screen whose y grows downwards. An offset of (10, -10) gives 45 degrees, (-10, -10) gives 135
// and (10, 10) gives 315, before the conversion.
float GetAngle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t dx = plat::S16(x2 - x1);
  int16_t dy = plat::S16(y2 - y1);
  float d = 0;
  if (dx == 0) d = dy > 0 ? 270.0f : 90.0f;
  // Runs after the dx test and overrides it, so two equal points give 180 degrees instead of
  // reaching the division.
  if (dy == 0) d = dx > 0 ? 0.0f : 180.0f;
  if (dx != 0 && dy != 0) {
    float t = static_cast<float>(static_cast<double>(dy) / dx);
    double a = std::atan(static_cast<double>(t)) * 180 / 3.14159;
    if (dx > 0 && dy < 0) d = static_cast<float>(-a);
    else if (dx < 0) d = static_cast<float>(180 - a);
    else d = static_cast<float>(360 - a);
  }
  return static_cast<float>(d * 3.14 / 180);
}

// Half a sine wave over the window: 0 at start, 1 in the middle and about 0 at end, so 15 in a
// window of 10 to 20 gives about 1. t is not limited, and past the end the result turns negative:
// 25 gives about -1.
float SineRamp(float start, float end, float t) {
  if (end == start) return 0.0f;  // an empty window has no ramp
  return static_cast<float>(std::sin(((t - start) / static_cast<double>(end - start)) * 3.14));
}
